// korva-sql: runs Oracle statements against an embedded database file or a
// PostgreSQL server named by its postgresql:// URI.
//
//   korva-sql --db FILE|URI [--user NAME [--role ROLE]] [--bind NAME=VALUE ...] -e STATEMENT [-e ...]
//   korva-sql --db FILE|URI < statements.sql
//   korva-sql --db FILE|URI --translate -e QUERY     prints the database's text instead
//   korva-sql --create-demo FILE|URI [--user NAME] [--boxes N]     creates the demo database
//
// A missing FILE is created, owned by --user (SYSTEM by default); the demo on
// a server is made by --user (the URI's user by default; "postgres" quoted is
// taken as written), a superuser of the server.
// Passwords come from KORVA_PASSWORD and KORVA_ROLE_PASSWORD or the local
// settings file, never from the command line.
#include "host/sqlshell.h"

#include "database/demodatabase.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"

#include "platform/sql/error.h"
#include "platform/sql/script.h"
#include "platform/sql/serveruri.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

using namespace korva;

static const char usageText[] =
    "usage: korva-sql --db FILE|URI [--user NAME [--role ROLE]] [--bind NAME=VALUE ...] [--translate] [-e STATEMENT ...]\n"
    "       korva-sql --create-demo FILE|URI [--user NAME] [--boxes N]\n"
    "       korva-sql --help | --version\n"
    "Without -e, statements are read from standard input, each ending with ';'.\n"
    "Passwords come from KORVA_PASSWORD and KORVA_ROLE_PASSWORD or from the local settings file.\n";

static int usage()
{
    QTextStream(stderr) << usageText;
    return 2;
}

static int createDemo(const QString &target, const QString &user, int boxes)
{
    QTextStream err(stderr);
    const bool onServer = sql::isServerUri(target);
    if (!onServer && QFileInfo::exists(target)) {
        err << target << " already exists\n";
        return 1;
    }
    data::LocalSettings settings;
    const database::DemoSize size{boxes, database::DemoSize{}.seed};
    QElapsedTimer timer;
    timer.start();
    if (onServer) {
        // Without --user the URI's own user makes it: a site's superuser is commonly postgres.
        database::createServerDemoDatabase(target, user, settings.loginPassword(user), size, settings);
    } else {
        database::createDemoDatabase(target, size, settings);
    }
    QTextStream(stdout) << "Created " << target << " with " << boxes << " boxes in " << timer.elapsed() / 1000.0
                        << " s; passwords are in " << settings.path() << '\n';
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    database::registerErpRoutines();
    QString file;
    QString user;
    QString role;
    QString demoFile;
    int boxes = database::DemoSize{}.boxes;
    sql::Binds binds;
    QStringList statements;
    bool translateOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            QTextStream(stdout) << usageText;
            return 0;
        } else if (arg == QLatin1String("--version")) {
            QTextStream(stdout) << "korva-sql " KORVA_VERSION "\n";
            return 0;
        } else if (arg == QLatin1String("--db") && hasValue) {
            file = args[++i];
        } else if (arg == QLatin1String("--user") && hasValue) {
            user = args[++i];
        } else if (arg == QLatin1String("--role") && hasValue) {
            role = args[++i];
        } else if (arg == QLatin1String("--bind") && hasValue) {
            const QString bind = args[++i];
            const int eq = int(bind.indexOf(u'='));
            if (eq <= 0)
                return usage();
            binds.insert(bind.left(eq), sql::Value(bind.mid(eq + 1)));
        } else if (arg == QLatin1String("-e") && hasValue) {
            statements << args[++i];
        } else if (arg == QLatin1String("--translate")) {
            translateOnly = true;
        } else if (arg == QLatin1String("--create-demo") && hasValue) {
            demoFile = args[++i];
        } else if (arg == QLatin1String("--boxes") && hasValue) {
            bool ok = false;
            boxes = args[++i].toInt(&ok);
            if (!ok || boxes < 1)
                return usage();
        } else {
            return usage();
        }
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        if (!demoFile.isEmpty())
            return createDemo(demoFile, user, boxes);
        static const QRegularExpression roleName(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
        if (file.isEmpty() || (!role.isEmpty() && (user.isEmpty() || !roleName.match(role).hasMatch())))
            return usage();
        const data::LocalSettings settings;
        std::unique_ptr<sql::Connection> connection;
        if (!sql::isServerUri(file) && !QFileInfo::exists(file))
            connection = sql::Connection::create(file, user.isEmpty() ? QStringLiteral("SYSTEM") : user);
        else
            connection = sql::Connection::open(file, user, user.isEmpty() ? QString() : settings.loginPassword(user));
        if (!role.isEmpty()) {
            // The role password reaches the engine as a quoted name, never as text on a command line.
            const QString password = settings.rolePassword(role);
            if (password.contains(u'"'))
                throw sql::SqlError(1979, QStringLiteral("missing or invalid password for role '%1'").arg(role.toUpper()));
            connection->execute(QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(role, password));
        }
        if (statements.isEmpty()) {
            QFile input;
            if (!input.open(stdin, QIODevice::ReadOnly))
                return usage();
            statements = sql::splitStatements(QString::fromUtf8(input.readAll()));
        }
        for (const QString &statement : statements) {
            if (translateOnly)
                out << connection->translate(statement, binds).sql << '\n';
            else
                host::runAndPrint(*connection, statement, binds, out);
            out.flush();
        }
    } catch (const sql::SqlError &error) {
        out.flush();
        err << error.text() << '\n';
        return 1;
    } catch (const std::exception &error) {
        out.flush();
        err << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
    return 0;
}
