// The PostgreSQL client against the test run's private cluster
// (KORVA_TEST_POSTGRES, its superuser postgres trusted on the socket).
#include "platform/sql/pgclient.h"

#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace korva::sql;

namespace {

QString testServer()
{
    return qEnvironmentVariable("KORVA_TEST_POSTGRES");
}

#define REQUIRE_TEST_SERVER()                                                                                        \
    if (testServer().isEmpty())                                                                                      \
    GTEST_SKIP() << "KORVA_TEST_POSTGRES names no PostgreSQL server (scripts/test starts one)"

QString uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The test server's URI naming another database.
QString serverWithDatabase(const QString &database)
{
    QString uri = testServer();
    const qsizetype path = uri.indexOf(u'/', uri.indexOf(QLatin1String("://")) + 3);
    const qsizetype end = uri.indexOf(u'?', path);
    return uri.replace(path + 1, (end < 0 ? uri.size() : end) - path - 1, database);
}

std::unique_ptr<PgSession> superuserSession()
{
    return PgSession::connect(testServer(), QStringLiteral("postgres"), QString());
}

QString text(const PgRows &rows, int column)
{
    return QString::fromUtf8(rows.text(column));
}

// The first row's first column of a query.
QString firstValue(PgSession &session, const QString &sql, const std::vector<Value> &params = {})
{
    auto rows = session.execute(sql, params);
    EXPECT_TRUE(rows->next()) << sql.toStdString();
    return rows->isNull(0) ? QStringLiteral("<null>") : text(*rows, 0);
}

SqlError errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const SqlError &error) {
        return error;
    }
    ADD_FAILURE() << "no SqlError";
    return SqlError(0, {});
}

// ---- logging in

TEST(PgClientLogin, RefusesNamesThatAreNotServerUrisOrCarryPasswords)
{
    const char *const secret = "s3gr3d0-xyz";
    for (const QString &uri : {QStringLiteral("postgresql://ana:s3gr3d0-xyz@localhost/korva"),
                               QStringLiteral("postgres://localhost:5432/korva?password=s3gr3d0-xyz"),
                               QStringLiteral("POSTGRESQL:///korva?host=/tmp&password=s3gr3d0-xyz"),
                               QStringLiteral("postgresql://ana:s3gr3d0-xyz@localhost:porta/korva"),
                               QStringLiteral("host=localhost password=s3gr3d0-xyz"),
                               // The session's settings are the engine's to set: these would change what a literal means.
                               QStringLiteral("postgresql:///korva?host=/tmp&options=-c%20standard_conforming_strings%3Doff"),
                               QStringLiteral("/var/lib/korva/demo.db")}) {
        const SqlError error = errorOf([&] { PgSession::connect(uri, QStringLiteral("ana"), QString()); });
        EXPECT_EQ(error.code(), 12154) << uri.toStdString() << ": " << error.what();
        EXPECT_FALSE(error.text().contains(QLatin1String(secret))) << error.what();
    }
}

TEST(PgClientLogin, AServerThatCannotBeReachedIsNotAvailableAndSaysWhy)
{
    const SqlError noSocket = errorOf([] {
        PgSession::connect(QStringLiteral("postgresql:///korva?host=/nonexistent-korva-folder"),
                           QStringLiteral("ana"), QStringLiteral("segredo-de-teste"));
    });
    EXPECT_EQ(noSocket.code(), 1034) << noSocket.what();
    EXPECT_TRUE(noSocket.text().contains(QLatin1String("/nonexistent-korva-folder"))) << noSocket.what();
    EXPECT_FALSE(noSocket.text().contains(QLatin1String("segredo-de-teste"))) << noSocket.what();

    // Port 1 on loopback: nothing listens there.
    const SqlError refused = errorOf([] {
        PgSession::connect(QStringLiteral("postgresql://127.0.0.1:1/korva"), QStringLiteral("ana"),
                           QStringLiteral("segredo-de-teste"));
    });
    EXPECT_EQ(refused.code(), 1034) << refused.what();
    EXPECT_TRUE(refused.text().startsWith(QLatin1String("ORA-01034: ORACLE not available: "))) << refused.what();
}

