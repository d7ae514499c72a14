// Sessions on a database file: log-in, users, roles and grants, session
// state per connection, server routines, typed results and atomic statements.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/routines.h"
#include "platform/sql/sqliteconnection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

#include <sqlite3.h>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "dbawork.h"
#include "serverdatabase.h"
#include "sqlerrors.h"

using namespace korva::sql;
using korva::test::errorText;
using korva::test::oraCodeOf;

namespace {

// Builds the routines that the DatabaseFile tests and one in-memory test call. The entries marked
// true return a Number and are called inside a SELECT; those marked false are called as statements
// of a BEGIN ... END block. Per-session data goes through c.session and never into the registry,
// because one registry is shared by several connections at once.
std::shared_ptr<RoutineRegistry> companyRoutines()
{
    auto registry = std::make_shared<RoutineRegistry>();
    // Reads what SET_EMPRESA stored in the same session, or 0 when nothing has been stored yet.
    registry->add({"ERP.PKG.GET_EMPRESA", true, Type::Number, 0, 0,
                   [](RoutineContext &c, const std::vector<Value> &) { return c.session.variables.value("EMPRESA", 0).toInt(); }});
    registry->add({"ERP.PKG.SET_EMPRESA", false, Type::Unknown, 1, 1, [](RoutineContext &c, const std::vector<Value> &a) {
                       // Cast to int before storing, so a bind of 7.0 is kept as the whole number
                       // 7 and reads back as "7".
                       c.session.variables.insert("EMPRESA", int(a[0].toInteger()));
                       return Value();
                   }});
    registry->add({"ERP.DIAS_ATE", true, Type::Number, 1, 1, [](RoutineContext &, const std::vector<Value> &a) {
                       // Dates reach routines as dates, not as day counts.
                       if (!a[0].isDate())
                           throw SqlError(20001, "expected a date");
                       // The result is the day of the month: 2026-12-07 14:00 gives 7.
                       return Value(std::int64_t(a[0].toDateTime().date().day()));
                   }});
    // Queries through the caller's own connection while the caller's SELECT is being run. It names
    // a table the caller may have no right to read, which is how the tests tell the routine's
    // rights from the session's.
    registry->add({"ERP.CONTA_PEDIDOS", true, Type::Number, 0, 0, [](RoutineContext &c, const std::vector<Value> &) {
                       auto cursor = c.connection.query("SELECT COUNT(*) FROM ERP.PEDIDO");
                       cursor->next();
                       return cursor->value(0);
                   }});
    // The return type is spelled out because the body only throws: deduced, it would be void and
    // not a Value.
    registry->add({"ERP.FALHA", false, Type::Unknown, 0, 0, [](RoutineContext &, const std::vector<Value> &) -> Value {
                       // The number becomes the code in the error text, so 20002 reaches the
                       // caller as "ORA-20002: " followed by this message.
                       throw SqlError(20002, "CTB_ONLINE: lançamento sem conta");
                   }});
    return registry;
}

// GoogleTest makes a new fixture object for each test, so a test is free to add users, grants and
// rows without disturbing the next. The session that fills the file is closed when SetUp ends;
// tests open their own through logIn.
class DatabaseFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fatal on purpose: without the folder, each later step would fail for a reason that hides
        // this one.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("erp.db");
        auto owner = Connection::create(path, "system", {registry});
        // Order matters: the table, users and roles must exist before the grants that name them.
        // The quoted passwords keep their capitals, which the log-in tests rely on. joao gets
        // EXECUTE on CONTA_PEDIDOS directly, not through ERP_USER, so he can call it while that
        // role is still off.
        for (const char *statement :
             {"CREATE TABLE ERP.PEDIDO (NUMERO NUMBER(8) PRIMARY KEY, EMPRESA NUMBER(4), EMISSAO DATE)",
              "INSERT INTO ERP.PEDIDO VALUES (1, 1, TO_DATE('2026-12-01', 'YYYY-MM-DD'))",
              "CREATE USER joao IDENTIFIED BY \"Segredo#1\"", "CREATE USER maria IDENTIFIED BY m4r1a",
              "CREATE ROLE ERP_USER IDENTIFIED BY \"Papel#2026\"", "CREATE ROLE CONSULTA",
              "GRANT ERP_USER TO joao", "GRANT CONSULTA TO maria", "GRANT SELECT, INSERT ON ERP.PEDIDO TO ERP_USER",
              "GRANT SELECT ON ERP.PEDIDO TO CONSULTA", "GRANT EXECUTE ON ERP.PKG TO ERP_USER",
              "GRANT EXECUTE ON ERP.CONTA_PEDIDOS TO joao"})
            owner->execute(statement);
    }

    // Opens a new session on the fixture's file with the shared registry. Sessions opened this way
    // can be alive together, as several tests need.
    std::unique_ptr<Connection> logIn(const QString &user, const QString &password)
    {
        return Connection::open(path, user, password, {registry});
    }

    // Deletes the folder and the database when the fixture is destroyed, which is after the test
    // body's local connections have closed.
    QTemporaryDir dir;
    QString path;
    // Filled as the fixture is constructed, so it is ready when SetUp passes it to
    // Connection::create.
    std::shared_ptr<RoutineRegistry> registry = companyRoutines();
};

