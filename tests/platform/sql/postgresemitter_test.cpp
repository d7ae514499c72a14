// The statements the translator writes for a PostgreSQL server, from a table
// lookup of the server's tables: no server is needed to read what they say.
#include "platform/sql/catalog.h"
#include "platform/sql/error.h"
#include "platform/sql/parser.h"
#include "platform/sql/routines.h"
#include "platform/sql/servername.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/translator.h"

#include <QHash>

#include <gtest/gtest.h>

#include "sqlerrors.h"

using namespace korva::sql;
using korva::test::oraCodeOf;

namespace {

// Builds one column from its name and its declaration as written in Oracle. The type is worked out
// from the declaration by typeOfDeclaration, so the two can't disagree, and the declaration is
// kept beside it because precision matters later: a value stored in NUMBER(10,3) is expected as
// round(..., 3).
ColumnInfo column(const char *name, const char *declared)
{
    return ColumnInfo{QString::fromLatin1(name), typeOfDeclaration(QString::fromLatin1(declared)), QString::fromLatin1(declared)};
}

// The server's tables as its catalog would describe them.
class ServerTables : public TableLookup
{
public:
    ServerTables()
    {
        // The two declared precisions are used by the DML cases: ID as NUMBER(10) makes an
        // inserted value round to 0 decimals, and PESO as NUMBER(10,3) makes it round to 3.
        // Changing a declaration here changes those expected statements.
        add({"KORVA_VEN", "PEDIDO", false, false, {}, {},
             {column("ID", "NUMBER(10)"), column("CLIENTE", "NUMBER"), column("ROMANEIO", "NUMBER"), column("DATA", "DATE"),
              column("OBS", "VARCHAR2(60)"), column("PESO", "NUMBER(10,3)")}});
        // ID is also a column of PEDIDO and FUNCIONARIO, so joined queries must qualify it. PLACA
        // and MOTORISTA occur in no other table, which lets a case name PLACA without an alias.
        add({"KORVA_VEN", "ROMANEIO", false, false, {}, {}, {column("ID", "NUMBER"), column("MOTORISTA", "NUMBER"), column("PLACA", "VARCHAR2(8)")}});
        add({"KORVA_VEN", "FUNCIONARIO", false, false, {}, {}, {column("ID", "NUMBER"), column("NOME", "VARCHAR2(30)")}});
        // Mixed and upper case side by side: Notas and Valor must be quoted in the Oracle text and
        // keep their case on the server, while NUMERO, stored in upper case, becomes "numero" in
        // the same statement.
        add({"KORVA_VEN", "Notas", false, false, {}, {}, {column("Valor", "NUMBER"), column("NUMERO", "NUMBER")}});
        // The server runs the view: its text is never read here.
        add({"KORVA_VEN", "V_PEDIDO", true, false, QStringLiteral("SELECT broken"), {}, {column("ID", "NUMBER"), column("NOME", "VARCHAR2(30)")}});
        // The one entry with its fourth field set. It is expected as
        // pg_temp."korva.korva_session", where owner and name form a single quoted identifier with
        // a dot inside, instead of the two identifiers other tables get.
        add({"KORVA", "KORVA_SESSION", false, true, {}, {}, {column("NAME", "VARCHAR2(60)"), column("C_VALUE", "VARCHAR2(2000)")}});
        // Queries write plain DUAL while the current schema is KORVA_VEN. Since find() has no
        // fallback of its own, the translator must ask for the SYS owner itself to reach this
        // entry.
        add({"SYS", "DUAL", false, false, {}, {}, {column("DUMMY", "VARCHAR2(1)")}});
    }

    // Matches owner and name exactly, with case: "KORVA_VEN" and "Notas" find the table, "NOTAS"
    // does not. An unknown table gives an empty optional, not an error, and choosing which schemas
    // to try is left to the caller.
    std::optional<TableInfo> find(const QString &schema, const QString &name) const override
    {
        // The key built here must have the same form as TableInfo::qualifiedName(), which add()
        // files the table under. If the two differed, lookups would miss.
        const auto it = m_tables.constFind(schema + u'.' + name);
        // The found table is copied into the optional, so the caller holds no reference into the
        // hash.
        return it == m_tables.constEnd() ? std::nullopt : std::optional<TableInfo>(*it);
    }

private:
    // Keyed by the qualified name, so adding a second table with the same owner and name replaces
    // the first.
    void add(TableInfo table) { m_tables.insert(table.qualifiedName(), table); }

