// korva-sql: runs Oracle statements against an embedded database file.
//
//   korva-sql --db FILE [--user NAME] [--bind NAME=VALUE ...] -e STATEMENT [-e ...]
//   korva-sql --db FILE < statements.sql
//   korva-sql --db FILE --translate -e QUERY     prints the SQLite text instead
//
// A missing FILE is created, owned by --user (SYSTEM by default). The password
// of --user comes from KORVA_PASSWORD, never from the command line.
#include "host/sqlshell.h"

#include "platform/sql/error.h"
#include "platform/sql/script.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace korva;

static int usage()
{
    QTextStream(stderr) << "usage: korva-sql --db FILE [--user NAME] [--bind NAME=VALUE ...] [--translate] [-e STATEMENT ...]\n"
                           "Without -e, statements are read from standard input, each ending with ';'.\n"
                           "The password of --user is read from the environment variable KORVA_PASSWORD.\n";
    return 2;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString file;
    QString user;
    sql::Binds binds;
    QStringList statements;
    bool translateOnly = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--db") && hasValue)
            file = args[++i];
        else if (arg == QLatin1String("--user") && hasValue)
            user = args[++i];
        else if (arg == QLatin1String("--bind") && hasValue) {
            const QString bind = args[++i];
            const int eq = int(bind.indexOf(u'='));
            if (eq <= 0)
                return usage();
            binds.insert(bind.left(eq), sql::Value(bind.mid(eq + 1)));
        } else if (arg == QLatin1String("-e") && hasValue) {
            statements << args[++i];
        } else if (arg == QLatin1String("--translate")) {
            translateOnly = true;
        } else {
            return usage();
        }
    }
    if (file.isEmpty())
        return usage();

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        std::unique_ptr<sql::Connection> connection;
        if (!QFileInfo::exists(file)) {
            const QString owner = user.isEmpty() ? QStringLiteral("SYSTEM") : user;
            connection = sql::Connection::create(file, owner);
        } else {
            connection = sql::Connection::open(file, user, qEnvironmentVariable("KORVA_PASSWORD"));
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
    }
    return 0;
}
