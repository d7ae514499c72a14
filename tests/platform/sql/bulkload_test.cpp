// Rows loaded in bulk against the same rows inserted one statement at a
// time: on a server (COPY) and on a file, the table holds the same values,
// and a row the database refuses fails with the same error.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/rowloader.h"

#include "platform/sql/pgclient.h"

#include "serverdatabase.h"
#include "sqlerrors.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using namespace korva::sql;
using korva::test::errorText;
using korva::test::oraCodeOf;

namespace {

// The order matters beyond this list: `insert` and `load` both name the columns from it, the rows
// in `cases` follow it, and the tests read results by position, so index 3 is S and index 5 is B.
const QStringList columns = {"ID", "N", "D", "S", "DT", "B"};

// %1 takes the table name, so INSERTED and LOADED get identical columns and any difference between
// them comes from the way the rows went in. The limits are what the refusal test runs into: the
// key on ID, forty characters in S, and nine digits before the point in D (12 less 3 decimals).
const char createTable[] = "CREATE TABLE %1 (ID NUMBER(6) PRIMARY KEY, N NUMBER, D NUMBER(12,3), S VARCHAR2(40), DT DATE, B BLOB)";

QByteArray everyByte()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

Value at(const char *isoDateTime)
{
    return Value::date(QDateTime::fromString(QLatin1String(isoDateTime), Qt::ISODate));
}

// `what` is the label a failure prints, so it should tell the cases apart on its own.
struct Case {
    const char *what;
    std::vector<Value> row; // the columns above, ID first
};

// IDs run from 1 in array order, so rows read back by ID line up with this array: `cases[i]` is
// row i, with ID i + 1. The tests also pick entries by position (`cases[1]`, `loaded[11]`,
// `loaded[18]`), so a new case belongs at the end with the next ID; one put in the middle would
// shift those.
const Case cases[] = {
    {"tab, line feed and carriage return", {1, 1, 1.5, "a\tb\nc\rd", Value(), Value()}},
    {"backslashes and COPY's own markers", {2, 2, Value(), "C:\\dados\\N\\.", Value(), Value()}},
    {"a text that reads as NULL in COPY", {3, Value(), Value(), "\\N", Value(), Value()}},
    {"the end-of-data line", {4, Value(), Value(), "\\.", Value(), Value()}},
    {"quotes", {5, Value(), Value(), "it's \"dito\" ''", Value(), Value()}},
    {"the empty text is NULL", {6, Value(), Value(), "", Value(), Value()}},
    {"NULL in every column", {7, Value(), Value(), Value(), Value(), Value()}},
    {"letters beyond ASCII", {8, Value(), Value(), "São Paulo – ação ☃ 漢字 😀", Value(), Value()}},
    {"big and small numbers", {9, 1.0e20, -0.5, "x", Value(), Value()}},
    {"a long integer", {10, std::int64_t(123456789012345678), 0, Value(), Value(), Value()}},
    {"a third", {11, 1.0 / 3.0, 1.0 / 3.0, Value(), Value(), Value()}},
    {"rounded to the column's scale", {12, 2.0005, 2.0005, Value(), Value(), Value()}},
    {"rounded away from zero", {13, -2.0005, -2.0005, Value(), Value(), Value()}},
    {"beyond a double's exact digits", {14, 9007199254740993.0, 123456789.123, Value(), Value(), Value()}},
    {"a date with seconds", {15, Value(), Value(), Value(), at("2026-11-16T07:45:59"), Value()}},
    {"the first day of the day count", {16, Value(), Value(), Value(), Value(DateValue{0}), Value()}},
    {"a date before it", {17, Value(), Value(), Value(), at("1850-03-01T23:59:59"), Value()}},
    {"a fraction of a second", {18, Value(), Value(), Value(), Value(DateValue{46342.5 + 0.4 / 86400}), Value()}},
    {"every byte in a blob", {19, Value(), Value(), Value(), Value(), everyByte()}},
    {"COPY's markers in a blob", {20, Value(), Value(), Value(), Value(), QByteArray("\\N\t\n\\.\r")}},
};

// Every row of a table, each value as the engine reads it back.
std::vector<std::vector<Value>> rowsOf(Connection &c, const QString &table)
{
    std::vector<std::vector<Value>> rows;
    // Sorting by ID makes two tables comparable row by row. It also means the table must have an
    // ID column.
    for (auto cursor = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)); cursor->next();) {
        rows.emplace_back();
        for (int i = 0; i < int(cursor->columns().size()); ++i)
            rows.back().push_back(cursor->value(i));
    }
    return rows;
}

