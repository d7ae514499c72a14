// The ERP's routines, role and view against what the report module relies on.
#include "serverdatabase.h"
#include "temporarydatabase.h"

#include "database/erpdatabase.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"

#include <gtest/gtest.h>

#include <optional>

using namespace korva;
using sql::Value;

namespace {

// Missing rows and NULL get visible markers, so that a failed comparison tells them apart from
// each other and from ordinary text. Values are compared as text, which lets one helper serve
// numbers, dates and strings.
QString one(sql::Connection &c, const QString &statement, const sql::Binds &binds = {})
{
    auto cursor = c.query(statement, binds);
    if (!cursor->next())
        return QStringLiteral("<no row>");
    return cursor->value(0).isNull() ? QStringLiteral("<null>") : cursor->value(0).toText();
}

// Catches just SqlError; another exception leaves the helper and fails the test. A statement that
// succeeds against expectation yields "no error", which then appears in the failed comparison.
std::string errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const sql::SqlError &error) {
        return error.text().toStdString();
    }
    return "no error";
}

// Two pieces of session state are followed from their initial value to the changed one: the
// company, which is NULL until it is set, and the date format.
TEST(ErpRoutines, CompanyOfTheSessionAndNlsParameters)
{
    auto c = database::createErpFixture();
    EXPECT_EQ(one(*c, "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"), "<null>");
    c->execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 3.0}});
    EXPECT_EQ(one(*c, "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"), "3");
    // Joining a date to a string converts it with the session's date format, so the text reveals
    // which format is in force. The same expression after SET_NLS_PARAMETERS gives 15/12/2026.
    EXPECT_EQ(one(*c, "SELECT 'hoje ' || TO_DATE('2026-12-15', 'YYYY-MM-DD') FROM DUAL"), "hoje 15-DEC-26");
    c->execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(one(*c, "SELECT 'hoje ' || TO_DATE('2026-12-15', 'YYYY-MM-DD') FROM DUAL"), "hoje 15/12/2026");
}

TEST(ErpRoutines, CompanyPermissionFollowsTheUsersGrants)
{
    auto c = database::createErpFixture();
    // The fixture's session counts as SYSTEM, so this row is the grant that the routine finds.
    // Company 1 has no row, and NULL must give 0 instead of NULL.
    c->execute("INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('SYSTEM', 2)");
    EXPECT_EQ(one(*c, "SELECT korva.permissao_empresa(2) FROM DUAL"), "1");
    EXPECT_EQ(one(*c, "SELECT korva.permissao_empresa(1) FROM DUAL"), "0");
    EXPECT_EQ(one(*c, "SELECT korva.permissao_empresa(NULL) FROM DUAL"), "0");
}

// The error dialog's message for a raw error, on a file and on a server alike.
const struct {
    const char *raw;
    // Compared with what one() returns, so "<null>" here stands for a NULL message and not for
    // that text.
    const char *shown;
} errorMessageCases[] = {
    {"ORA-00001: unique constraint (KORVA_VEN.PK_PEDIDO) violated", "Registro duplicado: já existe um registro com esta chave."},
    {"ORA-20010: Pedido bloqueado pelo financeiro\nORA-06512: at \"KORVA_VEN.PKG_PEDIDO\", line 12", "Pedido bloqueado pelo financeiro"},
    {"Falha", "Falha"},
    {"", "<null>"},
};

// What a user sees of the ERP's schemas before and after enabling the role.
void expectTheRoleOpensTheSchemas(sql::Connection &ana)
{
    // Before the role is enabled the table is reported as not existing, not as forbidden. The
    // caller must therefore pass a session that has not enabled the role, on a database where
    // company 1 exists.
    EXPECT_EQ(errorOf([&] { ana.query("SELECT * FROM KORVA_FIS.EMPRESA"); }), "ORA-00942: table or view does not exist");
    // The password is case-sensitive, so this one fails merely by its small letters. The quotes in
    // the next attempt preserve the capitals.
    EXPECT_EQ(errorOf([&] { ana.execute("SET ROLE KORVA_USER IDENTIFIED BY papel#secreto1"); }),
              "ORA-01979: missing or invalid password for role 'KORVA_USER'");
    ana.execute("SET ROLE KORVA_USER IDENTIFIED BY \"Papel#Secreto1\"");
    EXPECT_EQ(one(ana, "SELECT RAZAO_SOCIAL NOME FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa", {{"empresa", 1.0}}),
              "Frigorífico Vale do Boi Ltda");
    EXPECT_EQ(one(ana, "SELECT COUNT(*) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO"), "0");
    ana.execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    ana.execute("INSERT INTO korva.korva_session VALUES ('*BDE*LANGUAGE', '1', 1)");
    // Both statements rely on rights that come with the role, and DELETE is written without FROM
    // as Oracle allows. Exactly one affected row shows that the session removes the row it has
    // just inserted.
    EXPECT_EQ(ana.execute("delete korva.korva_session where name like '*BDE*%'").rowsAffected, 1);
    // Only the start is compared, because a server appends its own words to the Oracle message.
    // The role lets the user read the company table but not delete from it.
    EXPECT_TRUE(errorOf([&] { ana.execute("DELETE KORVA_FIS.EMPRESA"); }).starts_with("ORA-01031: insufficient privileges"));
}

