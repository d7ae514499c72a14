// Users, roles and grants made through the engine on the test run's
// PostgreSQL server, which enforces them; the errors are the file's.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/pgconnection.h"
#include "platform/sql/sqltext.h"

#include "dbawork.h"
#include "serverdatabase.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "sqlerrors.h"

using namespace korva::sql;
using korva::test::errorText;
using korva::test::oraCodeOf;

namespace {

// Roles belong to the whole server: these names are this test's alone.
const char *const testRoles[] = {"SEC_JOAO",     "SEC_MARIA",   "SEC_ESQUEMA", "SEC_ERP_USER", "SEC_CONSULTA",
                                 "SEC_LEITURA",  "SEC_ANA",     "SEC_PAPEL",   "SEC_OUTRO",    "sec_intruso"};

// Two ways into one database: dba and the sessions from logIn go through the engine, while admin
// and serverAnswer ask the server directly. A test can so compare what the engine reports with
// what the server holds.
class ServerSecurity : public testing::Test
{
protected:
    // The order matters: the lock before the shared database and roles, the old roles dropped
    // before new ones are made, and the log's size taken before the DBA's first session.
    void SetUp() override
    {
        // Read here because the session that takes the lock needs the cluster's URI before there
        // is a test database.
        const QString cluster = qEnvironmentVariable("KORVA_TEST_POSTGRES");
        if (cluster.isEmpty())
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        // These tests share their roles and database: one at a time, whichever process runs them.
        oneAtATime = PgSession::connect(cluster, QStringLiteral("postgres"), QString());
        // Waits until the lock is free. The server drops the lock when the session ends, so a test
        // process that dies leaves nothing locked. Advisory locks count within one database, so it
        // is taken over the cluster's URI, the same for each process.
        oneAtATime->execute(QStringLiteral("SELECT pg_advisory_lock(7306)"));
        // Each test passes the same name, so this must come after the lock.
        database = korva::test::ServerDatabase::create(QStringLiteral("security"));
        admin = database->administer();
        // Roles outlive the database they were made for, so those of an earlier test go first. The
        // server refuses to drop a role that still owns objects or holds rights in some database.
        // The names are quoted because their case counts: sec_intruso is the one in lower case.
        for (const char *role : testRoles)
            admin->run(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quotedName(QString::fromLatin1(role))));
        dbaPassword = database->makeUser(QStringLiteral("SEC_DBA"));
        grantServerDba(*admin, QStringLiteral("SEC_DBA"));
        // Every statement the DBA's sessions send goes to the server's log, where a password must never be.
        admin->run(QStringLiteral("ALTER ROLE \"SEC_DBA\" SET log_statement = 'all'"));
        // What the log held before this test is not its concern. The size is taken before dba
        // opens, so the passwords in the statements below fall in the part that gets read; a file
        // that does not exist gives 0.
        logStart = QFile(serverLogPath()).size();
        // A role's settings are read at log-in, so log_statement had to be set before this.
        // Unquoted, sec_dba becomes SEC_DBA.
        dba = PgConnection::open(database->uri(), QStringLiteral("sec_dba"), dbaPassword);
        // The tests count on this start: one row in PEDIDO, SEC_JOAO a member of SEC_ERP_USER
        // only, that role with a password and SELECT and INSERT, and SEC_CONSULTA with neither
        // password nor rights.
        for (const char *statement :
             {"CREATE TABLE PEDIDO (NUMERO NUMBER(8) PRIMARY KEY, EMPRESA NUMBER(4))", "INSERT INTO PEDIDO VALUES (1, 1)",
              "CREATE USER sec_joao IDENTIFIED BY \"Segredo#1\"", "CREATE ROLE sec_erp_user IDENTIFIED BY \"Papel#2026\"",
              "CREATE ROLE sec_consulta", "GRANT sec_erp_user TO sec_joao", "GRANT SELECT, INSERT ON PEDIDO TO sec_erp_user"})
            dba->execute(QString::fromLatin1(statement));
    }

    // The private cluster of a test run logs to server.log beside its socket.
    QString serverLogPath() const { return QUrlQuery(QUrl(database->uri())).queryItemValue("host") + "/server.log"; }

    // Each call is a log-in of its own, which matters to the tests of what is on from log-in.
    std::unique_ptr<Connection> logIn(const QString &user, const QString &password)
    {
        return Connection::open(database->uri(), user, password);
    }

