// korva-sql as support people run it: a process with arguments, standard
// input and the password in the environment.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "database/demousers.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"
#include "platform/sql/pgclient.h"

#include "serverdatabase.h"

#include <optional>
#include <tuple>

namespace {

// Runs the command-line tools as child processes and checks their exit codes, output, error text
// and the files they leave. A fixture gives each test its own directory, database path and
// settings file, and an environment without inherited passwords. Its run() feeds standard input
// and waits for the end, while a test that kills the tool half way calls start() and holds the
// process itself. A derived fixture repeats the demo creation on a PostgreSQL server, drops the
// accounts, which are shared by the whole server, before and after each test, and skips when there
// is no server.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The members db, extraEnvironment and shellPrefix are read at each start, so a test changes them
// between two runs to shape the next process.
class KorvaSql : public testing::Test
{
protected:
    Outcome run(const QStringList &arguments, const QByteArray &input = {}, const QString &password = {})
    {
        QProcess process;
        start(process, arguments, password);
        process.write(input);
        // Gives the tool the end of its input; without this, a tool that reads standard input
        // would wait until the timeout.
        process.closeWriteChannel();
        // QProcess collects both output channels while it waits, so a tool that prints much does
        // not block on a full pipe.
        process.waitForFinished(60000);
        return Outcome{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
    }

    // The caller owns the process object and must keep it while the tool runs, since the
    // destructor of QProcess kills a process that is still running.
    void start(QProcess &process, const QStringList &arguments, const QString &password = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Passwords from the shell that runs the tests must not reach the tool, because some tests
        // expect that none is found.
        environment.remove("KORVA_PASSWORD");
        environment.remove("KORVA_ROLE_PASSWORD");
        environment.remove("KORVA_DEMO_PASSWORD");
        environment.insert("KORVA_SETTINGS", dir.filePath("korva.ini"));
        // Applied after the settings path, so a test can replace that path, and before the
        // password argument, which wins over an entry of the same name.
        for (auto it = extraEnvironment.constBegin(); it != extraEnvironment.constEnd(); ++it)
            environment.insert(it.key(), it.value());
        // A null QString leaves KORVA_PASSWORD unset, while an empty one that is not null sets it
        // to an empty value.
        if (!password.isNull())
            environment.insert("KORVA_PASSWORD", password);
        process.setProcessEnvironment(environment);
        const QStringList toolArguments = QStringList{"--db", db} + arguments;
        // In the shell form "$0" is the tool and "$@" its arguments, passed on as separate words,
        // so spaces and quotes in them need no escaping. Because exec replaces the shell, the
        // process that QProcess watches is the tool itself.
        if (shellPrefix.isEmpty())
            process.start(KORVA_SQL_TOOL, toolArguments);
        else // the tool runs under the limits the prefix sets, as "sh -c 'PREFIX; exec TOOL ARGS'"
            process.start("sh", QStringList{"-c", shellPrefix + "; exec \"$0\" \"$@\"", KORVA_SQL_TOOL} + toolArguments);
    }

    // Hidden files are included because the staging file's name starts with a dot. QDir sorts by
    // name, so the result can be compared with a fixed list.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Removed with its contents when the fixture is destroyed. It has to be declared before db,
    // whose initializer uses its path.
    QTemporaryDir dir;
    QString db = dir.filePath("suporte.db");
    QHash<QString, QString> extraEnvironment;
    QString shellPrefix;
};

TEST_F(KorvaSql, CreatesADatabaseWhenAskedAndPrintsRowsAsOracleWritesThem)
{
    // All -e statements share one session, so the ALTER SESSION changes how the last SELECT prints
    // its date, from 05-DEC-26 to 05/12/2026. A number below 1 has no leading zero, and NULL is an
    // empty field between two tabs.
    const Outcome r = run({"--create", "-e", "SELECT 10 A, .25 B, -3.5 C, NULL D, 'São' E, TO_DATE('2026-12-05', 'YYYY-MM-DD') F FROM DUAL",
                       "-e", "ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'", "-e", "SELECT TO_DATE('2026-12-05', 'YYYY-MM-DD') F FROM DUAL"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "A\tB\tC\tD\tE\tF\n10\t.25\t-3.5\t\tSão\t05-DEC-26\nF\n05/12/2026\n");
}

TEST_F(KorvaSql, AServerUriIsNeverTakenForADatabaseFileToCreate)
{
    // libpq takes a host that starts with a slash as the directory of a Unix socket. Nothing
    // listens in this one, so the connection fails without touching a network.
    db = QStringLiteral("postgresql:///korva?host=") + dir.filePath("sem-servidor");
    const Outcome r = run({"--user", "SYSTEM", "-e", "SELECT 1 N FROM DUAL"}, {}, QStringLiteral("senha"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("ORA-01034: ORACLE not available")) << r.err.toStdString();
}

TEST_F(KorvaSql, RunsStatementsOnAServerNamedByItsUri)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("korvasql"));
    // GTEST_SKIP returns from the test, so server can be used below without another check.
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    const QString password = server->makeUser(QStringLiteral("MARIA"));
    db = server->uri();
    // The name given as maria comes back from USER as MARIA. The WHERE clause finds the row only
    // if joining NULL to a text leaves the text as it is, which is Oracle's rule; PostgreSQL's own
    // || would give NULL and no row.
    const Outcome r = run({"--user", "maria", "-e", "CREATE TABLE T (ID NUMBER, NOME VARCHAR2(10))", "-e",
                           "INSERT INTO T VALUES (1, 'um')", "-e", "SELECT T.*, USER FROM T WHERE NOME || NULL = 'um'"},
                          {}, password);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "ID\tNOME\tUSER\n1\tum\tMARIA\n");
    EXPECT_TRUE(files().isEmpty()) << "a server's URI made a file";
}

TEST_F(KorvaSql, ReadsStatementsFromStandardInput)
{
    // The block runs as one statement although the lines inside it end with semicolons. The value
    // bound as cod is found by :COD, so case does not matter in bind names, and 2 selects 'dois'.
    const Outcome r = run({"--create", "--bind", "cod=2"}, "CREATE TABLE T (ID NUMBER, NOME VARCHAR2(10));\n"
                                           "BEGIN\n  INSERT INTO T VALUES (1, 'um');\n  INSERT INTO T VALUES (2, 'dois');\nEND;\n"
                                           "SELECT NOME\n  FROM T\n WHERE ID = :COD;\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "NOME\ndois\n");
}

TEST_F(KorvaSql, AFailingStatementStopsTheRunAndChangesNothing)
{
    ASSERT_EQ(run({"--create", "-e", "CREATE TABLE T (ID NUMBER PRIMARY KEY)", "-e", "INSERT INTO T VALUES (1)"}).exitCode, 0);
    // The insert brings 2 and then 1, which is already there. The violation must undo the row with
    // 2 as well, and the second -e must not run.
    const Outcome failed = run({"-e", "INSERT INTO T SELECT 2 FROM DUAL UNION ALL SELECT 1 FROM DUAL", "-e", "INSERT INTO T VALUES (3)"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.startsWith("ORA-00001: unique constraint")) << failed.err.toStdString();
    // A new process reads the file, so the count of 1 shows what was really stored.
    EXPECT_EQ(run({"-e", "SELECT COUNT(*) N FROM T"}).out, "N\n1\n");
}

TEST_F(KorvaSql, OtherUsersGiveTheirPasswordThroughTheEnvironment)
{
    ASSERT_EQ(run({"--create", "-e", "CREATE USER ana IDENTIFIED BY \"Senha#42\""}).exitCode, 0);
    const Outcome right = run({"--user", "ana", "-e", "SELECT USER FROM DUAL"}, {}, "Senha#42");
    EXPECT_EQ(right.out, "USER\nANA\n");
    // Exit code 2 is for wrong usage, 1 for a statement or login that fails. There is no
    // --password option, so the password cannot appear in a process list.
    EXPECT_EQ(run({"--password", "Senha#42"}).exitCode, 2);
}

TEST_F(KorvaSql, CreatesTheDemoDatabaseWithPasswordsInThePrivateSettings)
{
    // A server named before would keep the module's own login away from the new file.
    QFile earlier(dir.filePath("korva.ini"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("[database]\nserver_name=postgresql://erp.example/korva\n");
    earlier.close();
    earlier.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The role gets this password, and the settings must keep it under the role's name in lower
    // case.
    extraEnvironment.insert("KORVA_ROLE_PASSWORD", "Papel#Demo1");
    const Outcome created = run({"--create-demo", db, "--boxes", "50"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    QFile settings(dir.filePath("korva.ini"));
    ASSERT_TRUE(settings.exists());
    // The file holds passwords in plain text, so group and others must have no access to it.
    EXPECT_EQ(settings.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray content = settings.readAll();
    EXPECT_TRUE(content.contains("korva_user=Papel#Demo1")) << content.toStdString();
    EXPECT_TRUE(content.contains("ana_souza=")) << content.toStdString();
    EXPECT_FALSE(content.contains("erp.example")) << content.toStdString();

    // A user logs in and enables the role with the passwords kept in the settings.
    extraEnvironment.clear();
    const Outcome read = run({"--user", "ana_souza", "--role", "KORVA_USER", "-e", "SELECT USER, COUNT(*) FROM KORVA_FIS.EMPRESA"});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.out.startsWith("USER\tCOUNT(*)\nANA_SOUZA\t")) << read.out.toStdString();
    // Without the role the same query fails: the right to read the table comes from KORVA_USER and
    // not from the user's own account.
    EXPECT_EQ(run({"--user", "ana_souza", "-e", "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA"}).exitCode, 1);

    // The module's own login is a demo user with the role and nothing more.
    EXPECT_TRUE(content.contains("user_name=korva_modulo")) << content.toStdString();
    EXPECT_EQ(run({"--user", "korva_modulo", "--role", "KORVA_USER", "-e", "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA"}).exitCode, 0);
    // The role gives access to the ERP's tables but must not let its holder create accounts.
    const Outcome escalation = run({"--user", "korva_modulo", "--role", "KORVA_USER", "-e", "CREATE USER INTRUSO IDENTIFIED BY \"Abc#1234\""});
    EXPECT_EQ(escalation.exitCode, 1);
    EXPECT_TRUE(escalation.err.startsWith("ORA-01031")) << escalation.err.toStdString();
    // The database exists by now, and creating the demo does not replace it.
    EXPECT_EQ(run({"--create-demo", db}).exitCode, 1);
}

TEST_F(KorvaSql, MakesADatabaseFileOnlyWhenAsked)
{
    // A mistyped name: no empty database, but the file named.
    const Outcome missing = run({"-e", "SELECT 1 N FROM DUAL"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("ORA-01034: ORACLE not available: database file '" + db + "' does not exist"))
        << missing.err.toStdString();
    // SQLite by default creates a missing file when it opens it, so the tool has to refuse without
    // leaving one.
    EXPECT_EQ(files(), QStringList{});

    EXPECT_EQ(run({"--create", "-e", "SELECT 1 N FROM DUAL"}).out, "N\n1\n");
    EXPECT_EQ(files(), QStringList{"suporte.db"});
    // --create refuses a file that exists, so it cannot be used to open or overwrite a database.
    const Outcome again = run({"--create", "-e", "SELECT 1 N FROM DUAL"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith("ORA-01119: error in creating database file '" + db + "'")) << again.err.toStdString();
}

TEST_F(KorvaSql, ARefusedLoginSaysAsWhomAndWhereThePasswordWasLookedFor)
{
    ASSERT_EQ(run({"--create", "-e", "CREATE USER ana IDENTIFIED BY \"Senha#42\""}).exitCode, 0);
    const QString settingsPath = dir.filePath("korva.ini");
    struct Case {
        const char *name;
        QString environmentPassword; // null: KORVA_PASSWORD unset
        QByteArray settings;
        QString said;
    };
    // The three rows cover no password, one from the environment and one from the settings.
    // "senha#42" differs from the right password only in the case of its first letter, so case has
    // to count.
    const Case cases[] = {
        {"no password anywhere", {}, "", "no password in KORVA_PASSWORD or in " + settingsPath},
        {"a wrong one in the environment", "senha#42", "", "the password came from KORVA_PASSWORD"},
        {"a wrong one in the settings", {}, "[passwords]\nana=senha#43\n", "the password came from " + settingsPath},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Truncated for each row, so a password from an earlier row cannot remain.
        QFile settings(settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(c.settings);
        settings.close();
        const Outcome refused = run({"--user", "ana", "-e", "SELECT USER FROM DUAL"}, {}, c.environmentPassword);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "ORA-01017: invalid username/password; logon denied as user ANA; " + c.said + "\n");
        // The message names where the password came from but must not repeat it. Ignoring case
        // covers the right password as well as both wrong ones.
        EXPECT_FALSE(refused.err.contains("senha#4", Qt::CaseInsensitive));
    }
}

TEST_F(KorvaSql, AServerLoginRefusedWithoutUserNamesTheUrisUser)
{
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("korvasql_login"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    server->makeUser(QStringLiteral("MARIA"));
    // The user becomes a query parameter of the URI. It follows "&" when the URI already has
    // parameters, since only the first "?" starts them.
    db = server->uri() + (server->uri().contains(u'?') ? "&" : "?") + "user=MARIA";
    // Neither --user nor a password is given, so the name in the message can only come from the
    // URI.
    const Outcome refused = run({"-e", "SELECT USER FROM DUAL"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "ORA-01017: invalid username/password; logon denied as user MARIA; no password in KORVA_PASSWORD or in "
                               + dir.filePath("korva.ini") + "\n");
}

TEST_F(KorvaSql, AWrongOptionNamesItself)
{
    // An unknown name, an option at the end without its value, and a value of the wrong form.
    const std::pair<QStringList, QString> cases[] = {
        {{"--pasword", "x"}, "korva-sql: unknown option --pasword\n"},
        {{"-e"}, "korva-sql: -e needs a value\n"},
        {{"--bind", "COD"}, "korva-sql: --bind takes NAME=VALUE, not COD\n"},
    };
    for (const auto &[arguments, said] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome wrong = run(arguments);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_TRUE(wrong.err.startsWith(said + "usage: korva-sql --db FILE|URI")) << wrong.err.toStdString();
    }
}

TEST_F(KorvaSql, RunsAScriptFileAndNamesTheLineOfTheStatementThatFails)
{
    QFile script(dir.filePath("carga.sql"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("CREATE TABLE T (ID NUMBER);\n"
                 "BEGIN\n  INSERT INTO T VALUES (1);\nEND;\n/\n"
                 "SELECT ID\n  FROM T;\n"
                 "-- the next one fails\n"
                 "INSERT INTO\n  NADA VALUES (2);\n"
                 "INSERT INTO T VALUES (3);\n");
    script.close();
    const Outcome r = run({"--create", "-f", script.fileName()});
    EXPECT_EQ(r.exitCode, 1);
    // Rows printed before the failure stay in the output.
    EXPECT_EQ(r.out, "ID\n1\n");
    EXPECT_EQ(r.err, "ERROR in the statement at line 9 of " + script.fileName() + ":\nORA-00942: table or view does not exist\n");
}

TEST(Commands, HelpPrintsTheUsageAndSucceeds)
{
    // Each names a file or a server's URI for --db, in its own language.
    const std::tuple<const char *, const char *, const char *> commands[] = {
        {KORVA_SQL_TOOL, "usage: korva-sql --db FILE", "--db FILE|URI"},
        {KORVA_EXPEDICAO_TOOL, "uso: korva-expedicao --db ARQUIVO", "--db ARQUIVO|URI"},
        {KORVA_HOST_TOOL, "Usage: ", "--db <FILE|URI>"},
    };
    for (const auto &[tool, usage, database] : commands) {
        SCOPED_TRACE(tool);
        for (const char *help : {"--help", "-h"}) {
            // Started directly and not through run(), which would add --db: help has to work
            // without a database.
            QProcess process;
            process.start(tool, {help});
            ASSERT_TRUE(process.waitForFinished(60000));
            // The exit code means something only after a normal exit, so a crash is ruled out
            // first.
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0);
            const QByteArray text = process.readAllStandardOutput();
            EXPECT_TRUE(text.startsWith(usage)) << text.toStdString();
            EXPECT_TRUE(text.contains(database)) << text.toStdString();
        }
    }
}

TEST_F(KorvaSql, ADemoCreationThatFailsLeavesNothingBehindAndARerunWorks)
{
    // A full disk: no file may grow past 256 KiB (and the signal that would kill the tool is ignored).
    shellPrefix = "trap '' XFSZ; ulimit -f 512";
    // ulimit -f counts blocks of 512 bytes in a POSIX shell, so 512 blocks are 262144 bytes, the
    // 256 KiB named above. With the signal ignored, a write past the limit returns an error that
    // the tool can report.
    const Outcome full = run({"--create-demo", db, "--boxes", "3000"});
    EXPECT_NE(full.exitCode, 0);
    EXPECT_EQ(files(), QStringList{}) << full.err.toStdString();
    // Which database failed, and which file would not take the write.
    EXPECT_TRUE(full.err.startsWith("Não foi possível criar o banco de demonstração \"" + db + "\": ORA-27072: File I/O error "
                                    "(database " + dir.filePath(".suporte.db.part") + "): "))
        << full.err.toStdString();

    // Settings that cannot be written: the database is not kept either, since its passwords would be lost.
    shellPrefix.clear();
    // A plain file stands where the settings path needs a directory, so nothing can be created
    // below it. Unlike missing permissions, this stops root too.
    QFile blocker(dir.filePath("bloqueio"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    extraEnvironment.insert("KORVA_SETTINGS", dir.filePath("bloqueio/korva.ini"));
    const Outcome unsaved = run({"--create-demo", db, "--boxes", "20"});
    EXPECT_NE(unsaved.exitCode, 0);
    EXPECT_TRUE(unsaved.err.contains("cannot write the settings file")) << unsaved.err.toStdString();
    // Only the blocker is left: the finished database has to go as well when its passwords could
    // not be saved.
    EXPECT_EQ(files(), QStringList{"bloqueio"});

    // Clearing the map brings back the settings path that start() sets by itself.
    extraEnvironment.clear();
    const Outcome rerun = run({"--create-demo", db, "--boxes", "20"});
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    EXPECT_EQ(run({"-e", "SELECT COUNT(*) N FROM KORVA.USUARIO_EMPRESA WHERE USERNAME = 'ANA_SOUZA'"}).out, "N\n4\n");
}

TEST_F(KorvaSql, AKilledDemoCreationLeavesNothingOnceRerun)
{
    QProcess creation;
    // The large number of boxes keeps the tool writing long enough to be caught half way.
    start(creation, {"--create-demo", db, "--boxes", "200000"});
    ASSERT_TRUE(creation.waitForStarted());
    // Killed while it writes the database under its staging name.
    const QString staged = dir.filePath(".suporte.db.part");
    // SQLite writes new pages to the -wal file first, so the database file alone may stay small;
    // both sizes together must reach 200000 bytes. A new QFileInfo is made in each round because
    // the class caches what it reads. The loop also ends if the tool finishes early, which the
    // next check reports.
    while (QFileInfo(staged).size() + QFileInfo(staged + "-wal").size() < 200000 && !creation.waitForFinished(20)) {
    }
    ASSERT_EQ(creation.state(), QProcess::Running) << creation.readAllStandardError().toStdString();
    // On Unix this sends SIGKILL, which a process cannot catch, so the tool has no chance to clean
    // up and the staging file stays.
    creation.kill();
    ASSERT_TRUE(creation.waitForFinished());
    EXPECT_TRUE(files().contains(".suporte.db.part")) << files().join(' ').toStdString();

    const Outcome rerun = run({"--create-demo", db, "--boxes", "20"});
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    // The exact list shows that the rerun removed the staging file and whatever SQLite kept beside
    // it.
    EXPECT_EQ(files(), (QStringList{"korva.ini", "suporte.db"}));
}

// The demo on a database of the test run's server, made by a superuser login.
class KorvaSqlServerDemo : public KorvaSql
{
protected:
    void SetUp() override
    {
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        // A PostgreSQL identifier holds at most 63 bytes; the cut to 40 characters leaves room for
        // the rest of the database name.
        server = korva::test::ServerDatabase::create(QStringLiteral("demo_") + test.left(40));
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        // The ERP's accounts belong to the whole server: this test's alone while it runs.
        accounts = server->holdAccounts(7307);
        // The schemas' owners, the role and the demo users together. The list serves for dropping
        // them and for counting what a creation left.
        roles = korva::database::erpSchemaAccounts() << QLatin1String(korva::database::erpRole);
        for (const korva::database::DemoUser &user : korva::database::demoUsers())
            roles << user.name;
        // Accounts left by a run that was broken off would make the creation fail with ORA-01920,
        // so they go first.
        server->dropRoles(roles);
        dbaPassword = server->makeUser("DEMO_DBA");
        // A login without this right is refused with ORA-01031 when it tries to create the demo.
        server->administer()->run("ALTER ROLE \"DEMO_DBA\" SUPERUSER");
        db = server->uri();
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp skipped the test, and then there is no server. The session
        // in accounts is still open while the roles are dropped.
        if (server)
            server->dropRoles(roles);
    }

    // The number of boxes becomes the number of rows in KORVA_VEN.ITEM_PEDIDO_LOTE, which the
    // tests read back.
    Outcome createDemo(int boxes) { return run({"--create-demo", db, "--user", "demo_dba", "--boxes", QString::number(boxes)}, {}, dbaPassword); }

    // What the server holds of the ERP and its demo users: their schemas in this database and their accounts.
    std::string erpOnServer() const
    {
        const auto admin = server->administer();
        // The names travel as one parameter joined with commas, and string_to_array splits them
        // again. Schema names are turned to upper case before comparing, account names are not.
        auto rows = admin->execute("SELECT (SELECT count(*) FROM pg_namespace WHERE upper(nspname) = ANY (string_to_array($1, ',')))::text"
                                   " || ' schemas, ' || (SELECT count(*) FROM pg_roles WHERE rolname = ANY (string_to_array($1, ',')))::text"
                                   " || ' accounts'",
                                   {korva::sql::Value(roles.join(u','))});
        rows->next();
        return rows->text(0).toByteArray().toStdString();
    }

    std::optional<korva::test::ServerDatabase> server;
    // Kept as a member so that the session lives until the fixture is destroyed, after TearDown
    // has dropped the roles.
    std::unique_ptr<korva::sql::PgSession> accounts;
    QStringList roles;
    QString dbaPassword;
};

TEST_F(KorvaSqlServerDemo, BuildsTheErpOnTheServerWithPasswordsInTheSettings)
{
    // A database just made, without orafce and what the engine keeps there.
    server->administer()->runScript("DROP SCHEMA sys CASCADE; DROP EXTENSION orafce CASCADE");
    extraEnvironment.insert("KORVA_ROLE_PASSWORD", "Papel#Demo1");
    const Outcome created = createDemo(60);
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    // Every account but the role owns a schema.
    EXPECT_EQ(erpOnServer(), QStringLiteral("%1 schemas, %2 accounts").arg(roles.size() - 1).arg(roles.size()).toStdString());
    // The database is on the server, so the settings are the one file made here.
    EXPECT_EQ(files(), QStringList{"korva.ini"});
    const korva::data::LocalSettings settings(dir.filePath("korva.ini"));
    EXPECT_EQ(settings.value("database/server_name"), db);
    // The settings name a server or a file; with a server the file entry is empty.
    EXPECT_EQ(settings.value("database/file"), "");
    EXPECT_EQ(settings.value("database/user_name"), "korva_modulo");
    EXPECT_EQ(settings.storedRolePassword("KORVA_USER"), "Papel#Demo1");

    // The module's login, with the password and the role's password the settings keep, reads the boxes.
    extraEnvironment.clear();
    const QString boxes = "SELECT USER, COUNT(*) N FROM KORVA_VEN.ITEM_PEDIDO_LOTE";
    const Outcome read = run({"--user", "korva_modulo", "--role", "KORVA_USER", "-e", boxes});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, "USER\tN\nKORVA_MODULO\t60\n");
    const Outcome withoutRole = run({"--user", "korva_modulo", "-e", boxes});
    EXPECT_EQ(withoutRole.exitCode, 1);
    // The table is reported as missing and not as forbidden, as Oracle does for a user without any
    // right to it.
    EXPECT_TRUE(withoutRole.err.startsWith("ORA-00942")) << withoutRole.err.toStdString();
    // The settings still hold the right role password, so this failure shows that the environment
    // comes first. The value differs only in case. The lambda sets the variable before it starts
    // the tool.
    const Outcome wrongRolePassword = [&] {
        extraEnvironment.insert("KORVA_ROLE_PASSWORD", "papel#demo1");
        return run({"--user", "korva_modulo", "--role", "KORVA_USER", "-e", boxes});
    }();
    EXPECT_TRUE(wrongRolePassword.err.startsWith("ORA-01979")) << wrongRolePassword.err.toStdString();
}

TEST_F(KorvaSqlServerDemo, RefusesADatabaseThatHoldsTheErpAndLeavesItAsItWas)
{
    // A login that may not give the server routines to the schemas' owners is refused before anything is made.
    const Outcome notSuperuser = run({"--create-demo", db, "--user", "demo_clerk"}, {}, server->makeUser("DEMO_CLERK"));
    EXPECT_EQ(notSuperuser.exitCode, 1);
    EXPECT_TRUE(notSuperuser.err.contains("ORA-01031: insufficient privileges")) << notSuperuser.err.toStdString();
    EXPECT_EQ(erpOnServer(), "0 schemas, 0 accounts");

    ASSERT_EQ(createDemo(30).exitCode, 0);
    const Outcome again = createDemo(40);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith("Não foi possível criar o banco de demonstração \"" + db + "\": ORA-00955: ")) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("already holds the ERP")) << again.err.toStdString();
    // Still 30 rows and not 40, so the refused second creation left the data of the first alone.
    EXPECT_EQ(run({"--user", "korva_modulo", "--role", "KORVA_USER", "-e", "SELECT COUNT(*) N FROM KORVA_VEN.ITEM_PEDIDO_LOTE"}).out,
              "N\n30\n");

    // Another database of the same server: the accounts are the server's, and already there.
    const auto other = korva::test::ServerDatabase::create("demo_other");
    // start() reads db each time, so the next creation goes to the other database.
    db = other->uri();
    const Outcome elsewhere = createDemo(30);
    EXPECT_EQ(elsewhere.exitCode, 1);
    EXPECT_TRUE(elsewhere.err.contains("ORA-01920: user name 'KORVA' conflicts with another user or role name")) << elsewhere.err.toStdString();
}

// Everything goes in one transaction, accounts too: a failure at the last step leaves nothing.
TEST_F(KorvaSqlServerDemo, AFailedCreationLeavesNothingOnTheServerAndARerunWorks)
{
    QFile blocker(dir.filePath("bloqueio"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // bloqueio is a plain file, so saving the settings must fail.
    extraEnvironment.insert("KORVA_SETTINGS", dir.filePath("bloqueio/korva.ini"));
    const Outcome unsaved = createDemo(300);
    EXPECT_NE(unsaved.exitCode, 0);
    EXPECT_TRUE(unsaved.err.contains("cannot write the settings file")) << unsaved.err.toStdString();
    EXPECT_EQ(erpOnServer(), "0 schemas, 0 accounts");

    extraEnvironment.clear();
    const Outcome rerun = createDemo(20);
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    EXPECT_EQ(run({"--user", "ana_souza", "--role", "KORVA_USER", "-e", "SELECT COUNT(*) N FROM KORVA.USUARIO_EMPRESA WHERE USERNAME = USER"}).out,
              "N\n4\n");
}

// Killed while its rows stream in: the server rolls the whole creation back.
TEST_F(KorvaSqlServerDemo, AKilledCreationLeavesNothingOnTheServer)
{
    QProcess creation;
    start(creation, {"--create-demo", db, "--user", "demo_dba", "--boxes", "300000"}, dbaPassword);
    ASSERT_TRUE(creation.waitForStarted());
    const auto admin = server->administer();
    // pg_stat_activity shows the current or last statement of each session, so a COPY by this
    // login means that rows are on their way.
    auto copying = [&] {
        return admin->execute("SELECT 1 FROM pg_stat_activity WHERE usename = 'DEMO_DBA' AND query LIKE 'COPY %'")->next();
    };
    while (!copying() && !creation.waitForFinished(20)) {
    }
    // Tells the two ways out of the loop apart: a tool that had already finished could not be
    // killed half way.
    ASSERT_EQ(creation.state(), QProcess::Running) << creation.readAllStandardError().toStdString();
    creation.kill();
    ASSERT_TRUE(creation.waitForFinished());
    // The server ends the session once it finds the client gone.
    while (admin->execute("SELECT 1 FROM pg_stat_activity WHERE usename = 'DEMO_DBA'")->next()) {
    }
    // Counted only after the session has gone. The schemas and accounts of an open transaction are
    // invisible to other sessions, so an earlier count of 0 would prove nothing about the
    // rollback.
    EXPECT_EQ(erpOnServer(), "0 schemas, 0 accounts");
    EXPECT_EQ(createDemo(20).exitCode, 0);
}

} // namespace
