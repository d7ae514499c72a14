// Deep and long statements, built by generators: nesting the engine refuses
// with ORA-03095 instead of exhausting the stack, parentheses read in one pass,
// and chains Oracle accepts that run however long they are.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/parser.h"

#include <gtest/gtest.h>

using namespace korva::sql;

namespace {

// open^depth + core + close^depth
QString nested(const QString &open, const QString &core, const QString &close, int depth)
{
    return open.repeated(depth) + core + close.repeated(depth);
}

// core op core op ... with count operators
QString chained(const QString &core, const QString &op, int count)
{
    QStringList terms;
    for (int i = 0; i <= count; ++i)
        terms << core;
    return terms.join(op);
}

QString firstValue(Connection &connection, const QString &query)
{
    auto cursor = connection.query(query);
    if (!cursor->next())
        return QStringLiteral("<no row>");
    return displayText(cursor->value(0), cursor->columns()[0].type, connection.session());
}

std::string errorOf(Connection &connection, const QString &statement)
{
    try {
        auto result = connection.execute(statement);
        if (result.cursor)
            while (result.cursor->next()) {
            }
    } catch (const SqlError &error) {
        return error.text().toStdString();
    }
    return "no error";
}

struct Nesting {
    const char *name;
    QString open;
    QString core;
    QString close;
};

const Nesting nestings[] = {
    {"parentheses", "(", "1", ")"},
    {"NOT", "NOT ", "1 = 1", ""},
    {"signs", "- ", "1", ""},
    {"function calls", "NVL(", "1", ", 0)"},
    {"concatenation", "'a' || (", "'b'", ")"},
    {"scalar subqueries", "(SELECT ", "1", " FROM DUAL)"},
    {"CASE", "CASE WHEN 1 = 1 THEN ", "1", " END"},
};

QString statementAround(const Nesting &n, int depth)
{
    const QString inner = nested(n.open, n.core, n.close, depth);
    return n.core.contains(u'=') ? QStringLiteral("SELECT 1 FROM DUAL WHERE %1").arg(inner)
                                 : QStringLiteral("SELECT %1 FROM DUAL").arg(inner);
}

TEST(Nesting, TooDeepIsRefusedWithoutExhaustingTheStack)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    for (const Nesting &n : nestings) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(errorOf(*c, statementAround(n, 100000)), "ORA-03095: expression level is too deep, maximum 200");
        // Moderate nesting runs.
        EXPECT_EQ(errorOf(*c, statementAround(n, 4)), "no error");
    }
    // A block inside a block inside ...
    EXPECT_EQ(errorOf(*c, nested("BEGIN ", "NULL;", " END;", 100000)), "ORA-03095: expression level is too deep, maximum 200");
    // The session goes on.
    EXPECT_EQ(firstValue(*c, "SELECT 1 FROM DUAL"), "1");
}

TEST(Nesting, DepthBeyondWhatTheStatementBecomesForSqliteIsNamed)
{
    // Within the engine's own limit, but nested deeper than SQLite parses.
    auto c = Connection::create(":memory:", "SYSTEM");
    EXPECT_EQ(errorOf(*c, QStringLiteral("SELECT %1 FROM DUAL").arg(nested("UPPER(", "'a'", ")", 60))).substr(0, 48),
              "ORA-03095: expression level is too deep, maximum");
}

TEST(Nesting, AViewNestsNoDeeperThanAQueryCanReadIt)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    c->execute("CREATE VIEW V0 AS SELECT 1 N FROM DUAL");
    int created = 0;
    std::string refusal;
    while (created < 300) {
        refusal = errorOf(*c, QStringLiteral("CREATE VIEW V%1 AS SELECT N FROM V%2").arg(created + 1).arg(created));
        if (refusal != "no error")
            break;
        ++created;
    }
    EXPECT_EQ(refusal.substr(0, 48), "ORA-03095: expression level is too deep, maximum");
    EXPECT_GT(created, 5);
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT N FROM V%1").arg(created)), "1");
}

TEST(Nesting, ParenthesesAreReadInOnePass)
{
    // Each "((SELECT" used to be parsed twice, once to guess what it opened:
    // 2^depth parses. These finish at once now.
    for (int depth : {30, 60, 90}) {
        SCOPED_TRACE(depth);
        const QString query = nested("(", "(SELECT 1 FROM DUAL) || 'x'", ")", depth);
        EXPECT_NO_THROW(parseStatement(QStringLiteral("SELECT %1 FROM DUAL").arg(query)));
        EXPECT_NO_THROW(parseStatement(QStringLiteral("SELECT 1 FROM DUAL WHERE 1 IN %1").arg(nested("(", "SELECT 1 FROM DUAL", ")", depth))));
    }
}