    // Gives the first column of the first row. Queries cast to text, so a boolean reads "true" and
    // not "t", and "(no row)" tells a missing role from an empty value.
    QString serverAnswer(const QString &sql)
    {
        auto rows = admin->execute(sql);
        return rows->next() ? QString::fromUtf8(rows->text(0)) : QStringLiteral("(no row)");
    }

    // Members are destroyed in reverse order, so being first makes this the last to go: dba and
    // admin close, then the database object goes, and only then can another test take the lock.
    std::unique_ptr<PgSession> oneAtATime; // holds the lock while it lives
    std::optional<korva::test::ServerDatabase> database;
    std::unique_ptr<PgSession> admin;
    std::unique_ptr<Connection> dba;
    QString dbaPassword;
    qint64 logStart = 0;
};

TEST_F(ServerSecurity, AUserLogsInWithItsPasswordOnlyAndOwnsItsSchema)
{
    // Wrong only in the case of its first letter.
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_joao", "segredo#1"); }), "ORA-01017");
    auto joao = logIn("sec_joao", "Segredo#1");
    EXPECT_EQ(joao->session().user, "SEC_JOAO");
    // The server keeps the password as SCRAM, and the user's rights stay off until SET ROLE.
    EXPECT_TRUE(serverAnswer("SELECT rolpassword FROM pg_authid WHERE rolname = 'SEC_JOAO'").startsWith("SCRAM-SHA-256$"));
    // The two booleans are joined without a space: "false" for inheriting, "true" for logging in.
    EXPECT_EQ(serverAnswer("SELECT rolinherit::text || rolcanlogin::text FROM pg_roles WHERE rolname = 'SEC_JOAO'"), "falsetrue");
    // The schema has the name in lower case, the role in upper case, which is why the server shows
    // the role in quotes.
    EXPECT_EQ(serverAnswer("SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'sec_joao'"), "\"SEC_JOAO\"");
    // Made without a schema name and then filled as SEC_JOAO.NOTA, which shows that the user's own
    // schema is the default.
    joao->execute("CREATE TABLE NOTA (N NUMBER)");
    joao->execute("INSERT INTO SEC_JOAO.NOTA VALUES (7)");
    EXPECT_EQ(errorText([&] { joao->execute("CREATE USER sec_maria IDENTIFIED BY x"); }), "ORA-01031: insufficient privileges");

    // A password is data, whatever it holds.
    dba->execute(R"(CREATE USER sec_maria IDENTIFIED BY "Ma'ria\1 $$")");
    // A quote, a backslash and $$ each mean something in the server's SQL and would break a
    // statement that held the password as it stands.
    EXPECT_EQ(logIn("sec_maria", R"(Ma'ria\1 $$)")->session().user, "SEC_MARIA");
    // "Ma" is what would be left of the password if it were cut at its quote.
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_maria", "Ma"); }), "ORA-01017");

    // A schema account: it owns a schema, nobody logs in as it.
    dba->execute("CREATE USER sec_esquema NO AUTHENTICATION");
    EXPECT_EQ(serverAnswer("SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'sec_esquema'"), "\"SEC_ESQUEMA\"");
    // An account without a password answers as a wrong password does, even to an empty one.
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_esquema", ""); }), "ORA-01017");
}

TEST_F(ServerSecurity, NoPasswordReachesTheServersLog)
{
    QFile log(serverLogPath());
    if (!log.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the server's log is not readable here";
    dba->execute("CREATE USER sec_maria IDENTIFIED BY \"Maria#Log7\"");
    // Reading starts at SetUp's mark, so the statements sent there are searched along with the one
    // above.
    log.seek(logStart);
    const QByteArray text = log.readAll();
    // Shows that the log did take down the statements, with the hash in the password's place;
    // without this an empty log would pass the checks below.
    EXPECT_TRUE(text.contains("'SCRAM-SHA-256$"));
    // The first secret is this test's, the other two come from the user and the role made in
    // SetUp.
    for (const char *secret : {"Maria#Log7", "Segredo#1", "Papel#2026"})
        EXPECT_FALSE(text.contains(secret)) << secret << " is in the server's log";
}

TEST_F(ServerSecurity, ANameTakenIsRefusedWithoutShowingThePassword)
{
    // The whole text is compared, not just the code, so a message that quoted the statement would
    // fail.
    const std::string duplicate = errorText([&] { dba->execute("CREATE USER sec_joao IDENTIFIED BY \"Outra#Senha9\""); });
    EXPECT_EQ(duplicate, "ORA-01920: user name 'SEC_JOAO' conflicts with another user or role name");
    EXPECT_EQ(errorText([&] { dba->execute("CREATE ROLE sec_erp_user IDENTIFIED BY \"Outra#Senha9\""); }),
              "ORA-01921: role name 'SEC_ERP_USER' conflicts with another user or role name");
    // Users and roles share one set of names. The statement picks the code, not the holder of the
    // name: CREATE USER gives ORA-01920 even where a role has it.
    EXPECT_EQ(oraCodeOf([&] { dba->execute("CREATE USER sec_erp_user IDENTIFIED BY \"Outra#Senha9\""); }), "ORA-01920");
    // The first password still logs in.
    EXPECT_NO_THROW(logIn("sec_joao", "Segredo#1"));
}

TEST_F(ServerSecurity, ARolesRightsHoldOnlyAfterSetRoleWithItsPassword)
{
    auto joao = logIn("sec_joao", "Segredo#1");
    // Without a right on it, a table is reported as not there at all. Compare the DELETE further
    // down, where the user can read the table and so gets ORA-01031.
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM SEC_DBA.PEDIDO"); }), "ORA-00942");
    // The same letters as Papel#2026, but not in the same case.
    const std::string wrong = errorText([&] { joao->execute("SET ROLE sec_erp_user IDENTIFIED BY papel#2026"); });
    EXPECT_EQ(wrong, "ORA-01979: missing or invalid password for role 'SEC_ERP_USER'");
    // A SET ROLE that fails must change neither the engine's record nor, as the next query shows,
    // the server's rights.
    EXPECT_TRUE(joao->session().enabledRoles.isEmpty());
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM SEC_DBA.PEDIDO"); }), "ORA-00942");
    // Three different refusals: a password is needed, the role exists but was not granted, and
    // there is no such role.
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE sec_erp_user"); }), "ORA-01979");
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE sec_consulta"); }), "ORA-01924");
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE sec_nenhum"); }), "ORA-01919");
    // A user is a role to the server, but not to SET ROLE here: its name gives the same error as
    // an unknown one.
    EXPECT_EQ(oraCodeOf([&] { joao->execute("SET ROLE sec_joao"); }), "ORA-01919");

    joao->execute("SET ROLE sec_erp_user IDENTIFIED BY \"Papel#2026\"");
    EXPECT_EQ(joao->session().enabledRoles, QSet<QString>{"SEC_ERP_USER"});
    EXPECT_TRUE(joao->query("SELECT * FROM SEC_DBA.PEDIDO")->next());
    EXPECT_EQ(joao->execute("INSERT INTO SEC_DBA.PEDIDO VALUES (2, 1)").rowsAffected, 1);
    EXPECT_EQ(oraCodeOf([&] { joao->execute("DELETE SEC_DBA.PEDIDO"); }), "ORA-01031");
    // SET ROLE again, from inside the role: the check runs with the user's own rights.
    joao->execute("SET ROLE sec_erp_user IDENTIFIED BY \"Papel#2026\"");
    EXPECT_TRUE(joao->query("SELECT * FROM SEC_DBA.PEDIDO")->next());

    joao->execute("SET ROLE NONE");
    EXPECT_TRUE(joao->session().enabledRoles.isEmpty());
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM SEC_DBA.PEDIDO"); }), "ORA-00942");

    // The role's hash is the engine's alone: no member reads it.
    joao->execute("SET ROLE sec_erp_user IDENTIFIED BY \"Papel#2026\"");
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT SALT, HASH FROM SYS.\"korva$roles\""); }), "ORA-00942");
    // The server can grant rights by column, so one column alone is tried as well as the pair.
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT SALT FROM SYS.\"korva$roles\""); }), "ORA-00942");
}