TEST_F(DatabaseFile, UsersLogInWithTheirPasswordOnly)
{
    // The password differs from the right one only in the case of its first letter. A wrong
    // password and an unknown user give the same code, so the answer doesn't tell which of the two
    // was wrong.
    EXPECT_EQ(oraCodeOf([&] { logIn("joao", "segredo#1"); }), "ORA-01017");
    EXPECT_EQ(oraCodeOf([&] { logIn("ninguem", "x"); }), "ORA-01017");
    // Opening a missing file is an error of its own, and not a log-in failure.
    EXPECT_EQ(oraCodeOf([&] { Connection::open(dir.filePath("outro.db"), "joao", "Segredo#1"); }), "ORA-01034");
    // User names ignore case, unlike passwords: the account was created as joao and the session
    // reports JOAO.
    auto joao = logIn("JOAO", "Segredo#1");
    EXPECT_EQ(joao->session().user, "JOAO");
    auto owner = logIn("", "");
    EXPECT_EQ(owner->session().user, "SYSTEM");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, where a password kept as plain text would show up whatever table
    // held it. Both users' passwords and the role's are looked for.
    const QByteArray content = file.readAll();
    for (const char *secret : {"Segredo#1", "m4r1a", "Papel#2026"})
        EXPECT_FALSE(content.contains(secret)) << secret << " is stored in the clear";
}

TEST_F(DatabaseFile, RolesOpenTheSchemasTheyAreGranted)
{
    auto joao = logIn("joao", "Segredo#1");
    // A role with a password is off until SET ROLE enables it.
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM ERP.PEDIDO"); }), "ORA-00942");
    // A routine reads with its owner's rights.
    auto count = joao->query("SELECT ERP.CONTA_PEDIDOS FROM DUAL");
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->value(0).toInteger(), 1);
    // Asked again after the routine has run: the rights it read the table with must not stay
    // behind in the session.
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM ERP.PEDIDO"); }), "ORA-00942");
    // Three refusals with three codes: a wrong password (the case differs), a role that exists but
    // was not granted to joao, and a role that does not exist.
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE ERP_USER IDENTIFIED BY papel#2026"); }), "ORA-01979");
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE CONSULTA"); }), "ORA-01924");
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE NENHUM"); }), "ORA-01919");
    joao->execute("SET ROLE ERP_USER IDENTIFIED BY \"Papel#2026\"");
    EXPECT_TRUE(joao->query("SELECT * FROM ERP.PEDIDO")->next());
    // Uses the INSERT right that ERP_USER carries; the statement reports the one row it wrote.
    EXPECT_EQ(joao->execute("INSERT INTO ERP.PEDIDO VALUES (2, 1, SYSDATE)").rowsAffected, 1);
    // The code changes with what the user can see. Before the role was on, the table was reported
    // as missing (ORA-00942); now that joao can read it, the lacking right is named instead
    // (ORA-01031).
    EXPECT_EQ(oraCodeOf([&] { joao->execute("DELETE ERP.PEDIDO"); }), "ORA-01031");
    // The grant was made on ERP.PKG as a whole and covers the routine inside it.
    joao->execute("BEGIN ERP.PKG.SET_EMPRESA(3); END;");

    // A role without a password is enabled at log-in; it grants reading only.
    auto maria = logIn("maria", "m4r1a");
    EXPECT_TRUE(maria->query("SELECT * FROM ERP.PEDIDO")->next());
    EXPECT_EQ(oraCodeOf([&] { maria->execute("INSERT INTO ERP.PEDIDO VALUES (3, 1, SYSDATE)"); }), "ORA-01031");
    // The same lack of EXECUTE shows up differently by place: a block fails with ORA-06550, while
    // a routine named in a SELECT is an unknown identifier, ORA-00904.
    EXPECT_EQ(oraCodeOf([&] { maria->execute("BEGIN ERP.PKG.SET_EMPRESA(3); END;"); }), "ORA-06550");
    EXPECT_EQ(oraCodeOf([&] { maria->query("SELECT ERP.PKG.GET_EMPRESA FROM DUAL"); }), "ORA-00904");
    EXPECT_EQ(oraCodeOf([&] { maria->execute("CREATE USER pedro IDENTIFIED BY x"); }), "ORA-01031");
}

TEST_F(DatabaseFile, ADbaManagesTheErpsAccounts)
{
    auto owner = logIn("", "");
    // The shared sequence checks rights through new sessions, so it is handed a way to log in
    // along with the DBA's own session. It needs SEC_ANA and SEC_PAPEL to be absent at the start,
    // which holds here since SetUp creates neither.
    korva::test::doDbaWork(*owner, [&](const QString &user, const QString &password) { return logIn(user, password); });
}

