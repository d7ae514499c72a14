// An ERP database with a few hand-made rows that show what each report
// statement must return, its users, and a login as the ERP does it with the
// module's "Data_Base" adopting the connection: a file, or a database of the
// run's PostgreSQL server with the same users and rows.
#pragma once

#include "backend.h"
#include "erpseedrows.h"
#include "erpserverdatabase.h"

#include "database/erpdatabase.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sql/connection.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korva::expedicao::test {

using korva::test::Backend;
using korva::test::backendName;

// A fixture user's log-in to a database (a file or a server's URI), with the fixtures' passwords.
inline host::ErpLogin fixtureLogin(const QString &database, const QString &user, int company, int language = 1)
{
    host::ErpLogin login;
    login.databaseFile = database;
    login.user = user;
    login.password = QString::fromLatin1(korva::test::erpUserPassword);
    login.rolePassword = QString::fromLatin1(korva::test::erpRolePassword);
    login.company = company;
    login.language = language;
    return login;
}

// What korva-expedicao did with a request.
struct ToolOutcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Creates the database once per process (a file) or per run (on the server):
// every test logs in on a copy. Tests run on the backend of their parameter.
class ReportDatabase : public ::testing::TestWithParam<Backend>
{
protected:
    static QString templateFile()
    {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString file = dir.filePath(QStringLiteral("erp.db"));
            database::registerErpRoutines();
            korva::test::installSeededErp(*sql::Connection::create(file, QStringLiteral("SYSTEM")));
            return file;
        }();
        return path;
    }

    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            server = korva::test::erpServerDatabase();
            if (!server)
                GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
            path = server->uri();
            return;
        }
        path = dir.filePath(QStringLiteral("erp.db"));
        ASSERT_TRUE(QFile::copy(templateFile(), path));
    }

    void TearDown() override
    {
        Data_Base.close();
        erp.reset();
        if (server)
            server->drop();
    }

    // Logs in as the ERP does and lets "Data_Base" adopt the connection.
    void login(const QString &user, int company = 1)
    {
        Data_Base.close();
        erp.reset();
        erp = std::make_unique<host::ErpSession>(fixtureLogin(path, user, company));
        Data_Base.adoptHandle(erp->handle());
    }

    // A change to the rows, as the file's owner or the server's DBA.
    void ownerExecute(const QString &statement, const sql::Binds &binds = {})
    {
        auto owner = server ? server->logIn(QString::fromLatin1(korva::test::erpDba)) : sql::Connection::open(path, QString(), QString());
        owner->execute(statement, binds);
    }

    // Runs korva-expedicao on the test's database, the password in the environment.
    ToolOutcome runKorvaExpedicao(const QString &user, const QStringList &arguments,
                                  const QString &password = QString::fromLatin1(korva::test::erpUserPassword))
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVA_SETTINGS", dir.filePath("korva.ini"));
        environment.insert("KORVA_PASSWORD", password);
        environment.insert("KORVA_ROLE_PASSWORD", QString::fromLatin1(korva::test::erpRolePassword));
        process.setProcessEnvironment(environment);
        const QStringList toolArguments = QStringList{"--db", path, "--user", user} + arguments;
        if (shellPrefix.isEmpty())
            process.start(KORVA_EXPEDICAO_TOOL, toolArguments);
        else // the tool runs under the limits the prefix sets, as "sh -c 'PREFIX; exec TOOL ARGS'"
            process.start("sh", QStringList{"-c", shellPrefix + "; exec \"$0\" \"$@\"", KORVA_EXPEDICAO_TOOL} + toolArguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    // The database file, or the server database's URI.
    QString path;
    std::optional<korva::test::ServerDatabase> server;
    // Shell commands run before the tool, in its process (limits).
    QString shellPrefix;
    std::unique_ptr<host::ErpSession> erp;
    data::Database Data_Base{QStringLiteral("Data_Base")};
};

} // namespace korva::expedicao::test
