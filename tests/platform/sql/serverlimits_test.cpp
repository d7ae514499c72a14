// What a PostgreSQL server would hold otherwise than Oracle does: names it
// cuts, dates past Oracle's years, rows in a session-scoped table's shared
// table, and the server's own names for its users.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgconnection.h"

#include "serverdatabase.h"
#include "sqlerrors.h"

#include <gtest/gtest.h>

using namespace korva::sql;
using korva::test::oraCodeOf;

namespace {

class ServerLimits : public testing::Test
{
protected:
    void SetUp() override
    {
        // A database of each test's own: the run starts tests at once.
        database = korva::test::ServerDatabase::create(
            QStringLiteral("limits_") + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        if (!database)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        password = database->makeUser(QStringLiteral("SYSTEM"));
        system = PgConnection::open(database->uri(), QStringLiteral("SYSTEM"), password);
    }

    QString firstValue(Connection &connection, const QString &sql)
    {
        auto rows = connection.query(sql);
        EXPECT_TRUE(rows->next()) << sql.toStdString();
        return rows->value(0).toText();
    }

    std::optional<korva::test::ServerDatabase> database;
    QString password;
    std::unique_ptr<Connection> system;
};

TEST_F(ServerLimits, NamesTheServerWouldCutAreRefused)
{
    const QString longest = QStringLiteral("T") + QString(62, u'A'); // 63 bytes: the server keeps it whole
    system->execute(QStringLiteral("CREATE TABLE %1 (%2 NUMBER)").arg(longest, longest));
    system->execute(QStringLiteral("INSERT INTO %1 VALUES (7)").arg(longest));
    EXPECT_EQ(firstValue(*system, QStringLiteral("SELECT %1 FROM %1").arg(longest)), "7");
    const QString cut = longest + u'B'; // one byte more: the server would read it as the one above
    const QString twoByteLetters = QStringLiteral("\"") + QString(32, QChar(0xC7)) + u'"';
    for (const QString &statement : {QStringLiteral("SELECT * FROM %1").arg(cut),
                                     QStringLiteral("CREATE TABLE %1 (N NUMBER)").arg(cut),
                                     QStringLiteral("CREATE TABLE T2 (%1 NUMBER, N NUMBER)").arg(cut),
                                     QStringLiteral("CREATE TABLE %1 (N NUMBER)").arg(twoByteLetters)})
        EXPECT_EQ(oraCodeOf([&] { system->execute(statement); }), "ORA-00972") << statement.toStdString();
}

TEST_F(ServerLimits, ASessionScopedTablesSharedTableTakesNoRowsFromAnyone)
{
    system->execute("CREATE GLOBAL TEMPORARY TABLE PASSAGEM (NOME VARCHAR2(30)) ON COMMIT PRESERVE ROWS");
    system->execute("INSERT INTO PASSAGEM VALUES ('da sessao')");
    EXPECT_EQ(firstValue(*system, "SELECT NOME FROM PASSAGEM"), "da sessao");
    // Past the engine, straight to the server, even as the table's owner.
    auto owner = PgSession::connect(database->uri(), QStringLiteral("SYSTEM"), password);
    EXPECT_EQ(oraCodeOf([&] { owner->execute(QStringLiteral("INSERT INTO \"system\".\"passagem\" VALUES ('na base')")); }),
              "ORA-01031");
    auto admin = database->administer();
    auto rows = admin->execute(QStringLiteral("SELECT count(*)::text FROM \"system\".\"passagem\""));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(QString::fromUtf8(rows->text(0)), "0");
}

TEST_F(ServerLimits, AQuotedUserIsTheServersOwnNameAndNoUserIsTheUris)
{
    const QString uri = database->uri();
    EXPECT_EQ(PgConnection::open(uri, QStringLiteral("\"postgres\""), QString())->session().user, "postgres");
    // Unquoted, a name is Oracle's: upper case, and no such role.
    EXPECT_EQ(oraCodeOf([&] { PgConnection::open(uri, QStringLiteral("postgres"), QString()); }), "ORA-01017");
    const QString withUser = QString(uri).replace(QStringLiteral("://"), QStringLiteral("://postgres@"));
    EXPECT_EQ(PgConnection::open(withUser, QString(), QString())->session().user, "postgres");
    // The scheme in any case.
    const QString shouted = QStringLiteral("POSTGRESQL") + uri.mid(uri.indexOf(QStringLiteral("://")));
    EXPECT_EQ(Connection::open(shouted, QStringLiteral("SYSTEM"), password)->session().user, "SYSTEM");
}

} // namespace