// The steps build on each other: joao first has the table through a role, then by a direct grant,
// then with the grant option. Each stage unlocks one thing more: reading, a view of his own, and
// passing that view on.
TEST_F(DatabaseFile, AViewRunsWithItsOwnersOwnPrivilegesNeverWithARolesOnes)
{
    auto owner = logIn("", "");
    owner->execute("CREATE USER pedro IDENTIFIED BY \"Pedro#1\"");
    auto pedro = logIn("pedro", "Pedro#1");
    // Takes the view's name with its schema, since pedro reads views that belong to JOAO.
    auto countThrough = [](Connection &c, const QString &view) {
        auto cursor = c.query("SELECT COUNT(*) FROM " + view);
        cursor->next();
        return cursor->value(0).toInteger();
    };

    // The role lets joao read the table, not hand it to others through a view of his.
    auto joao = logIn("joao", "Segredo#1");
    joao->execute("SET ROLE ERP_USER IDENTIFIED BY \"Papel#2026\"");
    // joao can read the table at this point, so the refusal is about rights; the same view over a
    // table that does not exist is reported as missing.
    EXPECT_EQ(errorText([&] { joao->execute("CREATE VIEW V_PEDIDO AS SELECT * FROM ERP.PEDIDO"); }), "ORA-01031: insufficient privileges");
    EXPECT_EQ(oraCodeOf([&] { joao->execute("CREATE VIEW V_PEDIDO AS SELECT * FROM ERP.NAO_EXISTE"); }), "ORA-00942");
    // Nor through a view a DBA makes in his schema.
    EXPECT_EQ(oraCodeOf([&] { owner->execute("CREATE VIEW JOAO.V_PEDIDO AS SELECT * FROM ERP.PEDIDO"); }), "ORA-01031");

    // A grant to joao himself counts; passing it on needs the grant option.
    owner->execute("GRANT SELECT ON ERP.PEDIDO TO joao");
    // Created without a schema name, the view lands in joao's own schema and is reached as
    // JOAO.V_PEDIDO.
    joao->execute("CREATE VIEW V_PEDIDO AS SELECT NUMERO FROM ERP.PEDIDO");
    EXPECT_EQ(countThrough(*joao, "JOAO.V_PEDIDO"), 1);
    EXPECT_EQ(errorText([&] { joao->execute("GRANT SELECT ON V_PEDIDO TO PUBLIC"); }), "ORA-01720: grant option does not exist for 'ERP.PEDIDO'");
    // A DBA's session is held to the same rule: what counts is whether the view's owner may pass
    // the table on, not who issues the grant.
    EXPECT_EQ(errorText([&] { owner->execute("GRANT SELECT ON JOAO.V_PEDIDO TO pedro"); }), "ORA-01720: grant option does not exist for 'ERP.PEDIDO'");
    // Confirms that the two refused grants left nothing behind: pedro still doesn't see the view.
    EXPECT_EQ(oraCodeOf([&] { countThrough(*pedro, "JOAO.V_PEDIDO"); }), "ORA-00942");
    // The grant option is for users; a role is refused it.
    EXPECT_EQ(oraCodeOf([&] { owner->execute("GRANT SELECT ON ERP.PEDIDO TO ERP_USER WITH GRANT OPTION"); }), "ORA-01926");

    // Granting again adds the option to the right joao already holds. The view isn't recreated and
    // his session isn't reopened, yet his next GRANT goes through.
    owner->execute("GRANT SELECT ON ERP.PEDIDO TO joao WITH GRANT OPTION");
    joao->execute("GRANT SELECT ON V_PEDIDO TO PUBLIC");
    EXPECT_EQ(countThrough(*pedro, "JOAO.V_PEDIDO"), 1);
    // What a view reads of its owner's own schema needs no grant at all.
    joao->execute("CREATE VIEW V_DOIS AS SELECT NUMERO * 2 N FROM V_PEDIDO");
    joao->execute("GRANT SELECT ON V_DOIS TO pedro");
    // This view reads V_PEDIDO, which reads ERP.PEDIDO, so pedro's query passes through two levels
    // of joao's rights. The count of 1 is the single row SetUp inserted.
    EXPECT_EQ(countThrough(*pedro, "JOAO.V_DOIS"), 1);
}

TEST_F(DatabaseFile, StatementTextNeverRunsAsSeveralStatements)
{
    auto joao = logIn("joao", "Segredo#1");
    // Inside a quoted identifier, "" stands for one quote character. The first text puts the long
    // identifier where the column's type belongs, the second where its name belongs; in both, the
    // semicolons are part of the identifier.
    const char *smuggled[] = {
        "CREATE TABLE JOAO.T (A \"INTEGER); UPDATE \"\"KORVA$USERS\"\" SET dba = 1; --\")",
        "CREATE TABLE JOAO.T (\"A\"\" INTEGER); UPDATE \"\"KORVA$USERS\"\" SET dba = 1; --\" NUMBER)",
    };
    for (const char *statement : smuggled) {
        SCOPED_TRACE(statement);
        // Either outcome is accepted here, an error or a table with an odd name. What counts is
        // the state checked afterwards.
        try {
            joao->execute(statement);
        } catch (const SqlError &) {
        }
        // Still an ordinary user: no DBA right, no other schema.
        EXPECT_EQ(oraCodeOf([&] { joao->execute("CREATE USER pedro IDENTIFIED BY x"); }), "ORA-01031");
        // Logs in anew, since a changed user record might take effect only in a session opened
        // after the change.
        EXPECT_EQ(oraCodeOf([&] { logIn("joao", "Segredo#1")->query("SELECT * FROM ERP.PEDIDO"); }), "ORA-00942");
    }
}

