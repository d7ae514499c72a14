// The built-in function table against Oracle's own argument counts: a wrong
// minimum or maximum in an entry would let a call Oracle refuses through, or
// refuse one Oracle takes.
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/functiontranslation.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace korva::sql;

namespace {

// Bounds are inclusive. tooFew is the code expected one argument below the minimum; DECODE
// overrides the default with 938. One argument above the maximum is checked against 909 directly,
// so it needs no field.
struct OracleArity {
    std::size_t minimum;
    std::size_t maximum; // unlimited: no maximum
    int tooFew = 909;
};

// Oracle's argument counts; where Oracle sets no practical limit, the engine
// takes up to 1000 arguments.
const std::map<std::string, OracleArity> oracleArities = {
    {"NVL", {2, 2}},        {"COALESCE", {1, 1000}},   {"NVL2", {3, 3}},           {"DECODE", {3, unlimited, 938}},
    {"UPPER", {1, 1}},      {"LOWER", {1, 1}},         {"INITCAP", {1, 1}},        {"SUBSTR", {2, 3}},
    {"LTRIM", {1, 2}},      {"RTRIM", {1, 2}},         {"REPLACE", {2, 3}},        {"LPAD", {2, 3}},
    {"RPAD", {2, 3}},       {"CHR", {1, 1}},           {"LENGTH", {1, 1}},         {"INSTR", {2, 4}},
    {"ASCII", {1, 1}},      {"TO_CHAR", {1, 2}},       {"TO_NUMBER", {1, 2}},      {"TRUNC", {1, 2}},
    {"ROUND", {1, 2}},      {"GREATEST", {1, 1000}},   {"LEAST", {1, 1000}},       {"ABS", {1, 1}},
    {"MOD", {2, 2}},        {"FLOOR", {1, 1}},         {"CEIL", {1, 1}},           {"SIGN", {1, 1}},
    {"POWER", {2, 2}},      {"SQRT", {1, 1}},          {"TO_DATE", {1, 2}},        {"ADD_MONTHS", {2, 2}},
    {"LAST_DAY", {1, 1}},   {"MONTHS_BETWEEN", {2, 2}},
};

// NULL serves for every argument, so the count is the only thing that varies. callOf("NVL", 2)
// gives SELECT NVL(NULL, NULL) FROM DUAL, and a count of 0 gives empty parentheses.
QString callOf(const char *name, std::size_t arguments)
{
    QStringList nulls;
    for (std::size_t i = 0; i < arguments; ++i)
        nulls << QStringLiteral("NULL");
    return QStringLiteral("SELECT %1(%2) FROM DUAL").arg(QLatin1String(name), nulls.join(u", "));
}

// Only translates the statement and never runs it, so the counts must be refused at translation. 0
// means accepted; an exception other than SqlError escapes and fails the test.
int errorOf(Connection &connection, const QString &statement)
{
    try {
        connection.translate(statement);
    } catch (const SqlError &error) {
        return error.code();
    }
    return 0;
}

TEST(FunctionTable, EveryEntryTakesTheArgumentCountsOracleTakes)
{
    auto connection = Connection::create(QStringLiteral(":memory:"), QStringLiteral("KORVA"));
    std::size_t entries = 0;
    for (const auto family : {nullFunctions(), stringFunctions(), numberFunctions(), dateFunctions()}) {
        for (const FunctionTranslation &function : family) {
            ++entries;
            SCOPED_TRACE(function.name);
            const auto oracle = oracleArities.find(function.name);
            // Must be an ASSERT: the iterator is dereferenced below, which is invalid at end().
            ASSERT_NE(oracle, oracleArities.end()) << "a built-in Oracle does not have";
            // Compares addresses, not names: the lookup has to land on this very entry. Two
            // entries sharing a name could not both pass.
            EXPECT_EQ(findFunction(QLatin1String(function.name)), &function);
            const OracleArity arity = oracle->second;
            EXPECT_EQ(errorOf(*connection, callOf(function.name, arity.minimum)), 0);
            // minimum is unsigned, so a row with minimum 0 would wrap around here; the smallest in
            // the list is 1.
            EXPECT_EQ(errorOf(*connection, callOf(function.name, arity.minimum - 1)), arity.tooFew);
            // DECODE is the one row without a maximum, so it has no upper edge to probe.
            if (arity.maximum != unlimited) {
                EXPECT_EQ(errorOf(*connection, callOf(function.name, arity.maximum)), 0);
                EXPECT_EQ(errorOf(*connection, callOf(function.name, arity.maximum + 1)), 909);
            }
        }
    }
    // No built-in of the list above is missing from the table.
    EXPECT_EQ(entries, oracleArities.size());
}

} // namespace