// Gives one line per row for failure messages: blobs as hex, missing values as NULL, joined by
// bars. A text reading NULL would look the same as a missing value, so equality of the values
// themselves is checked separately.
QString shown(const std::vector<Value> &row)
{
    QStringList texts;
    for (const Value &v : row)
        texts << (v.isNull() ? QStringLiteral("NULL") : v.isBlob() ? QString::fromLatin1(v.toBlob().toHex()) : v.toText());
    return texts.join(u'|');
}

// Builds one statement with numbered placeholders, such as VALUES (:1,:2,:3,:4,:5,:6), and binds
// the values under the same numbers. The column list is always the full `columns`, so `row` needs
// a value for each of them, a null one where nothing is meant.
void insert(Connection &c, const QString &table, const std::vector<Value> &row)
{
    Binds binds;
    QStringList placeholders;
    for (int i = 0; i < int(row.size()); ++i) {
        // Bind names count from 1 while the row counts from 0.
        binds.insert(QString::number(i + 1), row[size_t(i)]);
        placeholders << QStringLiteral(":%1").arg(i + 1);
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), placeholders.join(u',')), binds);
}

// Runs a whole load, from opening the loader to `finish`. Tests of refusals wrap this entire call,
// so they hold whichever of the three steps raises the error.
void load(Connection &c, const QString &table, const std::vector<std::vector<Value>> &rows)
{
    auto loader = c.loadRows(table, columns);
    for (const auto &row : rows)
        loader->add(row);
    loader->finish();
}

enum class Backend { File, Server };

// GoogleTest finds this by argument lookup when it prints the parameter, so it has to stay in the
// namespace of `Backend`.
void PrintTo(Backend backend, std::ostream *out)
{
    *out << (backend == Backend::File ? "a file" : "a server");
}

// Runs each test body once per backend, with `db` as the only thing the bodies use; which backend
// is behind it is settled in `SetUp`.
class BulkLoad : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::File) {
            db = Connection::create(QStringLiteral(":memory:"), QStringLiteral("SYSTEM"));
            return;
        }
        // A parameterized test's name ends in a slash and the parameter's name, which is cut off
        // here. TakesOnlyTheColumnsOwnTypesAndKnownNames/Server leaves exactly 40 characters, the
        // most that is kept, so a longer test name would be shortened.
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        server = korva::test::ServerDatabase::create(QStringLiteral("bulk_") + test.section(u'/', 0, 0).left(40));
        // The skip returns from `SetUp`, so the empty optional is not dereferenced below, and
        // GoogleTest then leaves out the test body, which would find `db` null.
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        db = server->logIn(QStringLiteral("BULK_OWNER"));
    }

    // Declared before `db` so that it is destroyed after it: the connection goes first, then the
    // database it is logged in to. It stays empty for the file backend.
    std::optional<korva::test::ServerDatabase> server;
    std::unique_ptr<Connection> db;
};

TEST_P(BulkLoad, StoresEveryValueAsAnInsertDoes)
{
    db->execute(QString::fromLatin1(createTable).arg("INSERTED"));
    db->execute(QString::fromLatin1(createTable).arg("LOADED"));
    std::vector<std::vector<Value>> rows;
    for (const Case &c : cases) {
        insert(*db, "INSERTED", c.row);
        rows.push_back(c.row);
    }
    // All the rows go through a single loader, so a value that upset the row boundaries would also
    // disturb its neighbours.
    load(*db, "LOADED", rows);

    const auto inserted = rowsOf(*db, "INSERTED");
    const auto loaded = rowsOf(*db, "LOADED");
    // The sizes are asserted, not just expected, because the loop and the checks below index into
    // both results.
    ASSERT_EQ(loaded.size(), std::size(cases));
    ASSERT_EQ(inserted.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown(loaded[i]), shown(inserted[i])) << cases[i].what;
    // Compares the values themselves, which the printed form above cannot fully tell apart.
    EXPECT_EQ(loaded, inserted);
    // What the cases are about reached the table at all.
    EXPECT_EQ(loaded[0][3].toText(), "a\tb\nc\rd");
    EXPECT_EQ(loaded[2][3].toText(), "\\N");
    EXPECT_TRUE(loaded[5][3].isNull());
    EXPECT_EQ(loaded[18][5].toBlob(), everyByte());
    // 2.0005 has four decimals and D keeps three, so the half is rounded up to 2.001.
    EXPECT_EQ(loaded[11][2].toDouble(), 2.001);
}