TEST_F(DatabaseFile, EachConnectionKeepsItsOwnSessionState)
{
    auto first = logIn("", "");
    auto second = logIn("", "");
    // The values are bound as doubles, so this also passes through the routine's conversion to
    // int.
    first->execute("BEGIN ERP.PKG.SET_EMPRESA(:empresa); END;", {{"empresa", 7.0}});
    second->execute("BEGIN ERP.PKG.SET_EMPRESA(:empresa); END;", {{"empresa", 9.0}});
    // Sent to the first session alone; the second must go on showing dates in the default format.
    first->execute("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'");
    // Joining a date to a text turns it into text by the session's date format, so one row shows
    // both kinds of session state: the routine's variable and the format.
    auto read = [](Connection &c) {
        auto cursor = c.query("SELECT ERP.PKG.GET_EMPRESA E, 'em ' || EMISSAO D FROM ERP.PEDIDO");
        cursor->next();
        return cursor->value(0).toText() + " " + cursor->value(1).toText();
    };
    EXPECT_EQ(read(*first), "7 em 01/12/2026");
    EXPECT_EQ(read(*second), "9 em 01-DEC-26");
    // What one session writes, the other reads.
    first->execute("INSERT INTO ERP.PEDIDO VALUES (5, 2, SYSDATE)");
    // The first session never issued a COMMIT, so the new row must be visible at once: the one
    // from SetUp plus this one make 2.
    auto cursor = second->query("SELECT COUNT(*) FROM ERP.PEDIDO");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInteger(), 2);
}

// The block's INSERT is valid by itself and comes before the failing call, so there is a change to
// take back when ERP.FALHA throws.
TEST_F(DatabaseFile, AFailingBlockUndoesEverythingAndTheSessionGoesOn)
{
    auto owner = logIn("", "");
    try {
        owner->execute("BEGIN INSERT INTO ERP.PEDIDO VALUES (10, 1, SYSDATE); ERP.FALHA; END;");
        FAIL() << "the block should fail";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.text(), "ORA-20002: CTB_ONLINE: lançamento sem conta");
    }
    // Asks the same session, which would still see its own row if the block had not been undone.
    auto cursor = owner->query("SELECT COUNT(*) FROM ERP.PEDIDO WHERE NUMERO = 10");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInteger(), 0);
    // The same key is accepted now, which shows both that number 10 is free again and that the
    // session can write after the failure.
    EXPECT_EQ(owner->execute("INSERT INTO ERP.PEDIDO VALUES (10, 1, SYSDATE)").rowsAffected, 1);
}

// The users JOAO and MARIA and the owner of the schema ERP, on a database
// file or on a database of the test run's server.
class SessionTables : public testing::TestWithParam<bool>
{
protected:
    // The parameter picks the database: false for a file, true for the server. In the file case
    // server stays empty, and owner and logIn choose their branch by that.
    void SetUp() override
    {
        if (!GetParam()) {
            ASSERT_TRUE(dir.isValid());
            auto owner = Connection::create(dir.filePath("erp.db"), "system");
            owner->execute("CREATE USER joao IDENTIFIED BY \"Segredo#1\"");
            owner->execute("CREATE USER maria IDENTIFIED BY m4r1a");
            return;
        }
        // A database of each test's own: ctest runs them at once.
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name contains a slash, replaced here for the database's name:
        // HoldEachSessionsOwnRows/PostgreSQL becomes tables_HoldEachSessionsOwnRows_PostgreSQL.
        server = korva::test::ServerDatabase::create(QStringLiteral("tables_") + QString(test).replace(u'/', u'_'));
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        // ERP is an account here, because owner logs in under that name on the server. On a file
        // the owner's session creates objects in the ERP schema without one.
        for (const char *user : {"ERP", "JOAO", "MARIA"})
            server->makeUser(QString::fromLatin1(user));
    }

    std::unique_ptr<Connection> owner()
    {
        return server ? server->logIn("ERP") : Connection::open(dir.filePath("erp.db"), "", "");
    }

    // Expects the user name in capitals: the file branch compares it with "JOAO" to choose the
    // password and takes maria's for other names.
    std::unique_ptr<Connection> logIn(const QString &user)
    {
        if (server)
            return server->logIn(user);
        return Connection::open(dir.filePath("erp.db"), user, user == "JOAO" ? "Segredo#1" : "m4r1a");
    }

    QTemporaryDir dir;
    std::optional<korva::test::ServerDatabase> server;
};

