// Queries on a database component: lines, parameters by name, typed fields,
// navigation, cached edits and the server's errors.
#include "temporarydatabase.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/data/session.h"

#include "platform/sql/connection.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::data;

namespace {

// Three rows chosen for their edges: the first date is at midnight, the second has a time, and the
// third row is null in every column but its key.
class QueryOnDatabase : public korva::test::AdoptedDatabase
{
protected:
    void fill(sql::Connection &owner) override
    {
        owner.execute("CREATE TABLE CAIXA (ID NUMBER(8) PRIMARY KEY, NUMERO VARCHAR2(20), PESO NUMBER(12,3), DATA DATE)");
        owner.execute("INSERT INTO CAIXA SELECT 1, 'A1', 20.125, TO_DATE('2026-12-01', 'YYYY-MM-DD') FROM DUAL");
        owner.execute("INSERT INTO CAIXA SELECT 2, 'A2', 1234.5, TO_DATE('2026-12-02 07:30', 'YYYY-MM-DD HH24:MI') FROM DUAL");
        owner.execute("INSERT INTO CAIXA SELECT 3, NULL, NULL, NULL FROM DUAL");
    }
};

TEST_F(QueryOnDatabase, LinesParametersAndTypedFields)
{
    Query query;
    query.setDatabaseName("data_base");
    query.setSql({"SELECT ID, NUMERO, PESO, DATA", "  FROM CAIXA"});
    // Parameters are collected from the text as lines are added, and their names match without
    // regard to case.
    query.addSql(" WHERE ID >= :PRIMEIRO AND NUMERO LIKE :prefixo");
    ASSERT_EQ(query.params().size(), 2);
    query.paramByName("primeiro").setAsFloat(1);
    query.paramByName("PREFIXO").setAsString("A%");
    query.addSql("ORDER BY ID DESC");
    // Changing the lines keeps the values of the parameters that remain.
    EXPECT_EQ(query.paramByName("PRIMEIRO").value().toDouble(), 1.0);
    query.open();
    EXPECT_TRUE(query.isActive());
    // NUMBER columns come as Float even when declared without decimals, as ID is; asInteger still
    // reads them.
    EXPECT_EQ(query.fieldByName("ID").dataType(), FieldType::Float);
    EXPECT_EQ(query.fieldByName("numero").dataType(), FieldType::String);
    EXPECT_EQ(query.fieldByName("DATA").dataType(), FieldType::DateTime);
    // Descending order puts ID 2 first. Row 3 is out, because a null NUMERO does not match LIKE.
    EXPECT_EQ(query.fieldByName("ID").asInteger(), 2);
    // Without a display format there is no grouping and no padding: 1234,5. The format set next
    // turns the same value into 1.234,500.
    EXPECT_EQ(query.fieldByName("PESO").displayText(), "1234,5");
    query.fieldByName("PESO").setDisplayFormat("#,0.000;-#,0.000");
    EXPECT_EQ(query.fieldByName("PESO").displayText(), "1.234,500");
    // The time is shown only when there is one: row 2 has 07:30, while row 1 is at midnight and
    // shows the date alone.
    EXPECT_EQ(query.fieldByName("DATA").displayText(), "02/12/2026 07:30:00");
    query.next();
    EXPECT_EQ(query.fieldByName("DATA").displayText(), "01/12/2026");
    EXPECT_EQ(query.fieldByName("DATA").asDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // This steps past the second and last row, which sets eof; the record count stays at 2.
    query.next();
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_THROW(query.paramByName("NAO_HA"), DatabaseError);
    EXPECT_THROW(query.fieldByName("NAO_HA"), DatabaseError);
}

TEST_F(QueryOnDatabase, ThousandsOfParametersAddedLineByLineAreBoundByName)
{
    // Each line used to re-read every parameter of the whole text: hours for these.
    constexpr int count = 5000;
    Query query;
    query.setDatabaseName("Data_Base");
    // The -1 matches no row and opens the list, so that each line added later can begin with a
    // comma.
    query.setSql({"SELECT COUNT(*) FROM CAIXA WHERE ID IN (-1"});
    for (int i = 1; i <= count; ++i) {
        query.addSql(QStringLiteral(", :p%1").arg(i));
        // P1000 to P5000 get 1 to 5 while lines are still being added; the loop after this gives
        // the others 0.
        if (i % 1000 == 0)
            query.paramByName(QStringLiteral("P%1").arg(i)).setAsInteger(i / 1000); // values set between lines stay
    }
    query.addSql(")");
    ASSERT_EQ(query.params().size(), count);
    for (int i = 1; i <= count; ++i)
        if (i % 1000 != 0)
            query.paramByName(QStringLiteral("p%1").arg(i)).setAsInteger(0);
    query.open();
    // The values 1, 2 and 3 match the three rows, while 4, 5 and 0 match none. A value lost while
    // lines were added would lower the count.
    EXPECT_EQ(query.field(0).asInteger(), 3);

    // A new text keeps only the values of the names it still has.
    query.setSql({"SELECT COUNT(*) FROM CAIXA WHERE ID = :P1000"});
    // The text before this one had no P2000, so its 2 was dropped and the name comes back null.
    // P1000 was in both texts and keeps its 1.
    query.setSql({"SELECT COUNT(*) FROM CAIXA WHERE ID IN (:P1000, :P2000)"});
    EXPECT_TRUE(query.paramByName("P2000").isNull());
    EXPECT_EQ(query.paramByName("p1000").value().toInt(), 1);
}

TEST_F(QueryOnDatabase, NavigationOverNullsAndAnEmptyResult)
{
    Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"SELECT NUMERO, PESO FROM CAIXA ORDER BY ID"});
    query.open();
    query.last();
    // Record numbers start at 1, so the last of three rows is 3 and setRecNo(2) below lands on A2.
    EXPECT_EQ(query.recNo(), 3);
    // Only isNull tells a null from a real value: the typed getters return a plain default for it
    // and do not throw.
    EXPECT_TRUE(query.fieldByName("NUMERO").isNull());
    EXPECT_EQ(query.fieldByName("NUMERO").asString(), "");
    EXPECT_EQ(query.fieldByName("PESO").asFloat(), 0.0);
    query.first();
    EXPECT_FALSE(query.eof());
    EXPECT_EQ(query.fieldByName("NUMERO").asString(), "A1");
    query.setRecNo(2);
    EXPECT_EQ(query.fieldByName("NUMERO").asString(), "A2");