TEST_F(ServerSecurity, ARoleStaysSetWhenATransactionRollsBack)
{
    auto joao = logIn("sec_joao", "Segredo#1");
    {
        // Nothing commits it, so it rolls back at the end of the block. PostgreSQL would undo a
        // SET ROLE along with the rest, while in Oracle the role stays.
        Connection::Transaction transaction(*joao);
        joao->execute("SET ROLE sec_erp_user IDENTIFIED BY \"Papel#2026\"");
        joao->execute("INSERT INTO SEC_DBA.PEDIDO VALUES (2, 1)");
    }
    EXPECT_EQ(joao->session().enabledRoles, QSet<QString>{"SEC_ERP_USER"});
    // Shows two things at once: the query works only if the server too still has the role on, and
    // the count of 1 is SetUp's row alone, the INSERT being undone.
    auto count = joao->query("SELECT COUNT(*) FROM SEC_DBA.PEDIDO");
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->value(0).toInteger(), 1);
    count.reset();
    {
        // The same the other way round: a role switched off must not come back with the rollback.
        Connection::Transaction transaction(*joao);
        joao->execute("SET ROLE NONE");
    }
    EXPECT_TRUE(joao->session().enabledRoles.isEmpty());
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM SEC_DBA.PEDIDO"); }), "ORA-00942");
}