TEST_P(SessionTables, HoldEachSessionsOwnRows)
{
    // MARIA's session must be able to use a table that another session creates later, so it has to
    // come before the CREATE.
    auto early = logIn("MARIA"); // opened before the table exists
    auto erp = owner();
    erp->execute("CREATE GLOBAL TEMPORARY TABLE ERP.SESSAO (NOME VARCHAR2(20) NOT NULL, VALOR NUMBER) ON COMMIT PRESERVE ROWS");
    erp->execute("CREATE INDEX ERP.SESSAO_NOME ON ERP.SESSAO (NOME)");
    erp->execute("GRANT SELECT, INSERT, DELETE ON ERP.SESSAO TO PUBLIC");
    auto joao = logIn("JOAO");
    // Gives the number of rows and the sum in one text, such as "2/30" for joao's 10 and 20. With
    // no rows the sum is NULL and adds nothing, which leaves "0/".
    auto count = [](Connection &c) {
        auto cursor = c.query("SELECT COUNT(*) || '/' || SUM(VALOR) FROM ERP.SESSAO");
        cursor->next();
        return cursor->value(0).toText();
    };
    erp->execute("INSERT INTO ERP.SESSAO VALUES ('dono', 1)");
    joao->execute("INSERT INTO ERP.SESSAO VALUES ('joao', 10)");
    // INSERT ... SELECT has to reach the session's own rows just as INSERT ... VALUES does.
    joao->execute("INSERT INTO ERP.SESSAO SELECT 'joao', 20 FROM DUAL");
    early->execute("INSERT INTO ERP.SESSAO VALUES ('maria', 100)");
    EXPECT_EQ(count(*erp), "1/1");
    EXPECT_EQ(count(*joao), "2/30");
    EXPECT_EQ(count(*early), "1/100");
    // Removes joao's two rows; the counts after it show that the other two sessions' rows were not
    // touched.
    EXPECT_EQ(joao->execute("DELETE ERP.SESSAO").rowsAffected, 2);
    EXPECT_EQ(count(*erp), "1/1");
    EXPECT_EQ(count(*early), "1/100");
    // The rows are the session's, the rights the shared table's.
    EXPECT_EQ(oraCodeOf([&] { early->execute("UPDATE ERP.SESSAO SET VALOR = 0"); }), "ORA-01031");
    // The NOT NULL from the CREATE applies to the rows of a session opened before the table
    // existed, too.
    EXPECT_EQ(oraCodeOf([&] { early->execute("INSERT INTO ERP.SESSAO VALUES (NULL, 1)"); }), "ORA-01400");
    // A new session starts empty; the rows go with the session that wrote them.
    early.reset();
    EXPECT_EQ(count(*logIn("MARIA")), "0/");
    // With autocommit, rows gone at each commit would never be read.
    EXPECT_EQ(oraCodeOf([&] { erp->execute("CREATE GLOBAL TEMPORARY TABLE ERP.OUTRA (N NUMBER) ON COMMIT DELETE ROWS"); }), "ORA-00600");
    // Dropped while joao's session is still open and the owner's own row is still in it.
    erp->execute("DROP TABLE ERP.SESSAO");
    EXPECT_EQ(oraCodeOf([&] { count(*erp); }), "ORA-00942");
}

TEST_P(SessionTables, KeepBlobsByteForByte)
{
    auto erp = owner();
    erp->execute("CREATE TABLE ERP.LOGO (ID NUMBER, IMAGEM BLOB)");
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end. The first and last bytes aren't valid UTF-8, so a trip through text would change them.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\xff", 10);
    erp->execute("INSERT INTO ERP.LOGO VALUES (1, :IMAGEM)", {{"IMAGEM", Value(png)}});
    auto cursor = erp->query("SELECT IMAGEM FROM ERP.LOGO");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toBlob(), png);
}

// Bool() runs each SessionTables test once with false and once with true. The names given here
// become part of the test's name, and through SetUp part of the server database's name.
INSTANTIATE_TEST_SUITE_P(OnBoth, SessionTables, testing::Bool(),
                         [](const auto &info) { return info.param ? "PostgreSQL" : "File"; });