// Two sessions at once, each with the company it set, which statements read.
void expectOwnCompanies(sql::Connection &ana, sql::Connection &bruno)
{
    // Both companies are set before either is read, and ana is read again after bruno. A value
    // shared by the sessions would show 4 in the first read already. The sessions are left on
    // companies 1 and 4.
    ana.execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 1.0}});
    bruno.execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 4.0}});
    EXPECT_EQ(one(ana, "select KORVA.PKG_KORVA.GET_EMPRESA from dual"), "1");
    EXPECT_EQ(one(bruno, "select KORVA.PKG_KORVA.GET_EMPRESA from dual"), "4");
    EXPECT_EQ(one(ana, "select KORVA.PKG_KORVA.GET_EMPRESA from dual"), "1");
}

void expectErrorMessages(sql::Connection &c)
{
    // The bind is named "1" to match the placeholder :1. In the ORA-20010 case the code in front
    // and the call stack line after it are both dropped, leaving the message itself.
    for (const auto &t : errorMessageCases)
        EXPECT_EQ(one(c, "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", Value(t.raw)}}), t.shown) << t.raw;
}

TEST(ErpRoutines, ErrorMessagesInPortuguese)
{
    auto c = database::createErpFixture();
    expectErrorMessages(*c);
}

// Follows the inconsistencies through their stages: posting fails and writes no rows,
// grava_inconsistencia writes them to the table, and zera_inconsistencia together with the DELETE
// clears both places.
TEST(ErpRoutines, AccountingPostingLeavesInconsistenciesToRecordAndReset)
{
    auto c = database::createErpFixture();
    // The region, the order and the invoice 777 are the rows this posting is given to work on; the
    // invoice's date returns later as the date of the inconsistencies.
    c->execute("INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (1, 'Grande São Paulo')");
    c->execute("INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
               " SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO) VALUES (10, 1, 1, 1, 1, SYSDATE)");
    c->execute("INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (777, 1, 10, NULL, TO_DATE('2026-12-10', 'YYYY-MM-DD'))");
    const std::string error = errorOf([&] { c->execute("BEGIN KORVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA_NOTA(777); END;"); });
    EXPECT_NE(error.find("CTB_ONLINE"), std::string::npos) << error;
    // The failed posting leaves the table empty. What it found is kept outside the table until the
    // next call records it, which is why that call can still write two rows after the error.
    EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");

    c->execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    // Count, document and earliest date are joined into one string, so a single comparison covers
    // two rows for document 777 dated 10/12/2026.
    EXPECT_EQ(one(*c, "SELECT COUNT(*) || ' ' || MAX(DOCUMENTO) || ' ' || TO_CHAR(MIN(DATA), 'DD/MM/YYYY') "
                      "FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"),
              "2 777 10/12/2026");
    c->execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    // Recording again after the reset must add nothing, which shows that the pending list was
    // cleared along with the table.
    c->execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
    EXPECT_EQ(errorOf([&] { c->execute("BEGIN KORVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA_NOTA(1); END;"); }),
              "ORA-20901: Nota fiscal 1 não encontrada.");
}