TEST_F(ServerSecurity, ARoleWithoutAPasswordIsOnFromLogIn)
{
    dba->execute("GRANT sec_consulta TO sec_joao");
    dba->execute("GRANT SELECT ON PEDIDO TO sec_consulta");
    auto joao = logIn("sec_joao", "Segredo#1");
    // SEC_ERP_USER was granted too, but it has a password and so is not on by itself.
    EXPECT_EQ(joao->session().enabledRoles, QSet<QString>{"SEC_CONSULTA"});
    EXPECT_TRUE(joao->query("SELECT * FROM SEC_DBA.PEDIDO")->next());
    EXPECT_EQ(oraCodeOf([&] { joao->execute("INSERT INTO SEC_DBA.PEDIDO VALUES (3, 1)"); }), "ORA-01031");
    joao->execute("SET ROLE NONE");
    EXPECT_EQ(oraCodeOf([&] { joao->query("SELECT * FROM SEC_DBA.PEDIDO"); }), "ORA-00942");
    // No password is asked for, as the role has none.
    joao->execute("SET ROLE sec_consulta");
    EXPECT_TRUE(joao->query("SELECT * FROM SEC_DBA.PEDIDO")->next());

    // The server's session takes one role at a time: of two, neither is on by itself.
    dba->execute("CREATE ROLE sec_leitura");
    dba->execute("GRANT sec_leitura TO sec_joao");
    // A new session is needed, as the choice of roles that start switched on is made at log-in.
    auto again = logIn("sec_joao", "Segredo#1");
    EXPECT_TRUE(again->session().enabledRoles.isEmpty());
    EXPECT_EQ(oraCodeOf([&] { again->query("SELECT * FROM SEC_DBA.PEDIDO"); }), "ORA-00942");
}

TEST_F(ServerSecurity, AGrantWithGrantOptionLetsTheGranteePassItOn)
{
    dba->execute("CREATE USER sec_maria IDENTIFIED BY \"Maria#1\"");
    dba->execute("GRANT SELECT ON PEDIDO TO sec_joao WITH GRANT OPTION");
    auto joao = logIn("sec_joao", "Segredo#1");
    auto maria = logIn("sec_maria", "Maria#1");
    // A grant to the user itself needs no SET ROLE; the schema comes with it.
    EXPECT_TRUE(joao->query("SELECT NUMERO FROM SEC_DBA.PEDIDO")->next());
    EXPECT_EQ(oraCodeOf([&] { maria->query("SELECT NUMERO FROM SEC_DBA.PEDIDO"); }), "ORA-00942");
    // SEC_JOAO may read the table but holds no INSERT to pass on, so the refusal is of the right
    // and not of the name.
    EXPECT_EQ(errorText([&] { joao->execute("GRANT INSERT ON SEC_DBA.PEDIDO TO sec_maria"); }), "ORA-01031: insufficient privileges");
    joao->execute("GRANT SELECT ON SEC_DBA.PEDIDO TO sec_maria");
    EXPECT_TRUE(logIn("sec_maria", "Maria#1")->query("SELECT NUMERO FROM SEC_DBA.PEDIDO")->next());
    // This session was opened before the grant and got ORA-00942 then. ORA-01031 now shows that
    // the grant reached it without a new log-in.
    EXPECT_EQ(oraCodeOf([&] { maria->execute("INSERT INTO SEC_DBA.PEDIDO VALUES (3, 1)"); }), "ORA-01031");
}