TEST(DatabaseFiles, AFileThatCannotServeSaysWhatIsWrongWithWhichFile)
{
    QTemporaryDir dir;
    const QString folder = QDir::toNativeSeparators(dir.path());
    // Both helpers return the full error text, so these tests compare the wording as well as the
    // code.
    auto openError = [](const QString &path) { return errorText([&] { Connection::open(path, "", ""); }); };
    auto createError = [](const QString &path) { return errorText([&] { Connection::create(path, "SYSTEM"); }); };

    const QString missingFolder = dir.filePath("nao/existe/erp.db");
    // Opening and creating fail for the same missing folder, under different codes: ORA-01034 and
    // ORA-01119. A single arg call fills both places marked %1.
    EXPECT_EQ(openError(missingFolder), QStringLiteral("ORA-01034: ORACLE not available: folder '%1/nao/existe' of database file '%1/nao/existe/erp.db' does not exist")
                                            .arg(folder).toStdString());
    EXPECT_EQ(createError(missingFolder), QStringLiteral("ORA-01119: error in creating database file '%1/nao/existe/erp.db': folder '%1/nao/existe' does not exist")
                                              .arg(folder).toStdString());
    EXPECT_EQ(openError(dir.filePath("erp.db")), QStringLiteral("ORA-01034: ORACLE not available: database file '%1/erp.db' does not exist").arg(folder).toStdString());
    EXPECT_EQ(openError(dir.path()), QStringLiteral("ORA-01034: ORACLE not available: '%1' is a folder, not a database file").arg(folder).toStdString());
    EXPECT_EQ(createError(dir.path()), QStringLiteral("ORA-01119: error in creating database file '%1': it is a folder").arg(folder).toStdString());

    QFile text(dir.filePath("notas.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Repeated so that the file is far longer than the 100-byte header of an SQLite database; it
    // is turned down for its content, not for being short.
    text.write(QByteArray("não é um banco de dados, apenas um texto qualquer\n").repeated(100));
    text.close();
    EXPECT_EQ(openError(text.fileName()), QStringLiteral("ORA-01034: ORACLE not available: '%1/notas.txt' is not a database file").arg(folder).toStdString());
    // Creating refuses a file that exists before its content matters; opening the same file
    // complains about the content.
    EXPECT_EQ(createError(text.fileName()), QStringLiteral("ORA-01119: error in creating database file '%1/notas.txt': the file already exists").arg(folder).toStdString());

    // SQLite accepts a file of zero bytes as an empty database, so this case needs a message of
    // its own.
    QFile empty(dir.filePath("vazio.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(openError(empty.fileName()), QStringLiteral("ORA-01034: ORACLE not available: '%1/vazio.db' is not a Korva database").arg(folder).toStdString());
}

TEST(DatabaseFiles, AReadOnlyFileSaysSo)
{
    QTemporaryDir dir;
    const QString folder = QDir::toNativeSeparators(dir.path());
    const QString readOnly = dir.filePath("somente-leitura.db");
    // The returned connection is dropped at once, so the file is complete and closed before its
    // permissions change.
    Connection::create(readOnly, "SYSTEM");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    QFile probe(readOnly);
    // An account such as root can write despite the permissions, and then the case can't be
    // produced; the test is skipped rather than failed.
    if (probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "running with rights that write to read-only files";
    EXPECT_EQ(errorText([&] { Connection::open(readOnly, "", ""); }),
              QStringLiteral("ORA-01034: ORACLE not available: database file '%1/somente-leitura.db' is read-only").arg(folder).toStdString());
}

#if defined(Q_OS_UNIX)
TEST(DatabaseFiles, ANewFileAndItsLogAreTheirOwnersAloneFromTheFirstByte)
{
    QTemporaryDir dir;
    // With no mask, the permissions found below come from the code that creates the files, not
    // from the settings of whoever runs the tests. The old mask is put back at the end.
    const mode_t previous = ::umask(0); // what SQLite would create readable by all
    const QString path = dir.filePath("erp.db");
    {
        auto owner = Connection::create(path, "SYSTEM");
        owner->execute("CREATE TABLE SEGREDO (TEXTO VARCHAR2(20))");
        owner->execute("INSERT INTO SEGREDO VALUES ('confidencial')");
        // A second connection reads while the first is open. The log and shared-memory files exist
        // while the database is in use, so the checks must stay inside this block.
        auto reader = Connection::open(path, "", "");
        EXPECT_TRUE(reader->query("SELECT * FROM SEGREDO")->next());
        for (const char *suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            ASSERT_TRUE(QFile::exists(path + suffix));
            const auto permissions = QFile::permissions(path + suffix);
            EXPECT_TRUE(permissions & QFileDevice::ReadOwner && permissions & QFileDevice::WriteOwner);
            EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
        }
    }
    ::umask(previous);
}

TEST(DatabaseFiles, TheOwnerLogsInWithoutAPasswordOnlyToAFileThatIsTheirsAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.db");
    Connection::create(path, "SYSTEM")->execute("CREATE USER JOAO IDENTIFIED BY \"Segredo#1\"");
    // Read access for others is enough to end the owner's log-in without a password, even though
    // nobody else can write to the file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Compares the 52 characters up to and including "denied: ", leaving the explanation after
    // them free to change.
    EXPECT_EQ(errorText([&] { Connection::open(path, "", ""); }).substr(0, 52), "ORA-01017: invalid username/password; logon denied: ");
    EXPECT_EQ(oraCodeOf([&] { Connection::open(path, "SYSTEM", ""); }), "ORA-01017");
    // A user who gives a password isn't affected by the file's permissions.
    EXPECT_EQ(Connection::open(path, "joao", "Segredo#1")->session().user, "JOAO");
    // With the file private again the same log-in succeeds, so the permissions alone made the
    // difference.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Connection::open(path, "", "")->session().user, "SYSTEM");
}

// A member of the file's group is refused the owner's log-in; a name SQLite
// would read as a URI must not reach the same file past the check.
TEST(DatabaseFiles, ANameBeginningFileIsNeverAURI)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("shared"));
    const QString shared = dir.filePath("shared/s.db");
    Connection::create(shared, "SYSTEM");
    QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // The decoy: an empty file of the group member's own, named as the URI is written.
    ASSERT_TRUE(QDir(dir.path()).mkpath("file:shared"));
    // Read as a path, file:shared/s.db is this file, in a folder really called "file:shared"; read
    // as a URI, it is shared/s.db. A check on one and an open of the other would disagree.
    QFile decoy(dir.filePath("file:shared/s.db"));
    // Private to its owner, so it would pass a permission check made on the name as a path.
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    decoy.close();
    const QString previous = QDir::currentPath();
    // The names below are relative, so both readings resolve only from inside this folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(errorText([] { Connection::open("file:shared/s.db", "", ""); }),
              "ORA-01034: ORACLE not available: 'file:shared/s.db' is a URI; name the database file by its path");
    // The prefix is recognised in capitals as well.
    EXPECT_EQ(errorText([] { Connection::open("FILE:shared/s.db", "", ""); }).substr(0, 9), "ORA-01034");
    // A database that would live in memory and keep nothing is never made.
    EXPECT_EQ(errorText([] { Connection::create("file:m.db?mode=memory", "SYSTEM"); }),
              "ORA-01119: error in creating database file 'file:m.db?mode=memory': 'file:m.db?mode=memory' is a URI; name the database file by its path");
    // Must come before the working folder is restored, since the name is relative to it.
    EXPECT_FALSE(QFile::exists("file:m.db?mode=memory"));
    QDir::setCurrent(previous);
    // By its plain path, the shared file is refused the owner's log-in because its group can read
    // it.
    EXPECT_EQ(oraCodeOf([&] { Connection::open(shared, "", ""); }), "ORA-01017");
}
#endif

// A libpq connection string given where a server's URI belongs names no
// file: made, it would be an empty database taking the statements meant for the server.
TEST(DatabaseFiles, AConnectionStringIsNoFileName)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The folder is empty, so a file made by mistake under that name would land here and be found
    // at the end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString name = QStringLiteral("host=localhost dbname=erp password=segredo-xyz");
    const std::string opened = errorText([&] { Connection::open(name, "SYSTEM", ""); });
    const std::string created = errorText([&] { Connection::create(name, "SYSTEM"); });
    // Restored before the checks, so a failing one can't leave later tests in a folder about to be
    // deleted.
    QDir::setCurrent(previous);
    EXPECT_EQ(opened.substr(0, 9), "ORA-01034");
    EXPECT_EQ(created.substr(0, 9), "ORA-01119");
    for (const std::string &text : {opened, created}) {
        EXPECT_NE(text.find("postgresql://"), std::string::npos) << text;
        EXPECT_EQ(text.find("segredo-xyz"), std::string::npos) << text;
    }
    // Hidden entries are listed too, so a file whose name begins with a dot would also be noticed.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST(Connection, ResultsAreTypedAsOracleTypesThem)
{
    auto c = Connection::create(":memory:", "SYSTEM", {companyRoutines()});
    c->execute("CREATE TABLE LOTE (ID NUMBER, IMPRESSA DATE, PRODUCAO DATE, VALIDADE DATE, CAIXA VARCHAR2(20))");
    c->execute("INSERT INTO LOTE VALUES (1, NULL, TO_DATE('2026-12-07 14:00', 'YYYY-MM-DD HH24:MI'), SYSDATE + 30, '0001')");
    // Each column reaches its type by a different road: a window function, NVL over a NULL and a
    // date, TRUNC, a routine, arithmetic, concatenation and a bind.
    auto cursor = c->query("SELECT MIN(L.VALIDADE) OVER() MENOR, NVL(L.IMPRESSA, L.PRODUCAO) DIA, TRUNC(L.PRODUCAO) T,"
                           " ERP.DIAS_ATE(L.PRODUCAO) D, L.ID + 0.5 N, L.CAIXA || L.ID C, :B BIND FROM LOTE L",
                           {{"B", Value::date(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))}});
    const std::vector<Type> expected = {Type::Date, Type::Date, Type::Date, Type::Number, Type::Number, Type::Text, Type::Date};
    // Fatal, because the loop below indexes columns() by the expected count.
    ASSERT_EQ(cursor->columns().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cursor->columns()[i].type, expected[i]) << cursor->columns()[i].name.toStdString();
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(1).toDateTime(), QDateTime(QDate(2026, 12, 7), QTime(14, 0)));
    EXPECT_EQ(cursor->value(2).toDateTime(), QDateTime(QDate(2026, 12, 7), QTime(0, 0)));
    // Also shows that a DATE column reaches a routine as a date: DIAS_ATE throws for other values.
    EXPECT_EQ(cursor->value(3).toInteger(), 7);
    EXPECT_EQ(cursor->value(4).toDouble(), 1.5);
    // The number is joined as text after '0001', whose leading zeros stay: '0001' and 1 give
    // "00011".
    EXPECT_EQ(cursor->value(5).toText(), "00011");
    EXPECT_EQ(cursor->value(6).toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

// SQLite looks a named or numbered parameter up in a list as it compiles the
// statement; anonymous ones, bound by position, keep a statement of thousands
// of binds linear. A repeated name is bound at each of its places.
TEST(Connection, BindsReachSQLiteByPositionInTheOrderOfTheText)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    const QString statement = "SELECT :B || '?1' || :A \"?2\", :B FROM DUAL WHERE :A IS NOT NULL";
    const Binds binds{{"A", Value("a")}, {"B", Value("b")}};
    const Translation translation = c->translate(statement, binds);
    // One entry for each place in the text, repeats included: :B, :A, :B in the select list, then
    // :A in the WHERE clause.
    EXPECT_EQ(translation.binds, (std::vector<QString>{"B", "A", "B", "A"}));
    // No numbered parameter is left; the text's own '?1' stays as it is.
    EXPECT_EQ(translation.sql.count(QRegularExpression("\\?\\d")), 1) << translation.sql.toStdString();
    auto cursor = c->query(statement, binds);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toText(), "b?1a");
    // The alias looks like a numbered parameter as well. It is missing from the translated SQL,
    // where only one such match is allowed, yet the result's column still carries it.
    EXPECT_EQ(cursor->columns()[0].name, "?2");
    EXPECT_EQ(cursor->value(1).toText(), "b");
}