// A LOGIN role with a password, made by the superuser, dropped at the end.
class PgClientRole : public testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_SERVER();
        m_admin = superuserSession();
        m_admin->run(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_role, m_password));
    }
    void TearDown() override
    {
        if (m_admin)
            m_admin->run(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_role));
    }

    std::unique_ptr<PgSession> m_admin;
    const QString m_role = uniqueName("korva_login_");
    const QString m_password = QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(PgClientRole, TheRightPasswordLogsInAndAWrongOneIsDeniedWithoutShowingIt)
{
    auto session = PgSession::connect(testServer(), m_role, m_password);
    EXPECT_EQ(firstValue(*session, QStringLiteral("SELECT session_user")), m_role);

    const QString wrong = QUuid::createUuid().toString(QUuid::Id128);
    for (const QString &password : {wrong, QString()}) {
        const SqlError error = errorOf([&] { PgSession::connect(testServer(), m_role, password); });
        EXPECT_EQ(error.code(), 1017) << error.what();
        EXPECT_EQ(error.text(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        EXPECT_FALSE(error.text().contains(wrong));
        EXPECT_FALSE(error.text().contains(m_password));
    }
}

TEST_F(PgClientRole, AMissingDatabaseIsNotAvailableRatherThanALogonDenied)
{
    const SqlError error = errorOf([&] {
        PgSession::connect(serverWithDatabase(QStringLiteral("korva_no_such_db")), m_role, m_password);
    });
    EXPECT_EQ(error.code(), 1034) << error.what();
    EXPECT_TRUE(error.text().contains(QLatin1String("korva_no_such_db"))) << error.what();
    EXPECT_FALSE(error.text().contains(m_password));
}

// ---- statements

class PgClient : public testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_SERVER();
        m_session = superuserSession();
    }

    std::unique_ptr<PgSession> m_session;
};

TEST_F(PgClient, TheSessionTalksUtf8AndIsoDatesAndNamesItself)
{
    auto rows = m_session->execute(QStringLiteral(
        "SELECT current_setting('client_encoding'), current_setting('DateStyle'), "
        "current_setting('application_name'), DATE '2024-03-01'"));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(text(*rows, 0), QStringLiteral("UTF8"));
    EXPECT_TRUE(text(*rows, 1).startsWith(QLatin1String("ISO"))) << text(*rows, 1).toStdString();
    EXPECT_EQ(text(*rows, 2), QStringLiteral("korva"));
    EXPECT_EQ(text(*rows, 3), QStringLiteral("2024-03-01"));
}

TEST_F(PgClient, EachTextIsPreparedOnceAndRunAgainWithNewParameters)
{
    const QString sum = QStringLiteral("SELECT $1::int8 + 1");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(firstValue(*m_session, sum, {i * 10}), QString::number(i * 10 + 1));
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT upper($1::text)"), {"ação"}), QStringLiteral("AÇÃO"));

    auto rows = m_session->execute(QStringLiteral("SELECT name, statement FROM pg_prepared_statements ORDER BY name"));
    QStringList seen;
    while (rows->next())
        seen << text(*rows, 0) + u'=' + text(*rows, 1);
    EXPECT_EQ(seen, QStringList({QStringLiteral("k1=") + sum, QStringLiteral("k2=SELECT upper($1::text)"),
                                 QStringLiteral("k3=SELECT name, statement FROM pg_prepared_statements ORDER BY name")}));
}

TEST_F(PgClient, AStatementThatFailsToPrepareIsNotKeptAndTheSessionGoesOn)
{
    EXPECT_EQ(errorOf([&] { m_session->execute(QStringLiteral("SELECT * FROM korva_no_such_table")); }).code(), 942);
    m_session->run(QStringLiteral("CREATE TEMP TABLE korva_no_such_table (n int)"));
    m_session->execute(QStringLiteral("INSERT INTO korva_no_such_table VALUES (7)"));
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT * FROM korva_no_such_table")), QStringLiteral("7"));
}

struct RoundTrip {
    const char *name;
    Value value;
    const char *cast;
    const char *serverText; // nullptr: NULL
    friend void PrintTo(const RoundTrip &trip, std::ostream *out) { *out << trip.name; }
};

