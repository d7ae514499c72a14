// korva-sql: runs Oracle statements against an embedded database file or a
// PostgreSQL server named by its postgresql:// URI.
//
//   korva-sql --db FILE|URI [--create] [--user NAME [--role ROLE]] [--bind NAME=VALUE ...] -e STATEMENT [-e ...]
//   korva-sql --db FILE|URI [-f SCRIPT]    a script, or standard input; at a terminal, a prompt
//   korva-sql --db FILE|URI --translate -e QUERY     prints the database's text instead
//   korva-sql --create-demo FILE|URI [--user NAME] [--boxes N]     creates the demo database
//
// A database file is made only with --create, owned by --user (SYSTEM by
// default); the demo on a server is made by --user (the URI's user by
// default; "postgres" quoted is taken as written), a superuser of the server.
// Passwords come from KORVA_PASSWORD and KORVA_ROLE_PASSWORD or the local
// settings file, never from the command line.
#include "host/interruptsignal.h"
#include "host/korvasqllogin.h"
#include "host/korvasqloptions.h"
#include "host/lineeditor.h"
#include "host/sqlshell.h"

#include "database/demodatabase.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"

#include "platform/sql/error.h"
#include "platform/sql/serveruri.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

using namespace korva;

static int createDemo(const QString &target, const QString &user, int boxes)
{
    QTextStream err(stderr);
    const bool onServer = sql::isServerUri(target);
    if (!onServer && QFileInfo::exists(target)) {
        err << target << " already exists\n";
        return 1;
    }
    data::LocalSettings settings;
    const database::DemoSize size{boxes > 0 ? boxes : database::DemoSize{}.boxes, database::DemoSize{}.seed};
    QElapsedTimer timer;
    timer.start();
    if (onServer) {
        // Without --user the URI's own user makes it: a site's superuser is commonly postgres.
        database::createServerDemoDatabase(target, user, settings.loginPassword(user), size, settings);
    } else {
        database::createDemoDatabase(target, size, settings);
    }
    QTextStream(stdout) << "Created " << target << " with " << size.boxes << " boxes in " << timer.elapsed() / 1000.0
                        << " s; passwords are in " << settings.path() << '\n';
    return 0;
}

// The whole of a script, from its file or from standard input.
static QString readScript(const QString &path)
{
    QFile file;
    const bool opened = path.isEmpty() ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return QString::fromUtf8(file.readAll());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    database::registerErpRoutines();
    QTextStream out(stdout);
    QTextStream err(stderr);
    host::KorvaSqlOptions options;
    try {
        options = host::parseKorvaSqlOptions(app.arguments().mid(1));
    } catch (const host::UsageError &error) {
        err << "korva-sql: " << error.what() << '\n' << host::korvaSqlUsage;
        return 2;
    }
    if (options.help) {
        out << host::korvaSqlUsage;
        return 0;
    }
    if (options.version) {
        out << "korva-sql " KORVA_VERSION "\n";
        return 0;
    }
    try {
        if (!options.demoTarget.isEmpty())
            return createDemo(options.demoTarget, options.user, options.boxes);
        const data::LocalSettings settings;
        const std::unique_ptr<sql::Connection> connection = host::logInKorvaSql(options, settings);
        // A person at a terminal reads a table; a program reading the output, tab-separated lines.
        const host::RowLayout layout = ::isatty(STDOUT_FILENO) ? host::RowLayout::Table : host::RowLayout::Tabs;
        const host::StatementRunner run = [&](const QString &statement) {
            if (options.translateOnly)
                out << connection->translate(statement, options.binds).sql << '\n';
            else
                host::runAndPrint(*connection, statement, options.binds, layout, out);
            out.flush();
        };
        if (!options.statements.isEmpty()) {
            for (const QString &statement : options.statements)
                run(statement);
            return 0;
        }
        if (options.scriptFile.isEmpty() && ::isatty(STDIN_FILENO)) {
            host::InterruptSignal interrupt;
            host::LineEditor editor(interrupt, host::LineEditor::defaultHistoryFile());
            return host::runLines(*connection, editor, run, out, err, &interrupt);
        }
        host::ScriptInput script(readScript(options.scriptFile), options.scriptFile);
        return host::runLines(*connection, script, run, out, err);
    } catch (const sql::SqlError &error) {
        out.flush();
        err << error.text() << '\n';
        return 1;
    } catch (const std::exception &error) {
        out.flush();
        err << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