TEST(Connection, OneStatementTextServesBindsOfEveryType)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    const QString statement = "SELECT NVL(:V, 'nulo') || '' R FROM DUAL";
    // The bind is called v and the statement says :V, so names match whatever their case. The
    // statement text stays the same from call to call while the value's type changes.
    auto value = [&](const Value &v) {
        auto cursor = c->query(statement, {{"v", v}});
        cursor->next();
        return cursor->value(0).toText();
    };
    EXPECT_EQ(value(Value("texto")), "texto");
    // A number turned into text drops the zero before the decimal point, so 0.5 gives ".5".
    EXPECT_EQ(value(Value(0.5)), ".5");
    EXPECT_EQ(value(Value()), "nulo");
    EXPECT_EQ(value(Value("")), "nulo");
}

TEST(Connection, TextsKeepEveryCharacterOnTheWayInAndOut)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    c->execute("CREATE TABLE T (TEXTO VARCHAR2(20))");
    // Begins with two U+FEFF characters, because a decoder that takes the first for a byte order
    // mark would drop it. The emoji lies outside the 16-bit range and needs a surrogate pair in a
    // QString.
    const QString marked = QString(QChar(0xFEFF)) + QChar(0xFEFF) + "ação 😀";
    c->execute("INSERT INTO T VALUES (:T)", {{"T", Value(marked)}});
    // The same text is bound in the WHERE clause, so the row is found only if the stored and the
    // bound form agree.
    auto cursor = c->query("SELECT TEXTO, TEXTO || '!' FROM T WHERE TEXTO = :T", {{"T", Value(marked)}});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toText(), marked);
    EXPECT_EQ(cursor->value(1).toText(), marked + "!");
}