class PgClientParameters : public PgClient, public testing::WithParamInterface<RoundTrip>
{
};

TEST_P(PgClientParameters, ReachTheServerExactly)
{
    const RoundTrip &trip = GetParam();
    auto rows = m_session->execute(QStringLiteral("SELECT $1::%1").arg(QLatin1String(trip.cast)), {trip.value});
    ASSERT_TRUE(rows->next());
    if (!trip.serverText) {
        EXPECT_TRUE(rows->isNull(0));
        return;
    }
    ASSERT_FALSE(rows->isNull(0));
    EXPECT_EQ(rows->text(0), QByteArrayView(trip.serverText));
    if (trip.value.isReal()) { // and back to the same double
        EXPECT_EQ(rows->text(0).toByteArray().toDouble(), trip.value.toDouble());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PgClientParameters,
    testing::Values(
        RoundTrip{"Int64Max", std::numeric_limits<std::int64_t>::max(), "int8", "9223372036854775807"},
        RoundTrip{"Int64Min", std::numeric_limits<std::int64_t>::min(), "int8", "-9223372036854775808"},
        RoundTrip{"Int64MaxAsNumeric", std::numeric_limits<std::int64_t>::max(), "numeric", "9223372036854775807"},
        RoundTrip{"Tenth", 0.1, "float8", "0.1"},
        RoundTrip{"TenthAsNumeric", 0.1, "numeric", "0.1"},
        RoundTrip{"Tiny", 1e-7, "float8", "1e-07"},
        RoundTrip{"TinyAsNumeric", 1e-7, "numeric", "0.0000001"},
        RoundTrip{"Third", 1.0 / 3.0, "float8", "0.3333333333333333"},
        RoundTrip{"LargestDouble", std::numeric_limits<double>::max(), "float8", "1.7976931348623157e+308"},
        RoundTrip{"SmallestDouble", std::numeric_limits<double>::denorm_min(), "float8", "5e-324"},
        RoundTrip{"NegativeMoney", -1234.56, "numeric", "-1234.56"},
        RoundTrip{"Accents", QStringLiteral("Frigorífico São João — açougue"), "text", "Frigorífico São João — açougue"},
        RoundTrip{"Quotes", QStringLiteral("O'Brien \"boi\" \\ ; --"), "text", "O'Brien \"boi\" \\ ; --"},
        RoundTrip{"Date", Value::date(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))), "timestamp",
                  "2024-02-29 23:59:58"},
        RoundTrip{"DateAsDate", Value::date(QDateTime(QDate(1999, 12, 31), QTime(0, 0))), "date", "1999-12-31"},
        RoundTrip{"Null", Value(), "text", nullptr},
        RoundTrip{"NullNumber", Value(), "numeric", nullptr},
        RoundTrip{"EmptyTextIsNull", QStringLiteral(""), "text", nullptr},
        RoundTrip{"Blob", QByteArray("\x00\x01\xff", 3), "bytea", "\\x0001ff"}),
    [](const testing::TestParamInfo<RoundTrip> &info) { return info.param.name; });

TEST_F(PgClient, ATextWithANulCharacterIsRefusedRatherThanCut)
{
    const SqlError error = errorOf([&] {
        m_session->execute(QStringLiteral("SELECT $1::text"), {QString::fromUtf16(u"a\0b", 3)});
    });
    EXPECT_EQ(error.code(), 600) << error.what();
    EXPECT_TRUE(error.text().contains(QLatin1String("[22021]"))) << error.what();
}