    QHash<QString, TableInfo> m_tables;
};

// GoogleTest builds a new fixture for each test, so a test may change the session's formats or
// clock without affecting the next one.
class PostgresEmitterTest : public ::testing::Test
{
protected:
    PostgresEmitterTest()
    {
        // Registered under owner, package and name, yet the cases call it as
        // PKG_EXPEDICAO.PESO_CAIXA: the current schema supplies the missing owner.
        m_routines.add(Routine{QStringLiteral("KORVA_VEN.PKG_EXPEDICAO.PESO_CAIXA"), true, Type::Number, 1, 1, {}});
        // Takes no arguments. Oracle lets such a function be called without parentheses, so the
        // translator needs this entry to know that KORVA.EMPRESA_ATUAL is a call, and it adds the
        // () the server requires.
        m_routines.add(Routine{QStringLiteral("KORVA.EMPRESA_ATUAL"), true, Type::Number, 0, 0, {}});
        // Used wherever a date and a text meet without a format of their own: DATA || '' becomes
        // to_char(..., 'DD/MM/YYYY'), and the literal '15/12/2026' is read with the same model.
        m_session.nlsDateFormat = QStringLiteral("DD/MM/YYYY");
        // NADA is left out on purpose of this list's types: the cases use it as the bind without a
        // known type. Compared with a column it stays a bare $5, and where text is needed it is
        // cast to text.
        m_binds = {{QStringLiteral("CLI"), Type::Number}, {QStringLiteral("OBS"), Type::Text}, {QStringLiteral("DIA"), Type::Date}};
    }

    // Parses and translates one statement without running it. The dialect defaults to PostgreSQL,
    // so only the test that compares both emitters has to name one. Errors reach the caller as
    // exceptions, which errorOf() relies on.
    Translation translate(const QString &text, Dialect dialect = Dialect::PostgreSql)
    {
        // Built anew on each call, so changes a test makes to m_session beforehand take effect.
        // KORVA_VEN is the schema in which unqualified names such as PEDIDO are looked up. The
        // lambda captures the fixture and answers Type::Unknown for a bind that m_binds lacks.
        const TranslationContext context{m_tables,
                                         m_routines,
                                         QStringLiteral("KORVA_VEN"),
                                         [this](const QString &bind) { return m_binds.value(bind, Type::Unknown); },
                                         {},
                                         {},
                                         QString(),
                                         dialect,
                                         &m_session};
        const auto statement = parseStatement(text);
        // A query is handed over as its select tree together with the source text, while INSERT,
        // UPDATE and DELETE go to translateDml as the whole statement.
        if (statement->kind == ast::StatementKind::Select)
            return translateQuery(*statement->select, text, context);
        return translateDml(*statement, context);
    }

    // Turns a refusal into text that can be compared. Only SqlError is caught: another exception
    // leaves the function and fails the test by itself.
    std::string errorOf(const QString &text)
    {
        try {
            translate(text);
        } catch (const SqlError &error) {
            return error.text().toStdString();
        }
        // Reached when the statement was translated after all. The fixed text makes the comparison
        // fail with a readable message.
        return "no error";
    }