TEST(Connection, UnsupportedConstructsAreNamedNotGuessed)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    for (const char *statement : {"SELECT ROWNUM FROM DUAL", "SELECT 1 FROM DUAL CONNECT BY LEVEL < 3",
                                  "SELECT 1 FROM DUAL D LEFT JOIN DUAL E ON 1 = 1",
                                  "SELECT ROW_NUMBER() OVER (ORDER BY 1 ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM DUAL"}) {
        try {
            // The error has to come from query itself; the cursor is never read.
            c->query(statement);
            ADD_FAILURE() << statement << " ran";
        } catch (const SqlError &error) {
            EXPECT_TRUE(error.text().startsWith("ORA-00600: internal error code, arguments: [unsupported construct: ")) << error.what();
        }
    }
    // The session stays usable after a failed statement.
    EXPECT_TRUE(c->query("SELECT 1 FROM DUAL")->next());
}

} // namespace

// What SQLite's plan for the statement does, step by step.
QStringList planOf(Connection &c, const QString &statement)
{
    // The plan is asked of SQLite directly, which needs the handle that only a SqliteConnection
    // has. For another kind of connection the reason is returned in place of a plan.
    auto *sqlite = dynamic_cast<SqliteConnection *>(&c);
    if (!sqlite)
        return {"not a file"};
    sqlite3_stmt *plan = nullptr;
    // The statement is translated first, so the plan is that of the SQL which SQLite is really
    // given. The bytes are kept in a variable because the prepare call reads them through a
    // pointer.
    const QByteArray text = "EXPLAIN QUERY PLAN " + c.translate(statement).sql.toUtf8();
    // On failure SQLite leaves plan null, so there is nothing to finalize. Its message is returned
    // as the only step and shows up in the failing expectation.
    if (sqlite3_prepare_v2(sqlite->handle(), text.constData(), -1, &plan, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(sqlite->handle()))};
    QStringList steps;
    // Column 3 of each EXPLAIN QUERY PLAN row holds the readable description of the step.
    while (sqlite3_step(plan) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    return steps;
}

// A month of boxes grouped and ordered would be sorted twice, each sort
// spilling to temporary files; ordered by its groups it is sorted once.
TEST(Connection, AGroupedQueryOrderedByItsGroupsIsSortedOnce)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    c->execute("CREATE TABLE CAIXA (PEDIDO NUMBER, LINHA VARCHAR2(4), PESO NUMBER)");
    // A scalar subquery among the groups, as the report statement has one.
    const QString statement = "SELECT T.PEDIDO, T.LINHA, T.MAIOR, SUM(T.PESO) FROM"
                              " (SELECT PEDIDO, LINHA, PESO, (SELECT MAX(LINHA) FROM CAIXA) MAIOR FROM CAIXA) T"
                              " GROUP BY T.PEDIDO, T.LINHA, T.MAIOR ORDER BY T.PEDIDO DESC, TO_NUMBER(T.LINHA)";
    // Steps that sort name a TEMP B-TREE. Joined, they must equal the one for GROUP BY; a second
    // sort for ORDER BY would add another entry after " | ".
    EXPECT_EQ(planOf(*c, statement).filter("TEMP B-TREE").join(" | ").toStdString(), "USE TEMP B-TREE FOR GROUP BY");
}

// A view read for a month, grouped and ordered, takes the month's condition
// into its own tables: it is not read whole.
TEST(Connection, AGroupedQueryOverAViewTakesItsConditionIntoTheView)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    c->execute("CREATE TABLE CAIXA (DIA DATE, PEDIDO NUMBER, PESO NUMBER)");
    c->execute("CREATE INDEX CAIXA_DIA ON CAIXA (DIA)");
    c->execute("CREATE VIEW V_CAIXA AS SELECT DIA, PEDIDO, PESO FROM CAIXA");
    // The same query is tried over a stored view and over an inline one of the same content.
    for (const char *source : {"V_CAIXA V", "(SELECT DIA, PEDIDO, PESO FROM CAIXA) V"}) {
        // :INI and :FIM get no values, as the statement is only explained and never run.
        const QString statement = QStringLiteral("SELECT V.PEDIDO, SUM(V.PESO) FROM %1 WHERE V.DIA BETWEEN :INI AND :FIM"
                                                 " GROUP BY V.PEDIDO ORDER BY V.PEDIDO")
                                      .arg(source);
        const QStringList plan = planOf(*c, statement);
        // The opening bracket matters: SQLite writes the condition after the index name, as in
        // CAIXA_DIA (DIA>? AND DIA<?). A scan of the whole index would name it without that part.
        EXPECT_FALSE(plan.filter("CAIXA_DIA (DIA").isEmpty()) << source << ": " << plan.join(" | ").toStdString();
    }
}
