// korva-sql at a terminal, as support people use it: a prompt, each statement
// run as its ';' is typed, errors naming their line, Ctrl-C stopping what
// runs without ending the session, and a history kept between sessions.
#include "terminalsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "serverdatabase.h"

#include <optional>

namespace {

using korva::test::TerminalSession;

class KorvaSqlShell : public testing::Test
{
protected:
    // The tool at a terminal, in a home of its own.
    std::unique_ptr<TerminalSession> open(const QStringList &arguments = {})
    {
        QHash<QString, QString> environment{{"HOME", home.path()},
                                            {"KORVA_SETTINGS", home.filePath("korva.ini")},
                                            {"LANG", "C.UTF-8"},
                                            {"TERM", "xterm"}};
        if (!password.isEmpty())
            environment.insert("KORVA_PASSWORD", password);
        return std::make_unique<TerminalSession>(KORVA_SQL_TOOL, QStringList{"--db", db} + user + arguments, environment);
    }

    // A script through a pipe, to set a database up.
    void runScript(const QByteArray &script)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVA_SETTINGS", home.filePath("korva.ini"));
        environment.insert("KORVA_PASSWORD", password);
        process.setProcessEnvironment(environment);
        process.start(KORVA_SQL_TOOL, QStringList{"--db", db} + user + (db.startsWith("postgresql") ? QStringList{} : QStringList{"--create"}));
        process.write(script);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    // The prompt is there and the line editor reads keys: what is typed before may be echoed twice.
    static bool ready(TerminalSession &shell) { return shell.waitFor("SQL> ") && shell.waitForKeyByKey(true); }

    QTemporaryDir home;
    QString db = home.filePath("suporte.db");
    QStringList user;
    QString password;
};

TEST_F(KorvaSqlShell, RunsEachStatementWhenItsSemicolonIsTypedAndShowsItsRowsAsATable)
{
    const auto shell = open({"--create"});
    ASSERT_TRUE(ready(*shell)) << shell->screen().toStdString();
    shell->type("SELECT 'São' NOME, 42 N\r");
    ASSERT_TRUE(shell->waitFor("  2 ")) << shell->screen().toStdString();
    shell->type("  FROM DUAL;\r");
    // Run before the session ends: the prompt comes back after the rows.
    EXPECT_TRUE(shell->waitFor("NOME  N\r\n---- --\r\nSão  42\r\n\r\n1 row selected.\r\n")) << shell->screen().toStdString();
    EXPECT_TRUE(ready(*shell)) << shell->screen().toStdString();
}

TEST_F(KorvaSqlShell, AnErrorNamesTheLineItsStatementStartsOnAndTheSessionGoesOn)
{
    const auto shell = open({"--create"});
    ASSERT_TRUE(ready(*shell));
    shell->type("SELECT 1 A FROM DUAL;\r");
    ASSERT_TRUE(shell->waitFor("1 row selected."));
    shell->type("SELECT\r  NADA FROM DUAL;\r");
    EXPECT_TRUE(shell->waitFor("ERROR in the statement at line 2:\r\nORA-00904: \"NADA\": invalid identifier\r\n"))
        << shell->screen().toStdString();
    shell->type("SELECT 'depois' B FROM DUAL;\r");
    EXPECT_TRUE(shell->waitFor("depois\r\n\r\n1 row selected.")) << shell->screen().toStdString();
}

TEST_F(KorvaSqlShell, CtrlCDropsTheStatementBeingTyped)
{
    const auto shell = open({"--create"});
    ASSERT_TRUE(ready(*shell));
    shell->type("SELECT 'esquecido' A\r");
    ASSERT_TRUE(shell->waitFor("  2 "));
    shell->type("\x03");
    ASSERT_TRUE(ready(*shell)) << shell->screen().toStdString();
    shell->type("SELECT 'lembrado' B FROM DUAL;\r");
    EXPECT_TRUE(shell->waitFor("B\r\n--------\r\nlembrado\r\n")) << shell->screen().toStdString();
    EXPECT_FALSE(shell->screen().contains("ERROR")) << shell->screen().toStdString();
}

TEST_F(KorvaSqlShell, ExitQuitAndCtrlDLeave)
{
    for (const char *leave : {"exit\r", "QUIT;\r", "\x04"}) {
        SCOPED_TRACE(leave);
        QFile::remove(db);
        const auto shell = open({"--create"});
        ASSERT_TRUE(ready(*shell));
        shell->type(leave);
        EXPECT_EQ(shell->waitForExit(), 0) << shell->screen().toStdString();
    }
}

TEST_F(KorvaSqlShell, KeepsTheHistoryForTheNextSessionWithoutPasswords)
{
    {
        const auto shell = open({"--create"});
        ASSERT_TRUE(ready(*shell));
        shell->type("SELECT 'de ontem' A FROM DUAL;\r");
        ASSERT_TRUE(shell->waitFor("1 row selected."));
        shell->type("CREATE USER ana\r  IDENTIFIED BY \"Segredo#42\";\r");
        ASSERT_TRUE(ready(*shell));
        shell->type("exit\r");
        ASSERT_EQ(shell->waitForExit(), 0) << shell->screen().toStdString();
    }
    QFile history(QDir(home.path()).filePath(".korva_sql_history"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_FALSE(history.readAll().contains("Segredo"));
    EXPECT_EQ(history.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    // Ctrl-P brings back yesterday's last statement.
    const auto shell = open();
    ASSERT_TRUE(ready(*shell));
    shell->type("\x10\r");
    EXPECT_TRUE(shell->waitFor("A\r\n--------\r\nde ontem\r\n")) << shell->screen().toStdString();
}

// Ctrl-C stops a statement that would run for hours, on either database, and the session goes on.
class KorvaSqlShellCancel : public KorvaSqlShell, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam()) {
            server = korva::test::ServerDatabase::create(QStringLiteral("korvasqlshell"));
            if (!server)
                GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
            password = server->makeUser(QStringLiteral("MARIA"));
            db = server->uri();
            user = QStringList{"--user", "maria"};
        }
    }

    std::optional<korva::test::ServerDatabase> server;
};

TEST_P(KorvaSqlShellCancel, CtrlCCancelsTheRunningStatementAndTheSessionGoesOn)
{
    // 1024 rows; four of them joined are 10^12.
    runScript("CREATE TABLE N (I NUMBER);\nINSERT INTO N VALUES (1);\n" + QByteArray("INSERT INTO N SELECT I FROM N;\n").repeated(10));
    const auto shell = open();
    ASSERT_TRUE(ready(*shell)) << shell->screen().toStdString();
    shell->type("SELECT COUNT(*) FROM N A, N B, N C, N D;\r");
    // The line editor is done with the line: the statement is on its way.
    ASSERT_TRUE(shell->waitFor("N D;\r\n") && shell->waitForKeyByKey(false));
    // A Ctrl-C before the statement reaches the database is spent on nothing: pressed again, as a person would.
    bool cancelled = false;
    for (int press = 0; press < 12 && !cancelled; ++press) {
        shell->type("\x03");
        cancelled = shell->waitFor("ORA-01013: user requested cancel of current operation", 5000);
    }
    EXPECT_TRUE(cancelled) << shell->screen().toStdString();
    shell->type("SELECT COUNT(*) C FROM N;\r");
    EXPECT_TRUE(shell->waitFor("1024\r\n\r\n1 row selected.")) << shell->screen().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, KorvaSqlShellCancel, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "PostgreSQL" : "File"; });

} // namespace