// A row the database refuses: the same error by either way, and no row of the load stays.
TEST_P(BulkLoad, RefusesWhatAnInsertRefuses)
{
    db->execute(QString::fromLatin1(createTable).arg("INSERTED"));
    db->execute(QString::fromLatin1(createTable).arg("LOADED"));
    // Puts ID 2 in place so that the duplicate case has something to collide with. LOADED stays
    // empty, since the load below brings its own copy of that row.
    insert(*db, "INSERTED", cases[1].row);
    // 1.0e10 needs eleven digits before the point where D has room for nine.
    const struct {
        const char *what;
        std::vector<Value> row;
    } refused[] = {
        {"a duplicate key", cases[1].row},
        {"no key", {Value(), 1, 1, "x", Value(), Value()}},
        {"too long a text", {30, 1, 1, "ááááááááááááááááááááááááááááááááááááááááá", Value(), Value()}},
        {"too many digits for the scale", {31, 1, 1.0e10, "x", Value(), Value()}},
        {"past Oracle's range", {32, 1.0e130, 1, "x", Value(), Value()}},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        const std::string byInsert = oraCodeOf([&] { insert(*db, "INSERTED", r.row); });
        // Without this, two ways that both accepted the row would count as agreeing.
        EXPECT_NE(byInsert, "no error");
        {
            // The transaction is never committed and its scope closes before the table is read.
            // The load starts with an acceptable row, so an empty table shows that this one went
            // as well.
            Connection::Transaction transaction(*db);
            EXPECT_EQ(oraCodeOf([&] { load(*db, "LOADED", {cases[1].row, r.row}); }), byInsert);
        }
        EXPECT_TRUE(rowsOf(*db, "LOADED").empty());
    }
}