TEST(Nesting, LongChainsRunAsOracleRunsThem)
{
    auto c = Connection::create(":memory:", "SYSTEM");
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT %1 FROM DUAL").arg(chained("'a'", " || ", 33))), QString(34, u'a'));
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT %1 FROM DUAL").arg(chained("'ab'", " || ", 1000))).size(), 2002);
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT %1 FROM DUAL").arg(chained("1", " + ", 200))), "201");
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT %1 FROM DUAL").arg(chained("2", " * ", 39))), "1099511627776");
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT 10 %1 FROM DUAL").arg(QStringLiteral(" - 1").repeated(200))), "-190");
    QStringList terms;
    for (int i = 0; i < 999; ++i)
        terms << QStringLiteral("DUMMY = '%1'").arg(i == 998 ? QStringLiteral("X") : QString::number(i));
    EXPECT_EQ(firstValue(*c, "SELECT COUNT(*) FROM DUAL WHERE " + terms.join(" OR ")), "1");
    EXPECT_EQ(firstValue(*c, "SELECT COUNT(*) FROM DUAL WHERE " + terms.mid(0, 998).join(" AND ")), "0");
    EXPECT_EQ(firstValue(*c, QStringLiteral("SELECT %1 FROM DUAL").arg(nested("NVL(", "NULL", ", 7)", 50))), "7");
    // Oracle's order of evaluation survives the flattening.
    EXPECT_EQ(firstValue(*c, "SELECT 1 || 2 + 3 || 4 FROM DUAL"), "154");
    EXPECT_EQ(firstValue(*c, "SELECT 10 - 2 - 3 + 1 * 4 / 2 FROM DUAL"), "7");
    EXPECT_EQ(firstValue(*c, "SELECT TO_CHAR(SYSDATE - SYSDATE + 1 - 1) FROM DUAL"), "0");
}


// n arguments, the last one the first that is not NULL.
QString coalesceOf(int count)
{
    return QStringLiteral("COALESCE(%1%2)").arg(QStringLiteral("NULL, ").repeated(count - 1)).arg(count);
}

// NVL nested depth deep, the outermost fallback the only value.
QString nvlNested(int depth)
{
    QString expression = QStringLiteral("NULL");
    for (int level = 1; level <= depth; ++level)
        expression = QStringLiteral("NVL(%1, %2)").arg(expression, level == depth ? QString::number(depth) : QStringLiteral("NULL"));
    return expression;
}

// Around the lengths where the flat SQLite call is cut into groups.
struct Fallbacks {
    const char *name;
    QString query;
    QString expected;
};

TEST(Nesting, FallbackListsOfAnyLengthGiveOraclesResult)
{
    const QString threeRows = QStringLiteral("(SELECT 1 X FROM DUAL UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 3 FROM DUAL)");
    QStringList greatest;
    for (int i = 1; i <= 100; ++i)
        greatest << QString::number(i);
    std::vector<Fallbacks> cases;
    for (int count : {1, 2, 99, 100, 101, 199, 200, 201, 301, 1000})
        cases.push_back({"COALESCE", QStringLiteral("SELECT %1 FROM DUAL").arg(coalesceOf(count)), QString::number(count)});
    for (int depth : {1, 99, 100, 101, 150})
        cases.push_back({"NVL", QStringLiteral("SELECT %1 FROM DUAL").arg(nvlNested(depth)), QString::number(depth)});
    // The 101st argument on its own would make SQLite's MAX an aggregate: three rows must stay three.
    cases.push_back({"GREATEST", QStringLiteral("SELECT COUNT(*) FROM (SELECT GREATEST(%1, X) G FROM %2)").arg(greatest.join(", "), threeRows),
                     QStringLiteral("3")});
    auto c = Connection::create(":memory:", "SYSTEM");
    for (const Fallbacks &fallbacks : cases) {
        SCOPED_TRACE(fallbacks.name + std::string(" ") + fallbacks.expected.toStdString() + ": " + fallbacks.query.left(80).toStdString());
        try {
            EXPECT_EQ(firstValue(*c, fallbacks.query), fallbacks.expected);
        } catch (const SqlError &error) {
            ADD_FAILURE() << error.text().toStdString();
        }
    }
}

} // namespace