TEST_F(PgClient, ResultColumnsTellTheirServerTypesAndTheEngineTypesTheyMapTo)
{
    const struct {
        const char *expression;
        unsigned oid;
        Type type;
    } columns[] = {
        {"1::int2", pgtype::Int2, Type::Number},         {"1::int4", pgtype::Int4, Type::Number},
        {"1::int8", pgtype::Int8, Type::Number},         {"1::numeric(10,2)", pgtype::Numeric, Type::Number},
        {"1::float4", pgtype::Float4, Type::Number},     {"1::float8", pgtype::Float8, Type::Number},
        {"'a'::text", pgtype::Text, Type::Text},         {"'a'::varchar(5)", pgtype::Varchar, Type::Text},
        {"'a'::char(3)", pgtype::Bpchar, Type::Text},    {"DATE '2024-01-02'", pgtype::Date, Type::Date},
        {"localtimestamp(0)", pgtype::Timestamp, Type::Date}, {"true", 16, Type::Unknown},
    };
    QStringList expressions;
    for (const auto &column : columns)
        expressions << QString::fromLatin1(column.expression) + QStringLiteral(" AS c") + QString::number(expressions.size());
    auto rows = m_session->execute(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")));
    ASSERT_EQ(rows->columnCount(), int(std::size(columns)));
    for (int i = 0; i < rows->columnCount(); ++i) {
        EXPECT_EQ(rows->columnName(i), QStringLiteral("c%1").arg(i));
        EXPECT_EQ(rows->columnType(i), columns[i].oid) << columns[i].expression;
        EXPECT_EQ(engineType(rows->columnType(i)), columns[i].type) << columns[i].expression;
    }
}

TEST_F(PgClient, DmlTellsTheRowsItChangedAndAQueryTheRowsItRead)
{
    EXPECT_EQ(m_session->run(QStringLiteral("CREATE TEMP TABLE caixa (id int, peso numeric)")), 0);
    EXPECT_EQ(m_session->execute(QStringLiteral("INSERT INTO caixa SELECT n, n * $1::numeric FROM generate_series(1, 5) n"),
                                 {2.5})
                  ->rowsAffected(),
              5);
    auto update = m_session->execute(QStringLiteral("UPDATE caixa SET peso = 0 WHERE id <= $1::int"), {2});
    EXPECT_EQ(update->columnCount(), 0);
    EXPECT_FALSE(update->next());
    EXPECT_EQ(update->rowsAffected(), 2);
    EXPECT_EQ(m_session->execute(QStringLiteral("UPDATE caixa SET peso = 1 WHERE id > 99"))->rowsAffected(), 0);
    EXPECT_EQ(m_session->run(QStringLiteral("DELETE FROM caixa WHERE id > 3")), 2);

    auto rows = m_session->execute(QStringLiteral("SELECT id FROM caixa ORDER BY id"));
    int read = 0;
    while (rows->next())
        ++read;
    EXPECT_EQ(read, 3);
    EXPECT_EQ(rows->rowsAffected(), 3);
}

TEST_F(PgClient, ALargeResultStreamsWhileOtherStatementsRunBetweenItsRows)
{
    const std::int64_t total = 200000;
    auto rows = m_session->execute(QStringLiteral("SELECT n, 'caixa ' || n FROM generate_series(1, $1::int) n"), {total});
    m_session->run(QStringLiteral("CREATE TEMP TABLE visto (n int8)"));
    std::int64_t expected = 0;
    while (rows->next()) {
        ++expected;
        ASSERT_EQ(rows->text(0).toByteArray().toLongLong(), expected);
        if (expected % 50000 == 0) {
            // Another statement, then the current row is still there to read.
            m_session->execute(QStringLiteral("INSERT INTO visto VALUES ($1::int8)"),
                               {Value(rows->text(0).toByteArray().toLongLong())});
            EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT count(*) FROM visto")),
                      QString::number(expected / 50000));
            ASSERT_EQ(text(*rows, 1), QStringLiteral("caixa %1").arg(expected));
        }
    }
    EXPECT_EQ(expected, total);
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT string_agg(n::text, ',' ORDER BY n) FROM visto")),
              QStringLiteral("50000,100000,150000,200000"));
}