TEST_F(ServerSecurity, AViewPassesOnOnlyWhatItsOwnerMayPassOn)
{
    dba->execute("CREATE USER sec_maria IDENTIFIED BY \"Maria#1\"");
    dba->execute("GRANT SELECT ON PEDIDO TO sec_joao");
    auto joao = logIn("sec_joao", "Segredo#1");
    joao->execute("CREATE VIEW V_PEDIDO AS SELECT NUMERO FROM SEC_DBA.PEDIDO");
    // Reads PEDIDO only through V_PEDIDO, yet the error below names SEC_DBA.PEDIDO: the check has
    // to follow views down to the table.
    joao->execute("CREATE VIEW V_DOIS AS SELECT NUMERO * 2 N FROM V_PEDIDO");
    for (const char *view : {"V_PEDIDO", "V_DOIS"})
        EXPECT_EQ(errorText([&] { joao->execute(QStringLiteral("GRANT SELECT ON %1 TO sec_maria").arg(view)); }),
                  "ORA-01720: grant option does not exist for 'SEC_DBA.PEDIDO'")
            << view;
    auto countThrough = [](Connection &c, const QString &view) {
        auto cursor = c.query("SELECT COUNT(*) FROM " + view);
        cursor->next();
        return cursor->value(0).toInteger();
    };
    // The refused grants must have left nothing behind.
    EXPECT_EQ(oraCodeOf([&] { countThrough(*logIn("sec_maria", "Maria#1"), "SEC_JOAO.V_PEDIDO"); }), "ORA-00942");

    // Adds the grant option to a right SEC_JOAO already has; the views stay as they were made.
    dba->execute("GRANT SELECT ON PEDIDO TO sec_joao WITH GRANT OPTION");
    joao->execute("GRANT SELECT ON V_PEDIDO TO sec_maria");
    // What a view reads of its owner's own schema needs no grant at all.
    joao->execute("GRANT SELECT ON V_DOIS TO sec_maria");
    auto maria = logIn("sec_maria", "Maria#1");
    EXPECT_EQ(countThrough(*maria, "SEC_JOAO.V_PEDIDO"), 1);
    EXPECT_EQ(countThrough(*maria, "SEC_JOAO.V_DOIS"), 1);
}

