// The database component: adopting a host's handle never closes it, a foreign
// handle is refused, and connecting by itself runs its handler.
#include "temporarydatabase.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

#include "platform/sql/connection.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::data;

namespace {

// T starts empty, so the row counts in the tests come only from their own inserts. JOAO exists for
// the test that logs in with parameters.
class DatabaseFile : public korva::test::TemporaryDatabase
{
protected:
    void fill(sql::Connection &owner) override
    {
        owner.execute("CREATE USER JOAO IDENTIFIED BY \"Segredo#1\"");
        owner.execute("CREATE TABLE T (ID NUMBER)");
        owner.execute("GRANT SELECT, INSERT ON T TO JOAO");
    }
};

// Finds the component by its name and returns the first field of the first row as text. Opening
// the query connects a closed component, so this call also triggers the login, and a failed login
// comes out of it as DatabaseError.
QString one(Database &database, const QString &statement)
{
    Query query;
    query.setDatabaseName(database.databaseName());
    query.setSql({statement});
    query.open();
    return query.field(0).asString();
}

TEST_F(DatabaseFile, AdoptingNeverClosesAndAForeignHandleIsRefused)
{
    KorvaDbHandle handle = Session::defaultSession().openHandle(path, "", "");
    {
        Database database("Data_Base");
        database.adoptHandle(handle);
        EXPECT_TRUE(database.isConnected());
        EXPECT_EQ(one(database, "SELECT USER FROM DUAL"), "SYSTEM");
        Query open;
        // Written in other case than the component's name on purpose: the lookup ignores case.
        open.setDatabaseName("DATA_BASE");
        open.setSql({"SELECT ID FROM T"});
        open.open();
        database.dropHandle();
        EXPECT_FALSE(open.isActive()); // its queries close with the connection
        EXPECT_FALSE(database.isConnected());
    }
    // The host's handle is still open.
    EXPECT_EQ(handle->connection->execute("INSERT INTO T VALUES (2)").rowsAffected, 1);

    Session other;
    KorvaDbHandle foreign = other.openHandle(path, "", "");
    // The name can be used again because the first component ended with its block.
    Database database("Data_Base");
    try {
        database.adoptHandle(foreign);
        FAIL() << "adopted a foreign handle";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), "Database handle owned by a different session");
    }
    // The host may close its handle while the component still holds it.
    database.adoptHandle(handle);
    // The component keeps the connection alive after the host has closed its handle, so the count
    // still finds the one row inserted above.
    Session::defaultSession().closeHandle(handle);
    EXPECT_EQ(one(database, "SELECT COUNT(*) FROM T"), "1");
}

TEST_F(DatabaseFile, ConnectingByItselfRunsTheAfterConnectHandlerOnce)
{
    Database database("Data_Base");
    database.setParams({"SERVER NAME=" + path, "USER NAME=joao", "PASSWORD=Segredo#1", "LANGUAGE=2", "language=3"});
    // The list holds LANGUAGE=2 and language=3. Names compare without case and the first match
    // wins, hence 2.
    EXPECT_EQ(database.paramValue("Language"), "2");
    int connects = 0;
    // The handler runs a query on the very component that is connecting. That query must find it
    // connected already, or it would start another login and the count would pass 1.
    database.setAfterConnect([&] {
        ++connects;
        Query query;
        query.setDatabaseName("Data_Base");
        query.setSql({"ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'"});
        query.execSql();
    });
    // Joining the date to a string makes the server convert it with the session's format. Getting
    // 15/12/2026 shows that the handler ran before this first statement.
    EXPECT_EQ(one(database, "SELECT 'x' || TO_DATE('2026-12-15', 'YYYY-MM-DD') FROM DUAL"), "x15/12/2026");
    EXPECT_EQ(one(database, "SELECT USER FROM DUAL"), "JOAO");
    EXPECT_EQ(connects, 1);
    // Parameters cannot change while connected, so close() has to come before the next setParams.
    EXPECT_THROW(database.setParams({}), DatabaseError);
    database.close();
    database.setParams({"SERVER NAME=" + path, "USER NAME=joao", "PASSWORD=errada"});
    EXPECT_THROW(one(database, "SELECT 1 FROM DUAL"), DatabaseError);
    // A refused login does not run the handler, so the count stays at 1.
    EXPECT_EQ(connects, 1);
}

} // namespace