TEST_F(PgClient, TwoStreamsReadInTurnEachGiveTheirOwnRows)
{
    auto odd = m_session->execute(QStringLiteral("SELECT n FROM generate_series(1, 9, 2) n"));
    auto even = m_session->execute(QStringLiteral("SELECT n FROM generate_series(2, 10, 2) n"));
    QStringList seen;
    while (odd->next() && even->next())
        seen << text(*odd, 0) << text(*even, 0);
    EXPECT_EQ(seen.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
}

TEST_F(PgClient, AFailureAfterSomeRowsComesWhereItHappensLiveOrHeld)
{
    const QString sql = QStringLiteral("SELECT 10 / (4 - n) FROM generate_series(1, 6) n");
    for (const bool interleave : {false, true}) {
        auto rows = m_session->execute(sql);
        QStringList seen;
        const SqlError error = errorOf([&] {
            while (rows->next()) {
                seen << text(*rows, 0);
                if (interleave && seen.size() == 1) {
                    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT 'entre'")), QStringLiteral("entre"));
                }
            }
        });
        EXPECT_EQ(error.code(), 1476) << error.what();
        EXPECT_EQ(seen, QStringList({"3", "5", "10"})) << "interleaved: " << interleave;
        EXPECT_FALSE(rows->next());
        EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT 'depois'")), QStringLiteral("depois"));
    }
}

TEST_F(PgClient, AStreamLeftBeforeItsEndLeavesTheSessionReady)
{
    {
        auto rows = m_session->execute(QStringLiteral("SELECT n FROM generate_series(1, 10000) n"));
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(text(*rows, 0), QStringLiteral("1"));
    }
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT 41 + 1")), QStringLiteral("42"));
}

TEST_F(PgClient, TransactionsAndSavepointsRunAsCommands)
{
    m_session->run(QStringLiteral("CREATE TEMP TABLE lote (n int)"));
    m_session->run(QStringLiteral("BEGIN"));
    m_session->execute(QStringLiteral("INSERT INTO lote VALUES ($1::int)"), {1});
    m_session->run(QStringLiteral("SAVEPOINT antes"));
    m_session->execute(QStringLiteral("INSERT INTO lote VALUES ($1::int)"), {2});
    m_session->run(QStringLiteral("ROLLBACK TO SAVEPOINT antes"));
    m_session->run(QStringLiteral("COMMIT"));
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT string_agg(n::text, ',') FROM lote")), QStringLiteral("1"));
}

TEST_F(PgClient, ACommandIsOneStatementNeverTwo)
{
    const SqlError stacked = errorOf([&] { m_session->run(QStringLiteral("SELECT 1; CREATE TEMP TABLE korva_depois (n int)")); });
    EXPECT_NE(stacked.code(), 0);
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT (to_regclass('pg_temp.korva_depois') IS NULL)::text")),
              QStringLiteral("true"));
}