// A load converts nothing: a value of another type than its column's is refused, on every database alike.
TEST_P(BulkLoad, TakesOnlyTheColumnsOwnTypesAndKnownNames)
{
    db->execute(QString::fromLatin1(createTable).arg("LOADED"));
    db->execute("CREATE VIEW V AS SELECT ID FROM LOADED");
    // The actions that test names call `loadRows` alone and add no row, so those errors must be
    // raised when the loader is opened. Here the full message is compared, not just its code.
    const struct {
        const char *what;
        std::function<void()> action;
        const char *error;
    } refused[] = {
        {"text into a number", [&] { load(*db, "LOADED", {{1, "12", 1, "x", Value(), Value()}}); },
         "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
        {"a number into a text", [&] { load(*db, "LOADED", {{1, 1, 1, 12, Value(), Value()}}); },
         "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
        {"text into a date", [&] { load(*db, "LOADED", {{1, 1, 1, "x", "2026-11-16", Value()}}); },
         "ORA-00932: inconsistent datatypes: expected DATE got CHAR"},
        {"too few values", [&] { load(*db, "LOADED", {{1, 1}}); }, "ORA-00947: not enough values"},
        {"an unknown column", [&] { db->loadRows("LOADED", {"ID", "NOPE"}); }, "ORA-00904: \"NOPE\": invalid identifier"},
        {"a quoted column", [&] { db->loadRows("LOADED", {"\"ID\""}); }, "ORA-00904: \"\"ID\"\": invalid identifier"},
        {"an unknown table", [&] { db->loadRows("NOPE", {"ID"}); }, "ORA-00942: table or view does not exist"},
        {"a name with SQL in it", [&] { db->loadRows("LOADED (ID) FROM STDIN; --", {"ID"}); }, "ORA-00903: invalid table name"},
        {"a view", [&] { db->loadRows("V", {"ID"}); }, "ORA-01732: data manipulation operation not legal on this view"},
    };
    for (const auto &r : refused)
        EXPECT_EQ(errorText(r.action), r.error) << r.what;
    EXPECT_TRUE(rowsOf(*db, "LOADED").empty());
}

// The generator's names become part of the test names, where GoogleTest accepts only letters,
// digits and underscores, so the wording of `PrintTo` would not do.
INSTANTIATE_TEST_SUITE_P(Backends, BulkLoad, testing::Values(Backend::File, Backend::Server),
                         [](const testing::TestParamInfo<Backend> &info) {
                             return std::string(info.param == Backend::File ? "File" : "Server");
                         });

// COPY takes the session's rights as the server checks them.
TEST(ServerBulkLoad, NeedsTheRightToInsert)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("bulk_rights"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    auto owner = server->logIn(QStringLiteral("BULK_OWNER"));
    server->makeUser(QStringLiteral("BULK_CLERK"));
    owner->execute(QString::fromLatin1(createTable).arg("LOADED"));
    // Reading alone is granted first, so the clerk can see the table and what is refused is the
    // writing.
    owner->execute("GRANT SELECT ON LOADED TO BULK_CLERK");
    auto clerk = server->logIn(QStringLiteral("BULK_CLERK"));
    const std::string byInsert = oraCodeOf([&] { insert(*clerk, "BULK_OWNER.LOADED", cases[0].row); });
    EXPECT_EQ(byInsert, "ORA-01031");
    EXPECT_EQ(oraCodeOf([&] { load(*clerk, "BULK_OWNER.LOADED", {cases[0].row}); }), byInsert);
    owner->execute("GRANT INSERT ON LOADED TO BULK_CLERK");
    // The clerk's session is the one opened before the grant; it needs no new login to use it.
    load(*clerk, "BULK_OWNER.LOADED", {cases[0].row});
    // A single row also shows that the two refused attempts left nothing behind.
    EXPECT_EQ(rowsOf(*owner, "LOADED").size(), 1u);
}

// What the server cannot hold fails on the client, before anything is sent.
TEST(ServerBulkLoad, RefusesWhatTheServerCannotHoldAsAnInsertDoes)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("bulk_unheld"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    auto db = server->logIn(QStringLiteral("BULK_OWNER"));
    db->execute(QString::fromLatin1(createTable).arg("INSERTED"));
    db->execute(QString::fromLatin1(createTable).arg("LOADED"));
    // The explicit length of 3 keeps the zero character inside the text; without it the string
    // would end after the a.
    const std::vector<Value> unheld[] = {
        {1, std::numeric_limits<double>::quiet_NaN(), 1, "x", Value(), Value()},
        {2, std::numeric_limits<double>::infinity(), 1, "x", Value(), Value()},
        {3, 1, 1, QString::fromUtf16(u"a\0b", 3), Value(), Value()},
    };
    for (const auto &row : unheld) {
        const std::string byInsert = errorText([&] { insert(*db, "INSERTED", row); });
        EXPECT_NE(byInsert, "no error");
        EXPECT_EQ(errorText([&] { load(*db, "LOADED", {row}); }), byInsert);
    }
    EXPECT_TRUE(rowsOf(*db, "LOADED").empty());
}

// A session-scoped table's rows go to the session's own copy, which no other session sees.
TEST(ServerBulkLoad, SessionScopedRowsStayTheSessions)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("bulk_session"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    auto owner = server->logIn(QStringLiteral("BULK_OWNER"));
    // PRESERVE ROWS keeps the rows past a commit, until the session ends, so the count further
    // down can still find them.
    owner->execute("CREATE GLOBAL TEMPORARY TABLE HANDOVER (NAME VARCHAR2(20), N NUMBER) ON COMMIT PRESERVE ROWS");
    server->makeUser(QStringLiteral("BULK_CLERK"));
    owner->execute("GRANT SELECT, INSERT ON HANDOVER TO BULK_CLERK");
    // The loader is used directly because `load` names the six columns of the other tables.
    auto loader = owner->loadRows("HANDOVER", {"NAME", "N"});
    loader->add({"um", 1});
    loader->add({"dois", 2});
    loader->finish();
    // Gives the row count and the sum in one text: 1 + 2 in two rows reads "2 3". With no rows the
    // sum is NULL, which joins as an empty text and leaves "0 " with its trailing space. The
    // owner's prefix lets both users run the same query.
    auto count = [](Connection &c) {
        auto cursor = c.query("SELECT COUNT(*) || ' ' || SUM(N) FROM BULK_OWNER.HANDOVER");
        cursor->next();
        return cursor->value(0).toText();
    };
    EXPECT_EQ(count(*owner), "2 3");
    EXPECT_EQ(count(*server->logIn(QStringLiteral("BULK_CLERK"))), "0 ");
    // Asks the server in its own SQL, past the Oracle-style layer, whether the shared table behind
    // the sessions' copies received any rows.
    const auto admin = server->administer();
    auto shared = admin->execute(QStringLiteral("SELECT count(*)::text FROM bulk_owner.handover"));
    ASSERT_TRUE(shared->next());
    EXPECT_EQ(QString::fromUtf8(shared->text(0)), "0");
}

} // namespace