TEST(ErpRoutines, TraceCodesPrintByTheCompanysMask)
{
    auto c = database::createErpFixture();
    c->execute("INSERT INTO KORVA_PCP.PARAMETROS_RASTREABILIDADE VALUES (1, '####-######-####')");
    const QString statement = "SELECT KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, :CODIGO) FROM DUAL";
    // Each # takes one character and other mask characters are copied. The mask has 4 + 6 + 4 = 14
    // places, so a code of 14 characters is filled in exactly, a shorter one such as 123 stays as
    // it is, and the extra XY is appended. Ø must count as one character although UTF-8 stores it
    // in two bytes. Company 2 has no mask yet.
    const struct {
        int company;
        const char *code;
        const char *printed;
    } cases[] = {
        {1, "1234051226ØØØØ", "1234-051226-ØØØØ"},
        {1, "123", "123"},
        {1, "1234051226ØØØØXY", "1234-051226-ØØØØXY"},
        {1, "-", "-"},
        {2, "1234051226ØØØØ", "1234051226ØØØØ"},
        {1, "", "<null>"},
    };
    for (const auto &t : cases)
        EXPECT_EQ(one(*c, statement, {{"EMPRESA", t.company}, {"CODIGO", Value(t.code)}}), t.printed) << t.code;

    // A statement reads each company's mask once; the next one reads it as it stands then.
    c->execute("UPDATE KORVA_PCP.PARAMETROS_RASTREABILIDADE SET MASCARA = '##.##' WHERE CODIGO_EMPRESA = 1");
    c->execute("INSERT INTO KORVA_PCP.PARAMETROS_RASTREABILIDADE VALUES (2, '#/#')");
    // One statement mixes three companies and asks for company 1 twice, so a mask remembered for
    // one company must not be applied to another. UNION ALL keeps the repeated row.
    auto rows = c->query("SELECT KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(E.N, '1234') FROM "
                         "(SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 3 FROM DUAL "
                         "UNION ALL SELECT 1 FROM DUAL) E");
    QStringList printed;
    while (rows->next())
        printed << rows->value(0).toText();
    // '##.##' turns 1234 into 12.34. '#/#' has two places, so 1/2 is followed by the remaining 34.
    // Company 3 has no mask and returns the code unchanged.
    EXPECT_EQ(printed, (QStringList{"12.34", "1/234", "1234", "12.34"}));
}

// Provides a database file with the ERP schema, two users who have yet to enable the role, and the
// one company that the role check looks up.
class ErpFile : public korva::test::TemporaryDatabase
{
protected:
    void SetUp() override
    {
        // The routines are registered before the base class sets up, so that they are in place
        // when fill() installs the schema.
        database::registerErpRoutines();
        TemporaryDatabase::SetUp();
    }
    void fill(sql::Connection &owner) override
    {
        database::installErpSchema(owner, "Papel#Secreto1");
        database::createErpUser(owner, "ANA_SOUZA", "Ana#2026");
        database::createErpUser(owner, "BRUNO_LIMA", "Bruno#2026");
        owner.execute("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Vale do Boi Ltda')");
    }
};

TEST_F(ErpFile, TheRoleOpensTheSchemasAndNeedsItsPassword)
{
    // The account was created as ANA_SOUZA, so this login in small letters also shows that user
    // names are accepted in either case.
    auto ana = sql::Connection::open(path, "ana_souza", "Ana#2026");
    expectTheRoleOpensTheSchemas(*ana);
    // A file says no more than Oracle; a server adds its own words.
    EXPECT_EQ(errorOf([&] { ana->execute("DELETE KORVA_FIS.EMPRESA"); }), "ORA-01031: insufficient privileges");
}