TEST_F(ServerSecurity, GrantsGiveTheFilesErrors)
{
    struct Case {
        const char *statement;
        const char *error;
    };
    // Whole texts are compared, names in upper case included, and dba owns PEDIDO, so no case
    // fails for want of rights on it.
    const Case cases[] = {
        {"GRANT SELECT ON PEDIDO TO sec_erp_user WITH GRANT OPTION", "ORA-01926: cannot GRANT to a role WITH GRANT OPTION"},
        {"GRANT SELECT ON PEDIDO TO sec_ninguem", "ORA-01917: user or role 'SEC_NINGUEM' does not exist"},
        {"GRANT SELECT ON NAO_EXISTE TO sec_joao", "ORA-00942: table or view does not exist"},
        {"GRANT ALTER ON PEDIDO TO sec_joao", "ORA-00990: missing or invalid privilege"},
        {"GRANT sec_nao_existe TO sec_joao", "ORA-01919: role 'SEC_NAO_EXISTE' does not exist"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorText([&] { dba->execute(QString::fromLatin1(c.statement)); }), c.error) << c.statement;
    auto joao = logIn("sec_joao", "Segredo#1");
    // The role exists, so what is refused is the right to grant it, even to oneself.
    EXPECT_EQ(oraCodeOf([&] { joao->execute("GRANT sec_consulta TO sec_joao"); }), "ORA-01031");
}

TEST_F(ServerSecurity, ExecuteOnAPackageReachesEachOfItsServerFunctions)
{
    // Made directly on the server: to the engine's GRANT, a function named pkg_conta belongs to
    // the package PKG.
    admin->run("CREATE FUNCTION sec_dba.pkg_conta() RETURNS integer LANGUAGE sql AS 'SELECT 1'");
    admin->run("ALTER FUNCTION sec_dba.pkg_conta() OWNER TO \"SEC_DBA\"");
    // PostgreSQL lets everyone run a new function, so without this the first answer would already
    // be "true".
    admin->run("REVOKE EXECUTE ON FUNCTION sec_dba.pkg_conta() FROM PUBLIC");
    const QString mayRun = "SELECT has_function_privilege('SEC_JOAO', 'sec_dba.pkg_conta()', 'EXECUTE')::text";
    EXPECT_EQ(serverAnswer(mayRun), "false");
    dba->execute("GRANT EXECUTE ON SEC_DBA.PKG TO sec_joao");
    EXPECT_EQ(serverAnswer(mayRun), "true");
}

TEST_F(ServerSecurity, DbaLetsAUserCreateUsers)
{
    dba->execute("CREATE USER sec_maria IDENTIFIED BY \"Maria#1\"");
    auto maria = logIn("sec_maria", "Maria#1");
    EXPECT_EQ(oraCodeOf([&] { maria->execute("CREATE USER sec_esquema NO AUTHENTICATION"); }), "ORA-01031");
    dba->execute("GRANT DBA TO sec_maria");
    // The same session that was refused above: the grant holds without a new log-in. DBA also
    // opens other users' tables, as the query after it shows.
    maria->execute("CREATE USER sec_esquema NO AUTHENTICATION");
    EXPECT_TRUE(maria->query("SELECT NUMERO FROM SEC_DBA.PEDIDO")->next());
}

TEST_F(ServerSecurity, ADbaManagesTheErpsAccounts)
{
    // Passing logIn as a callback sends the log-ins made there to this test's database.
    korva::test::doDbaWork(*dba, [&](const QString &user, const QString &password) { return logIn(user, password); });
}

// On this server CREATEROLE reaches every role, those that run programs as the
// server's account among them: the ERP's DBA holds none of it, and the
// engine's functions touch only the ERP's own accounts, whatever the DBA writes.
TEST_F(ServerSecurity, TheErpsDbaHoldsNothingOfTheServersOwn)
{
    EXPECT_EQ(serverAnswer("SELECT (rolsuper OR rolcreaterole OR rolcreatedb)::text FROM pg_roles WHERE rolname = 'SEC_DBA'"),
              "false");
    // A session past the engine, so that only the server's own checks stand between the DBA and
    // these statements.
    auto server = PgSession::connect(database->uri(), QStringLiteral("SEC_DBA"), dbaPassword);
    // The DBA may write the engine's tables, and so mark a server role as the ERP's.
    server->run("INSERT INTO sys.\"korva$roles\" (name) VALUES ('pg_execute_server_program')");
    // The first four are the server's own SQL, the others call the engine's functions directly. A
    // row in korva$roles, as just written, must not be enough to make a server role grantable.
    const char *const attacks[] = {
        "GRANT pg_execute_server_program TO \"SEC_DBA\"",
        "COPY (SELECT 1) TO PROGRAM 'true'",
        "ALTER ROLE \"SEC_DBA\" SUPERUSER",
        "CREATE ROLE sec_intruso",
        "SELECT sys.\"korva$grant_role\"('pg_execute_server_program', 'SEC_DBA', true)",
        "SELECT sys.\"korva$grant_dba\"('postgres', true)",
        "SELECT sys.\"korva$drop_account\"('postgres', 'postgres', true)",
        "SELECT sys.\"korva$require_account\"('SEC_DBA', false)",
    };
    // The refusals come from different places with different codes, so only the fact of an error
    // is checked.
    for (const char *attack : attacks)
        EXPECT_NE(oraCodeOf([&] { server->execute(QString::fromLatin1(attack)); }), "no error") << attack;
    // Quoted to keep its lower case; unquoted, it would be a different name in upper case.
    EXPECT_NE(oraCodeOf([&] { dba->execute("GRANT \"pg_execute_server_program\" TO sec_dba"); }), "no error");
    EXPECT_EQ(serverAnswer("SELECT pg_has_role('SEC_DBA', 'pg_execute_server_program', 'MEMBER')::text"), "false");
    // The 1 is postgres, still there, with sec_intruso not made.
    EXPECT_EQ(serverAnswer("SELECT count(*)::text FROM pg_roles WHERE rolname IN ('postgres', 'sec_intruso')"), "1");
}

} // namespace