// Whatever the role, the database or the server's configuration set.
TEST_F(PgClient, TheSessionRunsUnderTheSettingsItsTextsNeed)
{
    const QString database = uniqueName("korva_ajustes_");
    m_session->run(QStringLiteral("CREATE DATABASE %1").arg(database));
    m_session->run(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(database));
    m_session->run(QStringLiteral("ALTER DATABASE %1 SET DateStyle = 'SQL, DMY'").arg(database));
    m_session->run(QStringLiteral("ALTER DATABASE %1 SET search_path = pg_temp").arg(database));
    {
        auto session = PgSession::connect(serverWithDatabase(database), QStringLiteral("postgres"), QString());
        EXPECT_EQ(firstValue(*session, QStringLiteral("SELECT current_setting('standard_conforming_strings') || ' '"
                                                      " || current_setting('DateStyle') || ' ' || current_setting('search_path')")),
                  QStringLiteral("on ISO, YMD \"$user\", public"));
        EXPECT_EQ(firstValue(*session, QStringLiteral("SELECT 'C:\\temp\\new'")), QStringLiteral("C:\\temp\\new"));
    }
    m_session->run(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
}

TEST_F(PgClient, CommandsFailWithOraclesCodesToo)
{
    const SqlError error = errorOf([&] { m_session->run(QStringLiteral("DROP TABLE korva_sem_tabela")); });
    EXPECT_EQ(error.code(), 942) << error.what();
    EXPECT_EQ(m_session->run(QStringLiteral("DROP TABLE IF EXISTS korva_sem_tabela")), 0);
}

TEST_F(PgClient, TooFewParametersAreNotAllVariablesBoundAndTheSessionGoesOn)
{
    const QString sum = QStringLiteral("SELECT $1::int + $2::int");
    const SqlError error = errorOf([&] { m_session->execute(sum, {1}); });
    EXPECT_EQ(error.code(), 1008) << error.what();
    EXPECT_EQ(firstValue(*m_session, sum, {1, 2}), QStringLiteral("3"));
}

TEST_F(PgClient, ASessionWhoseServerProcessEndsSaysSoOnEveryLaterStatement)
{
    const SqlError ended = errorOf([&] {
        auto rows = m_session->execute(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
        while (rows->next()) {
        }
    });
    EXPECT_EQ(ended.code(), 1089) << ended.what();
    for (int i = 0; i < 2; ++i) {
        const SqlError lost = errorOf([&] { m_session->execute(QStringLiteral("SELECT 1")); });
        EXPECT_EQ(lost.code(), 3113) << lost.what();
        EXPECT_TRUE(lost.text().startsWith(QLatin1String("ORA-03113: end-of-file on communication channel"))) << lost.what();
    }
}

// ---- server errors as Oracle's

struct ServerErrorCase {
    const char *name;
    const char *before; // run first, when given
    const char *statement;
    int code;
    const char *message; // a pattern of the message after "ORA-nnnnn: "
    friend void PrintTo(const ServerErrorCase &c, std::ostream *out) { *out << c.name; }
};

class PgClientErrors : public PgClient, public testing::WithParamInterface<ServerErrorCase>
{
protected:
    void SetUp() override
    {
        PgClient::SetUp();
        if (!m_session)
            return;
        m_session->runScript(QStringLiteral(
            "CREATE TEMP TABLE pai (id int PRIMARY KEY, codigo varchar(3) NOT NULL, peso numeric(3,1) CHECK (peso > 0));"
            "CREATE TEMP TABLE filho (pai_id int REFERENCES pai (id));"
            "INSERT INTO pai VALUES (1, 'a', 1); INSERT INTO filho VALUES (1)"));
    }
};

TEST_P(PgClientErrors, CarryOraclesCode)
{
    const ServerErrorCase &c = GetParam();
    if (c.before)
        m_session->run(QString::fromUtf8(c.before));
    const SqlError error = errorOf([&] {
        auto rows = m_session->execute(QString::fromUtf8(c.statement));
        while (rows->next()) {
        }
    });
    EXPECT_EQ(error.code(), c.code) << error.what();
    const QRegularExpression message(QStringLiteral("^ORA-%1: ").arg(c.code, 5, 10, QLatin1Char('0'))
                                     + QString::fromUtf8(c.message));
    EXPECT_TRUE(message.match(error.text()).hasMatch()) << error.what() << "\nexpected " << c.message;
    m_session->runScript(QStringLiteral("RESET ROLE; RESET statement_timeout"));
    EXPECT_EQ(firstValue(*m_session, QStringLiteral("SELECT 1")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PgClientErrors,
    testing::Values(
        ServerErrorCase{"UniqueKey", nullptr, "INSERT INTO pai VALUES (1, 'b', 2)", 1,
                        R"(unique constraint \(PG_TEMP_\d+\.PAI_PKEY\) violated \(duplicate key .*\(id\)=\(1\))"},
        ServerErrorCase{"MissingParent", nullptr, "INSERT INTO filho VALUES (99)", 2291,
                        R"(integrity constraint \(PG_TEMP_\d+\.FILHO_PAI_ID_FKEY\) violated - parent key not found \()"},
        ServerErrorCase{"ChildRecordFound", nullptr, "DELETE FROM pai WHERE id = 1", 2292,
                        R"(integrity constraint \(PG_TEMP_\d+\.FILHO_PAI_ID_FKEY\) violated - child record found \()"},
        ServerErrorCase{"Check", nullptr, "INSERT INTO pai VALUES (2, 'b', -1)", 2290,
                        R"(check constraint \(PG_TEMP_\d+\.PAI_PESO_CHECK\) violated$)"},
        ServerErrorCase{"NullIntoNotNull", nullptr, "INSERT INTO pai (id, codigo) VALUES (2, NULL)", 1400,
                        R"(cannot insert NULL into \("PG_TEMP_\d+"\."PAI"\."CODIGO"\)$)"},
        ServerErrorCase{"TextTooLong", nullptr, "INSERT INTO pai (id, codigo) VALUES (2, 'abcd')", 12899,
                        R"(value too large for column \(.*varying\(3\))"},
        ServerErrorCase{"NumberTooLarge", nullptr, "INSERT INTO pai VALUES (2, 'b', 123.4)", 1438,
                        R"(value larger than specified precision allowed for this column \()"},
        ServerErrorCase{"DivisionByZero", nullptr, "SELECT 1 / (id - 1) FROM pai", 1476, R"(divisor is equal to zero$)"},
        ServerErrorCase{"MissingTable", nullptr, "SELECT * FROM korva_sem_tabela", 942,
                        R"(table or view does not exist \(relation "korva_sem_tabela" does not exist\)$)"},
        ServerErrorCase{"MissingColumn", nullptr, "SELECT sem_coluna FROM pai", 904, R"("sem_coluna": invalid identifier$)"},
        ServerErrorCase{"MissingFunction", nullptr, "SELECT korva_sem_funcao(1)", 904,
                        R"(invalid identifier \(function korva_sem_funcao\(integer\) does not exist)"},
        ServerErrorCase{"Privileges", "SET ROLE pg_monitor", "SELECT rolpassword FROM pg_authid", 1031,
                        R"(insufficient privileges \(permission denied)"},
        ServerErrorCase{"DayOutOfMonth", nullptr, "SELECT DATE '2024-02-30'", 1847,
                        R"(day of month must be between 1 and last day of month \()"},
        ServerErrorCase{"NotADate", nullptr, "SELECT 'trinta'::date", 1858,
                        R"(a non-numeric character was found where a numeric was expected \(.*"trinta")"},
        ServerErrorCase{"NotANumber", nullptr, "SELECT 'x1'::numeric", 1722, R"(invalid number \(.*"x1")"},
        ServerErrorCase{"NameTaken", nullptr, "CREATE TEMP TABLE pai (n int)", 955,
                        R"(name is already used by an existing object \()"},
        ServerErrorCase{"NulCharacter", nullptr, "SELECT chr(0)", 1489, R"(result of string concatenation is too long \()"},
        ServerErrorCase{"DuplicateColumn", nullptr, "CREATE TEMP TABLE dupla (n int, n int)", 957, R"(duplicate column name \()"},
        ServerErrorCase{"AmbiguousColumn", nullptr, "SELECT id FROM pai, pai p2", 918, R"(column ambiguously defined \()"},
        ServerErrorCase{"NotGrouped", nullptr, "SELECT id, count(*) FROM pai", 979, R"(not a GROUP BY expression \()"},
        ServerErrorCase{"Syntax", nullptr, "SELEC 1", 900, R"(invalid SQL statement \(.*"SELEC")"},
        ServerErrorCase{"Cancelled", "SET statement_timeout = 200", "SELECT pg_sleep(30)", 1013,
                        R"(user requested cancel of current operation$)"},
        ServerErrorCase{"Serialization", nullptr, "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = '40001'; END $$", 8177,
                        R"(can't serialize access for this transaction$)"},
        ServerErrorCase{"Deadlock", nullptr, "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = '40P01'; END $$", 60,
                        R"(deadlock detected while waiting for resource$)"},
        ServerErrorCase{"RaisedOracleError", nullptr,
                        "DO $$ BEGIN RAISE EXCEPTION 'ORA-20042: saldo insuficiente'; END $$", 20042,
                        R"(saldo insuficiente$)"},
        ServerErrorCase{"RaisedText", nullptr, "DO $$ BEGIN RAISE EXCEPTION 'romaneio fechado'; END $$", 20000,
                        R"(romaneio fechado$)"},
        ServerErrorCase{"Unmapped", nullptr, "DO $$ BEGIN RAISE EXCEPTION 'quebrado' USING ERRCODE = 'XX001'; END $$",
                        600, R"(internal error code, arguments: \[XX001\], \[quebrado\]$)"}),
    [](const testing::TestParamInfo<ServerErrorCase> &info) { return info.param.name; });

} // namespace
