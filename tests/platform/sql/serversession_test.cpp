// A session on a PostgreSQL server keeps what is its own apart from the
// sessions of other users and of the same user.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"

#include "serverdatabase.h"

#include <gtest/gtest.h>

using namespace korva::sql;

namespace {

std::string oraCodeOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const SqlError &error) {
        return error.text().left(9).toStdString();
    }
    return "no error";
}

TEST(ServerSession, ASessionScopedTableHoldsEachSessionsOwnRows)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("session_tables"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    auto early = server->logIn("MARIA"); // opened before the table exists
    auto owner = server->logIn("ERP");
    owner->execute("CREATE GLOBAL TEMPORARY TABLE ERP.SESSAO (NOME VARCHAR2(20) NOT NULL, VALOR NUMBER) ON COMMIT PRESERVE ROWS");
    owner->execute("CREATE INDEX ERP.SESSAO_NOME ON ERP.SESSAO (NOME)");
    auto joao = server->logIn("JOAO");
    server->administer()->run("GRANT USAGE ON SCHEMA erp TO \"JOAO\", \"MARIA\"");
    server->administer()->run("GRANT SELECT, INSERT, DELETE ON erp.sessao TO \"JOAO\", \"MARIA\"");
    auto count = [](Connection &c) {
        auto cursor = c.query("SELECT COUNT(*) || '/' || SUM(VALOR) FROM ERP.SESSAO");
        cursor->next();
        return cursor->value(0).toText();
    };
    owner->execute("INSERT INTO ERP.SESSAO VALUES ('dono', 1)");
    joao->execute("INSERT INTO ERP.SESSAO VALUES ('joao', 10)");
    joao->execute("INSERT INTO ERP.SESSAO SELECT 'joao', 20 FROM DUAL");
    early->execute("INSERT INTO ERP.SESSAO VALUES ('maria', 100)");
    EXPECT_EQ(count(*owner), "1/1");
    EXPECT_EQ(count(*joao), "2/30");
    EXPECT_EQ(count(*early), "1/100");
    EXPECT_EQ(joao->execute("DELETE ERP.SESSAO").rowsAffected, 2);
    EXPECT_EQ(count(*owner), "1/1");
    EXPECT_EQ(count(*early), "1/100");
    // The copy is the session's, the rights are the shared table's.
    EXPECT_EQ(oraCodeOf([&] { early->execute("UPDATE ERP.SESSAO SET VALOR = 0"); }), "ORA-01031");
    EXPECT_EQ(oraCodeOf([&] { early->execute("INSERT INTO ERP.SESSAO VALUES (NULL, 1)"); }), "ORA-01400");
    // A new session starts empty; the rows go with the session that wrote them.
    early.reset();
    EXPECT_EQ(count(*server->logIn("MARIA")), "0/");
    owner->execute("DROP TABLE ERP.SESSAO");
    EXPECT_EQ(oraCodeOf([&] { count(*owner); }), "ORA-00942");
}

} // namespace