    // Setting a new text closes an open query, so open() has to be called again before any field
    // is read.
    query.setSql({"SELECT NUMERO FROM CAIXA WHERE 1 = 0"});
    EXPECT_FALSE(query.isActive());
    query.open();
    EXPECT_TRUE(query.isEmpty());
    // With no rows eof holds right after open(), so a loop that tests eof first does not run at
    // all.
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.recordCount(), 0);
}

#ifdef KORVA_CHECK_INVARIANTS
// Reading past the rows fetched is a caller's bug: the store stops the
// process instead of reading memory it does not hold.
TEST_F(QueryOnDatabase, ReadingARowNotFetchedYetStopsTheProcess)
{
    // This style starts the test program afresh for each death test, which is sounder than a bare
    // fork when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"SELECT NUMERO FROM CAIXA ORDER BY ID"});
    query.open();
    // open() fetches a single row, so the second is not held yet although the table has it. Both
    // calls below reach outside that one row of one column.
    ASSERT_EQ(query.fetchedCount(), 1);
    EXPECT_EQ(query.valueAt(0, 0).toString(), "A1");
    EXPECT_DEATH(query.valueAt(1, 0), "invariant broken");
    EXPECT_DEATH(query.numberAt(0, 1), "invariant broken");
}
#endif

TEST_F(QueryOnDatabase, CachedEditsNeverReachTheDatabase)
{
    Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"SELECT PESO FROM CAIXA WHERE ID = 1"});
    query.open();
    // The new value lives only in the fetched row. close() discards it, and the next open() reads
    // 20.125 from the table again.
    query.fieldByName("PESO").setValue(99.0);
    EXPECT_EQ(query.fieldByName("PESO").asFloat(), 99.0);
    query.close();
    query.open();
    EXPECT_EQ(query.fieldByName("PESO").asFloat(), 20.125);
}

TEST_F(QueryOnDatabase, ErrorsCarryTheServersText)
{
    Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"SELECT * FROM NAO_EXISTE"});
    try {
        query.open();
        FAIL() << "opened";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), "ORA-00942: table or view does not exist");
    }
    // A failed open leaves the query closed but usable, so the same object goes on with another
    // statement.
    EXPECT_FALSE(query.isActive());
    query.setSql({"INSERT INTO CAIXA (ID, NUMERO) VALUES (:ID, :NUMERO)"});
    query.paramByName("ID").setAsInteger(10);
    query.paramByName("NUMERO").setAsString("B10");
    query.execSql();
    EXPECT_EQ(query.rowsAffected(), 1);
    // The parameters keep their values after a run, so the second insert repeats ID 10 and breaks
    // the primary key.
    EXPECT_THROW(query.execSql(), DatabaseError);
    Query lost;
    lost.setDatabaseName("Outro_Banco");
    lost.setSql({"SELECT 1 FROM DUAL"});
    // An unknown database name is accepted when it is set and fails only when the query opens.
    EXPECT_THROW(lost.open(), DatabaseError);
}

TEST_F(QueryOnDatabase, TheGridModelReadsRowsAsTheViewScrolls)
{
    sql::Connection &c = database.connection();
    // Turns 3 rows into 6, and the nine doublings below make 6 x 512 = 3072. Adding the highest ID
    // each time keeps the keys unique.
    c.execute("INSERT INTO CAIXA SELECT ID + 100, 'C' || ID, ID, NULL FROM CAIXA");
    for (int i = 0; i < 9; ++i)
        c.execute("INSERT INTO CAIXA SELECT ID + (SELECT MAX(ID) FROM CAIXA), NUMERO, PESO, DATA FROM CAIXA");
    Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"SELECT ID \"Código\", NUMERO, PESO FROM CAIXA ORDER BY ID"});
    DataSource source;
    source.setDataSet(&query);
    // The model is attached before the query opens, so it has to follow the open and the later
    // fetches by itself.
    QueryTableModel model(&source);
    query.open();
    query.fieldByName("NUMERO").setVisible(false);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Código");
    ASSERT_TRUE(model.canFetchMore({}));
    // One fetch adds 256 rows to the one that open() brought, which makes 257.
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 257);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "2");
    // Asking for the record count reads all remaining rows, so the model grows to 3072 and has
    // nothing more to fetch.
    EXPECT_EQ(query.recordCount(), 3072);
    EXPECT_EQ(model.rowCount(), 3072);
    EXPECT_FALSE(model.canFetchMore({}));
}

} // namespace
