// The database component and the hosts' C interface: adopting never closes,
// a foreign handle is refused, and connecting by itself runs its handler.
#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/korvadb.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

#include "platform/sql/connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::data;

namespace {

class DatabaseFile : public testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath("erp.db");
        auto owner = sql::Connection::create(path, "SYSTEM");
        owner->execute("CREATE USER JOAO IDENTIFIED BY \"Segredo#1\"");
        owner->execute("CREATE TABLE T (ID NUMBER)");
        owner->execute("GRANT SELECT, INSERT ON T TO JOAO");
    }
    QTemporaryDir dir;
    QString path;
};

QString one(Database &database, const QString &statement)
{
    Query query;
    query.setDatabaseName(database.databaseName());
    query.setSql({statement});
    query.open();
    return query.field(0).asString();
}

TEST_F(DatabaseFile, TheCInterfaceOpensRunsAndCloses)
{
    EXPECT_EQ(korva_db_open(path.toUtf8().constData(), "joao", "errada"), nullptr);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01017: invalid username/password; logon denied");
    KorvaDbHandle handle = korva_db_open(path.toUtf8().constData(), "joao", "Segredo#1");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO SYSTEM.T VALUES (1)"), 0);
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO SYSTEM.T VALUES ('x')"), 1);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01722: invalid number");
    korva_db_close(handle);
    EXPECT_EQ(korva_db_exec(handle, "SELECT 1 FROM DUAL"), 1);
    EXPECT_STREQ(korva_db_last_error(), "Database handle owned by a different session");
}

TEST_F(DatabaseFile, AdoptingNeverClosesAndAForeignHandleIsRefused)
{
    KorvaDbHandle handle = korva_db_open(path.toUtf8().constData(), "", "");
    ASSERT_NE(handle, nullptr);
    {
        Database database("Data_Base");
        database.adoptHandle(handle);
        EXPECT_TRUE(database.isConnected());
        EXPECT_EQ(one(database, "SELECT USER FROM DUAL"), "SYSTEM");
        Query open;
        open.setDatabaseName("DATA_BASE");
        open.setSql({"SELECT ID FROM T"});
        open.open();
        database.dropHandle();
        EXPECT_FALSE(open.isActive()); // its queries close with the connection
        EXPECT_FALSE(database.isConnected());
    }
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO T VALUES (2)"), 0) << korva_db_last_error();

    Session other;
    KorvaDbHandle foreign = other.openHandle(path, "", "");
    Database database("Data_Base");
    try {
        database.adoptHandle(foreign);
        FAIL() << "adopted a foreign handle";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), "Database handle owned by a different session");
    }
    // The host may close its handle while the component still holds it.
    database.adoptHandle(handle);
    korva_db_close(handle);
    EXPECT_EQ(one(database, "SELECT COUNT(*) FROM T"), "1");
}

TEST_F(DatabaseFile, ConnectingByItselfRunsTheAfterConnectHandlerOnce)
{
    Database database("Data_Base");
    database.setParams({"SERVER NAME=" + path, "USER NAME=joao", "PASSWORD=Segredo#1", "LANGUAGE=2", "language=3"});
    EXPECT_EQ(database.paramValue("Language"), "2");
    int connects = 0;
    database.setAfterConnect([&] {
        ++connects;
        Query query;
        query.setDatabaseName("Data_Base");
        query.setSql({"ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'"});
        query.execSql();
    });
    EXPECT_EQ(one(database, "SELECT 'x' || TO_DATE('2026-12-15', 'YYYY-MM-DD') FROM DUAL"), "x15/12/2026");
    EXPECT_EQ(one(database, "SELECT USER FROM DUAL"), "JOAO");
    EXPECT_EQ(connects, 1);
    EXPECT_THROW(database.setParams({}), DatabaseError);
    database.close();
    database.setParams({"SERVER NAME=" + path, "USER NAME=joao", "PASSWORD=errada"});
    EXPECT_THROW(one(database, "SELECT 1 FROM DUAL"), DatabaseError);
    EXPECT_EQ(connects, 1);
}

} // namespace
