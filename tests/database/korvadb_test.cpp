// The hosts' C interface: opens, runs and closes, and errors stop at it.
#include "database/korvadb.h"

#include "platform/sql/connection.h"
#include "platform/sql/pgclient.h"

#include "serverdatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The account is set up over a direct SQL connection, and everything after that goes through the C
// functions. Each failure is followed at once by a read of korva_db_last_error, so a message is
// checked against the call that caused it.
TEST(KorvaDb, TheCInterfaceOpensRunsAndCloses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.db");
    {
        // The block ends this connection's scope before the first korva_db_open, so the C
        // interface opens the file on its own.
        auto owner = korva::sql::Connection::create(path, "SYSTEM");
        owner->execute("CREATE USER JOAO IDENTIFIED BY \"Segredo#1\"");
        owner->execute("CREATE TABLE T (ID NUMBER)");
        // T is created by SYSTEM, so JOAO needs this grant and has to write SYSTEM.T in the
        // inserts below.
        owner->execute("GRANT SELECT, INSERT ON T TO JOAO");
    }
    EXPECT_EQ(korva_db_open(path.toUtf8().constData(), "joao", "errada"), nullptr);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01017: invalid username/password; logon denied");
    KorvaDbHandle handle = korva_db_open(path.toUtf8().constData(), "joao", "Segredo#1");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO SYSTEM.T VALUES (1)"), 0);
    // The insert above passed with the same grant, so the refusal here comes from converting 'x'
    // to a number.
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO SYSTEM.T VALUES ('x')"), 1);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01722: invalid number");
    korva_db_close(handle);
    // The handle's value is unchanged after the close, and using it must give an error return, not
    // a statement run.
    EXPECT_EQ(korva_db_exec(handle, "SELECT 1 FROM DUAL"), 1);
    EXPECT_STREQ(korva_db_last_error(), "Database handle owned by a different session");
}

TEST(KorvaDb, TheCInterfaceOpensAServerNamedByItsUri)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("korvadb"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    // Password and URI stay in named byte arrays because constData points into them for as long as
    // the opens need it.
    const QByteArray password = server->makeUser("JOAO").toUtf8();
    // PostgreSQL folds the unquoted schema to lower case while the quoted role keeps its capitals.
    // The session later writes plain T, which has to resolve to joao.t.
    server->administer()->run("CREATE TABLE joao.t (id numeric)");
    server->administer()->run("GRANT SELECT, INSERT ON joao.t TO \"JOAO\"");
    const QByteArray uri = server->uri().toUtf8();
    EXPECT_EQ(korva_db_open(uri.constData(), "joao", "errada"), nullptr);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01017: invalid username/password; logon denied");
    KorvaDbHandle handle = korva_db_open(uri.constData(), "joao", password.constData());
    ASSERT_NE(handle, nullptr) << korva_db_last_error();
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO T VALUES (1)"), 0) << korva_db_last_error();
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO T VALUES ('x')"), 1);
    EXPECT_TRUE(QByteArray(korva_db_last_error()).startsWith("ORA-01722: invalid number")) << korva_db_last_error();
    // The server holds the grants: what the user was not given stays refused.
    EXPECT_EQ(korva_db_exec(handle, "DELETE T"), 1);
    EXPECT_TRUE(QByteArray(korva_db_last_error()).startsWith("ORA-01031: insufficient privileges")) << korva_db_last_error();
    korva_db_close(handle);
}

} // namespace