// The hand-over rows and the recorded inconsistencies are session state: the
// module's own statements, unchanged, reach only the rows of their session.
TEST_F(ErpFile, HandOverRowsAndInconsistenciesBelongToTheirSession)
{
    auto ana = sql::Connection::open(path, "ANA_SOUZA", "Ana#2026");
    auto bruno = sql::Connection::open(path, "BRUNO_LIMA", "Bruno#2026");
    for (auto *c : {ana.get(), bruno.get()})
        c->execute("SET ROLE KORVA_USER IDENTIFIED BY \"Papel#Secreto1\"");
    // Both sessions insert a row with the same name on purpose, so rows visible across sessions
    // would change the counts and values below.
    ana->execute("INSERT INTO korva.korva_session VALUES ('*BDE*LANGUAGE', '2', 1)");
    bruno->execute("INSERT INTO korva.korva_session VALUES ('*BDE*LANGUAGE', '3', 1)");
    bruno->execute("INSERT INTO korva.korva_session VALUES ('*BDE*USER NAME', 'bruno_lima', 2)");
    const QString handOver = "select * from korva.korva_session where name like '*BDE*%' order by n_value";
    // The result "1 2" means one row with the value 2, ana's own. After she deletes it, bruno
    // still has two rows, and MIN gives 3 because digits sort before letters.
    EXPECT_EQ(one(*ana, "SELECT COUNT(*) || ' ' || MAX(c_value) FROM (" + handOver + ")"), "1 2");
    EXPECT_EQ(ana->execute("delete korva.korva_session where name like '*BDE*%'").rowsAffected, 1);
    EXPECT_EQ(one(*bruno, "SELECT COUNT(*) || ' ' || MIN(c_value) FROM (" + handOver + ")"), "2 3");

    owner->execute("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES (1, 'do dono')");
    EXPECT_EQ(one(*ana, "SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
    // The module's DELETE has no condition, so the owner's row survives just because the statement
    // reaches no rows of another session.
    ana->execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(one(*owner, "SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "1");
}

TEST_F(ErpFile, EachSessionHasItsOwnCompany)
{
    auto ana = sql::Connection::open(path, "ANA_SOUZA", "Ana#2026");
    auto bruno = sql::Connection::open(path, "BRUNO_LIMA", "Bruno#2026");
    for (auto *c : {ana.get(), bruno.get()})
        c->execute("SET ROLE KORVA_USER IDENTIFIED BY \"Papel#Secreto1\"");
    // The role has to be enabled in both sessions first, as calling the company routines is part
    // of what it opens up.
    expectOwnCompanies(*ana, *bruno);
}

// The ERP's schemas, role and view made through the engine on a database of
// the test run's server, by a superuser, with the users SRV_ANA and SRV_BRUNO.
class ErpServer : public testing::Test
{
protected:
    void SetUp() override
    {
        // The database is named after the test, cut to 40 characters to stay within PostgreSQL's
        // limit of 63 bytes for a name. Tests of this fixture must therefore differ within their
        // first 40 characters.
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        server = korva::test::ServerDatabase::create(QStringLiteral("erp_") + test.left(40));
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        database::registerErpRoutines();
        // Accounts belong to the whole server: the ERP's are this test's alone while it runs.
        accounts = server->holdAccounts(7307);
        // Roles left by an interrupted run would collide with those created below, so they are
        // dropped first, but not before the hold on the accounts is in place.
        server->dropRoles({"KORVA_USER", "KORVA", "KORVA_FIN", "KORVA_FIS", "KORVA_MAT", "KORVA_PCP", "KORVA_PEC", "KORVA_RH",
                           "KORVA_VEN", "SRV_ANA", "SRV_BRUNO"});
        server->makeUser("ERP_DBA");
        server->administer()->run("ALTER ROLE \"ERP_DBA\" SUPERUSER");
        owner = server->logIn("ERP_DBA");
        database::installErpSchema(*owner, "Papel#Secreto1");
        database::createErpUser(*owner, "SRV_ANA", "Ana#2026");
        database::createErpUser(*owner, "SRV_BRUNO", "Bruno#2026");
    }

    // Logs in with the password given to createErpUser, whereas the owner comes from the server's
    // own logIn, for accounts made with makeUser.
    std::unique_ptr<sql::Connection> logIn(const char *user, const char *password)
    {
        return sql::Connection::open(server->uri(), user, password);
    }

    // Members are destroyed in reverse order, so the owner's connection closes first, then the
    // hold on the accounts ends, and the server object goes last. Keep this order when adding a
    // member.
    std::optional<korva::test::ServerDatabase> server;
    std::unique_ptr<sql::PgSession> accounts;
    std::unique_ptr<sql::Connection> owner;
};

// The server holds the grants the role opens, as a file does.
TEST_F(ErpServer, TheRoleOpensTheSchemasAndNeedsItsPassword)
{
    owner->execute("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Vale do Boi Ltda')");
    // The temporary connection lives until the end of the statement, long enough for the whole
    // check.
    expectTheRoleOpensTheSchemas(*logIn("srv_ana", "Ana#2026"));
}

// What the ERP's statements call runs on the server, each session with its own company.
TEST_F(ErpServer, RoutinesInStatementsRunOnTheServerWithEachSessionsCompany)
{
    owner->execute("INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('SRV_ANA', 1)");
    owner->execute("INSERT INTO KORVA_PCP.PARAMETROS_RASTREABILIDADE VALUES (1, '##.##')");
    auto ana = logIn("srv_ana", "Ana#2026");
    auto bruno = logIn("srv_bruno", "Bruno#2026");
    for (auto *c : {ana.get(), bruno.get()})
        c->execute("SET ROLE KORVA_USER IDENTIFIED BY \"Papel#Secreto1\"");

    expectOwnCompanies(*ana, *bruno);
    // A package's state outlives a rollback; the server's settings would not by themselves.
    {
        // The block ends without a commit, so leaving it rolls the transaction back. Company 9
        // must still be set afterwards.
        sql::Connection::Transaction rolledBack(*ana);
        ana->execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 9.0}});
    }
    EXPECT_EQ(one(*ana, "select KORVA.PKG_KORVA.GET_EMPRESA from dual"), "9");
    // Two answers are joined as text: 1 for the granted company 1 and 0 for company 4, hence "10".
    // Bruno has no grant and gets 0 for the same company 1.
    EXPECT_EQ(one(*ana, "SELECT KORVA.PERMISSAO_EMPRESA(1) || KORVA.PERMISSAO_EMPRESA(4) FROM DUAL"), "10");
    EXPECT_EQ(one(*bruno, "SELECT KORVA.PERMISSAO_EMPRESA(1) FROM DUAL"), "0");
    EXPECT_EQ(one(*ana, "SELECT KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, '1234') FROM DUAL",
                  {{"EMPRESA", 1.0}}),
              "12.34");
    EXPECT_EQ(one(*ana, "SELECT KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(2, '1234') FROM DUAL"), "1234");
    expectErrorMessages(*ana);
}

} // namespace