    ServerTables m_tables;
    RoutineRegistry m_routines;
    // Must be set up before translate() is called, since the formats and the clock shape the text
    // that is written.
    SessionState m_session;
    QHash<QString, Type> m_binds;
};

// An Oracle statement and the exact text expected for the server, both as UTF-8 literals.
struct EmitterCase {
    const char *oracle;
    const char *server;
};

// GoogleTest finds this overload by the argument's type and uses it to describe the parameter, so
// a failing row shows its Oracle statement instead of the raw bytes of two pointers.
void PrintTo(const EmitterCase &c, std::ostream *os)
{
    *os << c.oracle;
}

// Joins the fixture, for translate(), with the parameter interface, for GetParam(), so each row
// runs against a fresh session and the same tables.
class EmittedText : public PostgresEmitterTest, public ::testing::WithParamInterface<EmitterCase>
{
};

// Several rows pin NULL and zero rules where the server differs. Its greatest() skips NULLs while
// Oracle's returns NULL, and its mod() fails on a zero divisor where Oracle returns the first
// argument, so both are wrapped in CASE. LIKE without an escape gets ESCAPE '' because the server
// would otherwise treat a backslash as one.
TEST_P(EmittedText, IsWhatTheServerRuns)
{
    // Compares the whole text, including spaces, parentheses and aliases, so a harmless change of
    // layout in the emitter also needs the rows changed. Comparing as std::string lets GoogleTest
    // print both sides readably.
    EXPECT_EQ(translate(QString::fromUtf8(GetParam().oracle)).sql.toStdString(), GetParam().server);
}

// Sources are numbered in the order they are resolved, not the order they are written out. In the
// second (+) row ROMANEIO is s1, PEDIDO s2 and FUNCIONARIO s3, yet the text lists s1, s3, s2,
// because the outer-joined PEDIDO must come last. An inline view is numbered after the tables
// inside it. Dates move by days turned into seconds: DATA + 1.5 adds 1.5 * 86400 = 129600 seconds.
const EmitterCase emitterCases[] = {
    // Names: upper case on Oracle is lower case on the server, always quoted; tables are two names.
    {"SELECT ID, OBS FROM KORVA_VEN.PEDIDO",
     "SELECT s1.\"id\" AS c1, s1.\"obs\" AS c2 FROM \"korva_ven\".\"pedido\" s1"},
    {"SELECT \"Valor\", NUMERO FROM \"Notas\" N",
     "SELECT s1.\"Valor\" AS c1, s1.\"numero\" AS c2 FROM \"korva_ven\".\"Notas\" s1"},
    {"SELECT * FROM V_PEDIDO WHERE NOME = 'A'",
     "SELECT s1.\"id\" AS c1, s1.\"nome\" AS c2 FROM \"korva_ven\".\"v_pedido\" s1 WHERE ((s1.\"nome\" = 'A'))"},
    {"SELECT NAME FROM KORVA.KORVA_SESSION",
     "SELECT s1.\"name\" AS c1 FROM pg_temp.\"korva.korva_session\" s1"},
    // (+): inner sources first, then the outer joins, never a comma before a JOIN.
    {"SELECT P.ID, R.PLACA, F.NOME FROM PEDIDO P, ROMANEIO R, FUNCIONARIO F WHERE P.ROMANEIO = R.ID(+) AND R.MOTORISTA = F.ID(+)",
     "SELECT s1.\"id\" AS c1, s2.\"placa\" AS c2, s3.\"nome\" AS c3 FROM \"korva_ven\".\"pedido\" s1 LEFT JOIN \"korva_ven\".\"romaneio\" s2 ON (s1.\"romaneio\" = s2.\"id\") LEFT JOIN \"korva_ven\".\"funcionario\" s3 ON (s2.\"motorista\" = s3.\"id\")"},
    {"SELECT P.ID, F.NOME FROM ROMANEIO R, PEDIDO P, FUNCIONARIO F WHERE P.ROMANEIO(+) = R.ID AND F.ID = R.MOTORISTA AND P.OBS(+) = 'S'",
     "SELECT s2.\"id\" AS c1, s3.\"nome\" AS c2 FROM \"korva_ven\".\"romaneio\" s1 CROSS JOIN \"korva_ven\".\"funcionario\" s3 LEFT JOIN \"korva_ven\".\"pedido\" s2 ON (s2.\"romaneio\" = s1.\"id\") AND (s2.\"obs\" = 'S') WHERE ((s3.\"id\" = s1.\"motorista\"))"},
    {"SELECT P.ID FROM PEDIDO P, ROMANEIO R WHERE P.ROMANEIO = R.ID",
     "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 CROSS JOIN \"korva_ven\".\"romaneio\" s2 WHERE ((s1.\"romaneio\" = s2.\"id\"))"},
    // Binds: each occurrence its own number, typed by its value; NULL stays untyped.
    {"SELECT ID FROM PEDIDO WHERE CLIENTE = :CLI AND OBS = :OBS AND DATA >= :DIA AND ROMANEIO = :CLI AND PESO = :NADA",
     "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 WHERE ((s1.\"cliente\" = CAST($1 AS numeric)) AND (s1.\"obs\" = CAST($2 AS text)) AND (s1.\"data\" >= CAST($3 AS timestamp(0))) AND (s1.\"romaneio\" = CAST($4 AS numeric)) AND (s1.\"peso\" = $5))"},
    {"SELECT ID FROM PEDIDO WHERE :NADA IS NULL OR OBS = 'a' || :NADA",
     "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 WHERE (((CAST($1 AS text) IS NULL) OR (s1.\"obs\" = NULLIF(concat('a', CAST($2 AS text)), ''))))"},
    // DECODE matches NULL to NULL; NVL is COALESCE of one type; '' is NULL.
    {"SELECT DECODE(OBS, NULL, 'sem', 'X', 1, 'com') FROM PEDIDO",
     "SELECT CASE WHEN s1.\"obs\" IS NOT DISTINCT FROM NULL THEN 'sem' WHEN s1.\"obs\" IS NOT DISTINCT FROM 'X' THEN regexp_replace(CAST(trim_scale(round(CAST(1 AS numeric), 38)) AS text), '^(-?)0[.]', '\\1.') ELSE 'com' END AS c1 FROM \"korva_ven\".\"pedido\" s1"},
    {"SELECT NVL(OBS, ''), NVL(PESO, '0'), NVL(NVL(OBS, PLACA), 'nada') FROM PEDIDO, ROMANEIO",
     "SELECT s1.\"obs\" AS c1, COALESCE(s1.\"peso\", sys.\"korva$number\"('0')) AS c2, COALESCE(s1.\"obs\", s2.\"placa\", 'nada') AS c3 FROM \"korva_ven\".\"pedido\" s1 CROSS JOIN \"korva_ven\".\"romaneio\" s2"},
    // || skips NULL and gives NULL for nothing; numbers and dates become text as Oracle writes them.
    {"SELECT OBS || '-' || ID || NULL, DATA || '' FROM PEDIDO",
     "SELECT NULLIF(concat(s1.\"obs\", '-', regexp_replace(CAST(trim_scale(round(CAST(s1.\"id\" AS numeric), 38)) AS text), '^(-?)0[.]', '\\1.'), NULL), '') AS c1, NULLIF(concat(to_char(s1.\"data\", 'DD/MM/YYYY'), NULL), '') AS c2 FROM \"korva_ven\".\"pedido\" s1"},
    // Inline views and INSERT ... SELECT read their query under an alias.
    {"SELECT * FROM (SELECT ID FROM PEDIDO)",
     "SELECT s2.c1 AS c1 FROM (SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1) s2"},
    {"INSERT INTO FUNCIONARIO (ID, NOME) SELECT ID, OBS FROM PEDIDO",
     "INSERT INTO \"korva_ven\".\"funcionario\" (\"id\", \"nome\") SELECT c1, c2 FROM (SELECT s1.\"id\" AS c1, s1.\"obs\" AS c2 FROM \"korva_ven\".\"pedido\" s1) AS q"},
    // Server routines are functions of the owner's schema.
    {"SELECT PKG_EXPEDICAO.PESO_CAIXA(ID), KORVA.EMPRESA_ATUAL FROM PEDIDO",
     "SELECT \"korva_ven\".\"pkg_expedicao_peso_caixa\"(s1.\"id\") AS c1, \"korva\".\"empresa_atual\"() AS c2 FROM \"korva_ven\".\"pedido\" s1"},
    // DML.
    {"DELETE PEDIDO WHERE ID = 1",
     "DELETE FROM \"korva_ven\".\"pedido\" WHERE (\"korva_ven\".\"pedido\".\"id\" = 1)"},
    {"UPDATE PEDIDO SET PESO = PESO * 2, OBS = :OBS WHERE ID = :CLI",
     "UPDATE \"korva_ven\".\"pedido\" SET \"peso\" = round(CAST((\"korva_ven\".\"pedido\".\"peso\" * 2) AS numeric), 3), \"obs\" = CAST($1 AS text) WHERE (\"korva_ven\".\"pedido\".\"id\" = CAST($2 AS numeric))"},
    {"INSERT INTO PEDIDO (ID, DATA, PESO) VALUES (:CLI, SYSDATE, 1.2345)",
     "INSERT INTO \"korva_ven\".\"pedido\" (\"id\", \"data\", \"peso\") VALUES (round(CAST(CAST($1 AS numeric) AS numeric), 0), localtimestamp(0), round(CAST(1.2345 AS numeric), 3))"},
    // Session values.
    {"SELECT USER, SYSDATE FROM DUAL",
     "SELECT CAST(session_user AS text) AS c1, localtimestamp(0) AS c2 FROM \"sys\".\"dual\" s1"},
    // Numbers and dates.
    {"SELECT ID / 4, MOD(ID, 3), ROUND(PESO, 1), TRUNC(PESO), GREATEST(ID, CLIENTE) FROM PEDIDO",
     "SELECT (CAST(s1.\"id\" AS numeric(1000, 40)) / 4) AS c1, CASE WHEN CAST(3 AS numeric) = 0 THEN CAST(s1.\"id\" AS numeric) ELSE mod(CAST(s1.\"id\" AS numeric), CAST(3 AS numeric)) END AS c2, round(CAST(s1.\"peso\" AS numeric), CAST(trunc(CAST(1 AS numeric)) AS integer)) AS c3, trunc(CAST(s1.\"peso\" AS numeric)) AS c4, CASE WHEN s1.\"id\" IS NULL OR s1.\"cliente\" IS NULL THEN NULL ELSE greatest(s1.\"id\", s1.\"cliente\") END AS c5 FROM \"korva_ven\".\"pedido\" s1"},
    {"SELECT DATA + 1.5, DATA - 1, DATA - :DIA, TRUNC(DATA), TRUNC(DATA, 'MM'), ADD_MONTHS(DATA, 1) FROM PEDIDO",
     "SELECT CAST(s1.\"data\" + make_interval(secs => CAST(1.5 AS numeric) * 86400) AS timestamp(0)) AS c1, CAST(s1.\"data\" + make_interval(secs => CAST(-1 AS numeric) * 86400) AS timestamp(0)) AS c2, (EXTRACT(EPOCH FROM (s1.\"data\" - CAST($1 AS timestamp(0)))) / 86400) AS c3, CAST(oracle.trunc(CAST(s1.\"data\" AS timestamp)) AS timestamp(0)) AS c4, CAST(oracle.trunc(CAST(s1.\"data\" AS timestamp), 'MM') AS timestamp(0)) AS c5, CAST(oracle.add_months(s1.\"data\", CAST(trunc(CAST(1 AS numeric)) AS integer)) AS timestamp(0)) AS c6 FROM \"korva_ven\".\"pedido\" s1"},
    {"SELECT TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS'), TO_CHAR(DATA, 'fmDD \"de\" Month'), TO_CHAR(DATA, 'DDMMRR'), TO_CHAR(ID, '999999'), TO_CHAR(PESO) FROM PEDIDO",
     "SELECT to_char(s1.\"data\", 'DD/MM/YYYY HH24:MI:SS') AS c1, to_char(s1.\"data\", 'FMDD \"de\" FMMonth') AS c2, to_char(s1.\"data\", 'DDMMYY') AS c3, NULLIF(regexp_replace(to_char(CAST(s1.\"id\" AS numeric), '999999'), '^.*#.*$', '#######'), '') AS c4, regexp_replace(CAST(trim_scale(round(CAST(s1.\"peso\" AS numeric), 38)) AS text), '^(-?)0[.]', '\\1.') AS c5 FROM \"korva_ven\".\"pedido\" s1"},
    {"SELECT ID FROM PEDIDO WHERE DATA >= TO_DATE('01/12/2026', 'DD/MM/YYYY') AND DATA < '15/12/2026' AND TO_DATE(DATA) > SYSDATE",
     "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 WHERE ((s1.\"data\" >= sys.\"korva$date\"(CAST(to_timestamp('01/12/2026', 'DD/MM/YYYY') AS timestamp(0)))) AND (s1.\"data\" < sys.\"korva$date\"(CAST(to_timestamp('15/12/2026', 'DD/MM/YYYY') AS timestamp(0)))) AND (sys.\"korva$date\"(CAST(to_timestamp(to_char(s1.\"data\", 'DD/MM/YYYY'), 'DD/MM/YYYY') AS timestamp(0))) > localtimestamp(0)))"},
    {"SELECT TO_NUMBER(OBS), TO_NUMBER(ID) FROM PEDIDO",
     "SELECT sys.\"korva$number\"(s1.\"obs\") AS c1, s1.\"id\" AS c2 FROM \"korva_ven\".\"pedido\" s1"},
    // A NULL format model makes the conversion NULL.
    {"SELECT TO_CHAR(DATA, NULL), TO_DATE(OBS, NULL), TO_NUMBER(OBS, NULL) FROM PEDIDO",
     "SELECT CAST(NULL AS text) AS c1, CAST(NULL AS timestamp(0)) AS c2, CAST(NULL AS numeric) AS c3 FROM \"korva_ven\".\"pedido\" s1"},
    // Texts.
    {"SELECT SUBSTR(OBS, -3, 2), LPAD(ID, 6, '0'), REPLACE(OBS, 'a'), INSTR(OBS, 'x', 1, 2), TRIM(OBS), LTRIM(OBS, '0') FROM PEDIDO",
     "SELECT NULLIF(oracle.substr(s1.\"obs\", CAST((-3) AS numeric), CAST(2 AS numeric)), '') AS c1, NULLIF(lpad(regexp_replace(CAST(trim_scale(round(CAST(s1.\"id\" AS numeric), 38)) AS text), '^(-?)0[.]', '\\1.'), CAST(trunc(CAST(6 AS numeric)) AS integer), '0'), '') AS c2, NULLIF(replace(s1.\"obs\", COALESCE('a', ''), COALESCE(NULL, '')), '') AS c3, oracle.instr(s1.\"obs\", 'x', CAST(trunc(CAST(1 AS numeric)) AS integer), CAST(trunc(CAST(2 AS numeric)) AS integer)) AS c4, NULLIF(trim(BOTH FROM s1.\"obs\"), '') AS c5, NULLIF(ltrim(s1.\"obs\", '0'), '') AS c6 FROM \"korva_ven\".\"pedido\" s1"},
    {"SELECT ID FROM PEDIDO WHERE OBS LIKE 'a\\_%' ESCAPE '\\' OR OBS NOT LIKE '%b'",
     "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 WHERE (((s1.\"obs\" LIKE 'a\\_%' ESCAPE '\\') OR (NOT (s1.\"obs\" LIKE '%b' ESCAPE ''))))"},
    {"SELECT CLIENTE, COUNT(*), SUM(PESO) FROM PEDIDO GROUP BY CLIENTE HAVING COUNT(*) > 1 ORDER BY 2 DESC",
     "SELECT s1.\"cliente\" AS c1, COUNT(*) AS c2, SUM(s1.\"peso\") AS c3 FROM \"korva_ven\".\"pedido\" s1 GROUP BY s1.\"cliente\" HAVING (COUNT(*) > 1) ORDER BY 2 DESC NULLS FIRST"},
    {"SELECT ID FROM PEDIDO WHERE CLIENTE = (SELECT MAX(ID) FROM FUNCIONARIO) AND EXTRACT(YEAR FROM DATA) = 2026",
     "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 WHERE ((s1.\"cliente\" = (SELECT MAX(s2.\"id\") AS c1 FROM \"korva_ven\".\"funcionario\" s2)) AND (EXTRACT(YEAR FROM s1.\"data\") = 2026))"},
};

// Makes one test per row, named by its index. A row put in the middle therefore shifts the names
// of the ones after it.
INSTANTIATE_TEST_SUITE_P(PostgreSql, EmittedText, ::testing::ValuesIn(emitterCases));

TEST_F(PostgresEmitterTest, EveryOccurrenceOfABindIsItsOwnParameter)
{
    const Translation t = translate(QStringLiteral("SELECT ID FROM PEDIDO WHERE CLIENTE = :CLI OR ROMANEIO = :CLI OR OBS = :OBS"));
    // The list runs parallel to the parameters: entry 0 is the name for $1, entry 1 for $2, entry
    // 2 for $3. CLI is listed twice, so its value has to be supplied twice.
    EXPECT_EQ(t.binds, (std::vector<QString>{QStringLiteral("CLI"), QStringLiteral("CLI"), QStringLiteral("OBS")}));
    // If the second CLI reused $1, OBS would be $2 and no $3 would appear.
    EXPECT_TRUE(t.sql.contains(QLatin1String("$3"))) << t.sql.toStdString();
    // The question mark is the placeholder of the SQLite dialect and must not slip into the
    // server's text.
    EXPECT_FALSE(t.sql.contains(u'?')) << t.sql.toStdString();
}

// The statement itself calls its columns c1, c2 and so on. The names an Oracle client expects
// travel separately in t.columns, in select-list order.
TEST_F(PostgresEmitterTest, ResultColumnsKeepOracleNames)
{
    const Translation t = translate(QStringLiteral("SELECT ID, OBS NOTA, \"Valor\", ID + 1 FROM PEDIDO, \"Notas\""));
    // An assertion that stops the test, because the lines below index the vector and would read
    // past its end if columns were missing.
    ASSERT_EQ(t.columns.size(), 4u);
    EXPECT_EQ(t.columns[0].name, QStringLiteral("ID"));
    EXPECT_EQ(t.columns[1].name, QStringLiteral("NOTA"));
    EXPECT_EQ(t.columns[2].name, QStringLiteral("Valor"));
    // An expression without an alias is named after its own text with the spaces removed, so ID +
    // 1 becomes ID+1.
    EXPECT_EQ(t.columns[3].name, QStringLiteral("ID+1"));
    EXPECT_EQ(t.columns[1].type, Type::Text);
}

// Tests with a fixed clock see the same SYSDATE on both backends: the connection binds it.
TEST_F(PostgresEmitterTest, AFixedClockIsABindTheConnectionFills)
{
    // With a clock set, SYSDATE is no longer written as localtimestamp(0). The clock's value
    // doesn't appear in the statement either, only a parameter does.
    m_session.clock = [] { return 46371.4375; };
    const Translation t = translate(QStringLiteral("SELECT SYSDATE, SYSDATE + 1 FROM DUAL"));
    // Each SYSDATE takes its own number, like a named bind, and is cast to timestamp(0) so that it
    // has the type of a date column before the day, 1 * 86400 seconds, is added.
    EXPECT_EQ(t.sql.toStdString(), "SELECT CAST($1 AS timestamp(0)) AS c1, CAST(CAST($2 AS timestamp(0)) + make_interval(secs => "
                                   "CAST(1 AS numeric) * 86400) AS timestamp(0)) AS c2 FROM \"sys\".\"dual\" s1");
    // The name sysdateBind marks the slots that the connection must fill from the clock, as no
    // caller supplies a value for them.
    EXPECT_EQ(t.binds, (std::vector<QString>{sysdateBind, sysdateBind}));
}

// One resolver, two emitters: the same context in SQLite's dialect writes SQLite's text.
TEST_F(PostgresEmitterTest, TheSqliteDialectIsTheEmbeddedDatabasesText)
{
    // Mixes an inner join, an outer join and a bind, the places where the two dialects write
    // different text for the same resolved query.
    const QString query = QStringLiteral("SELECT P.ID FROM PEDIDO P, ROMANEIO R, FUNCIONARIO F WHERE P.ROMANEIO = R.ID AND R.MOTORISTA = F.ID(+) AND P.CLIENTE = :CLI");
    // In SQLite owner and table are one identifier in its stored case, inner sources are separated
    // by commas, and binds are plain question marks without a cast.
    EXPECT_EQ(translate(query, Dialect::Sqlite).sql.toStdString(),
              "SELECT s1.\"ID\" AS c1 FROM \"KORVA_VEN.PEDIDO\" s1, \"KORVA_VEN.ROMANEIO\" s2 LEFT JOIN \"KORVA_VEN.FUNCIONARIO\" s3 "
              "ON (s2.\"MOTORISTA\" = s3.\"ID\") WHERE ((s1.\"ROMANEIO\" = s2.\"ID\") AND (s1.\"CLIENTE\" = ?))");
    // Inner sources are joined by CROSS JOIN because on PostgreSQL JOIN binds tighter than a
    // comma: after "s1, s2 LEFT JOIN s3" the ON condition could not refer to s1.
    EXPECT_EQ(translate(query).sql.toStdString(),
              "SELECT s1.\"id\" AS c1 FROM \"korva_ven\".\"pedido\" s1 CROSS JOIN \"korva_ven\".\"romaneio\" s2 LEFT JOIN "
              "\"korva_ven\".\"funcionario\" s3 ON (s2.\"motorista\" = s3.\"id\") WHERE ((s1.\"romaneio\" = s2.\"id\") AND "
              "(s1.\"cliente\" = CAST($1 AS numeric)))");
}

// A statement with the full error text expected for it. The two session settings have defaults, so
// a row gives them only when the refusal depends on them.
struct UnsupportedCase {
    const char *oracle;
    const char *error;
    // Decimal character first, then the group separator, as in Oracle's NLS_NUMERIC_CHARACTERS.
    // The last row swaps them to ",.".
    const char *numericCharacters = ".,";
    const char *dateFormat = "DD/MM/YYYY";
};

void PrintTo(const UnsupportedCase &c, std::ostream *os)
{
    *os << c.oracle;
}

class NotOnTheServer : public PostgresEmitterTest, public ::testing::WithParamInterface<UnsupportedCase>
{
};

// What the server cannot do as Oracle does fails when translated, never with other rows.
TEST_P(NotOnTheServer, IsRefusedWithOraclesUnimplementedFeature)
{
    // Both settings are put in place before errorOf() translates, replacing those of the fixture.
    // Set afterwards, they would have no effect.
    m_session.nlsNumericCharacters = QString::fromLatin1(GetParam().numericCharacters);
    m_session.nlsDateFormat = QString::fromLatin1(GetParam().dateFormat);
    EXPECT_EQ(errorOf(QString::fromUtf8(GetParam().oracle)), GetParam().error);
}

// A refusal can depend on direction and session. RR is accepted when writing a date, where another
// suite expects YY, but refused when reading one. The row with '15-DEC-26' names no format at all:
// the text is read with the session's DD-MON-RR and fails for the same reason. OBS || PESO fails
// only because the number must become text under ",.". For DDD the message names the element D.
const UnsupportedCase unsupportedCases[] = {
    {"SELECT MONTHS_BETWEEN(DATA, SYSDATE) FROM PEDIDO",
     "ORA-03001: unimplemented feature: MONTHS_BETWEEN is not supported on the database server"},
    {"SELECT TO_NUMBER(OBS, '999') FROM PEDIDO",
     "ORA-03001: unimplemented feature: TO_NUMBER with a format is not supported on the database server"},
    {"SELECT ROWID FROM PEDIDO", "ORA-03001: unimplemented feature: ROWID is not supported on the database server"},
    {"SELECT TO_CHAR(DATA, 'J') FROM PEDIDO",
     "ORA-03001: unimplemented feature: the date format element J is not supported on the database server"},
    {"SELECT TO_CHAR(DATA, 'DDD') FROM PEDIDO",
     "ORA-03001: unimplemented feature: the date format element D is not supported on the database server"},
    {"SELECT TO_CHAR(DATA, :OBS) FROM PEDIDO",
     "ORA-03001: unimplemented feature: TO_CHAR with a format that is not a literal is not supported on the database server"},
    {"SELECT TO_CHAR(PESO, '9G999D99') FROM PEDIDO",
     "ORA-03001: unimplemented feature: the number format 9G999D99 is not supported on the database server"},
    // Reading a two-digit year, the server and Oracle pick different centuries.
    {"SELECT TO_DATE(OBS, 'DD/MM/RR') FROM PEDIDO",
     "ORA-03001: unimplemented feature: the date format element RR is not supported on the database server"},
    {"SELECT ID FROM PEDIDO WHERE DATA < '15-DEC-26'",
     "ORA-03001: unimplemented feature: the date format element RR is not supported on the database server", ".,", "DD-MON-RR"},
    {"SELECT OBS || PESO FROM PEDIDO",
     "ORA-03001: unimplemented feature: NLS_NUMERIC_CHARACTERS ',.' is not supported on the database server", ",."},
};

INSTANTIATE_TEST_SUITE_P(PostgreSql, NotOnTheServer, ::testing::ValuesIn(unsupportedCases));

struct NameCase {
    const char *oracle;
    const char *server;
};

// Names in all upper case become lower case and the reverse, while mixed case stays as it is.
// Lower-case "pedido" must turn into "PEDIDO", or it would clash with the table Oracle stores as
// PEDIDO. A name without letters, such as $1, doesn't change.
TEST(ServerNames, FollowTheCaseOracleStoredThemIn)
{
    const NameCase cases[] = {
        {"PEDIDO", "pedido"}, {"KORVA$USERS", "korva$users"}, {"Pedido", "Pedido"}, {"pedido", "PEDIDO"},
        {"c$$x", "C$$X"},     {"A_1", "a_1"},                 {"$1", "$1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(serverName(QString::fromUtf8(c.oracle)).toStdString(), c.server) << c.oracle;
        // Reading the same pair backwards shows that no information is lost: a name taken from the
        // server's catalog gives back the Oracle name it came from.
        EXPECT_EQ(oracleName(QString::fromUtf8(c.server)).toStdString(), c.oracle) << c.server;
    }
    // PostgreSQL keeps 63 bytes of an identifier by default and cuts off the rest, so two long
    // names could become one. A name of 64 letters is refused with Oracle's error for identifiers
    // that are too long, and the next check shows that 63 still pass.
    EXPECT_EQ(oraCodeOf([] { serverName(QString(64, u'A')); }), "ORA-00972");
    EXPECT_EQ(serverName(QString(63, u'A')), QString(63, u'a'));
    // A quote inside a name is doubled, as SQL requires within quoted identifiers. The mixed case
    // keeps Nota as it is.
    EXPECT_EQ(serverIdentifier(QStringLiteral("Nota \"X\"")).toStdString(), "\"Nota \"\"X\"\"\"");
}

TEST(ServerNames, RoutinesAreFunctionsOfTheirOwnersSchema)
{
    // PostgreSQL has no packages, so package and routine are joined with an underscore into one
    // function name, while the owner stays a separate identifier.
    EXPECT_EQ(serverRoutineName(QStringLiteral("KORVA_VEN.PKG_EXPEDICAO.PESO_CAIXA")).toStdString(), "\"korva_ven\".\"pkg_expedicao_peso_caixa\"");
    // Without a package there are only two parts, and nothing is joined.
    EXPECT_EQ(serverRoutineName(QStringLiteral("KORVA.EMPRESA_ATUAL")).toStdString(), "\"korva\".\"empresa_atual\"");
}

} // namespace
