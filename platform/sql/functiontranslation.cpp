// Finds a built-in function's table entry by name, and the translations shared
// by the functions that are one call of one SQLite or server function.
#include "platform/sql/functiontranslation.h"

#include "platform/sql/error.h"
#include "platform/invariant/invariant.h"

#include <QHash>
#include <QStringList>

namespace korva::sql {

// Arguments are converted by position to the parameter types of the entry. A call may leave out
// trailing optional ones, and the SQLite function then gets just as many as were written.
Bound directCall(const FunctionCall &call)
{
    const FunctionTranslation &function = call.function;
    // The bound is the array's fixed size of four, not the function's own argument limit, which
    // checkArgumentCount tests.
    KORVA_ASSERT(function.sqliteName && call.arguments.size() <= function.parameters.size());
    QStringList parts;
    for (std::size_t i = 0; i < call.arguments.size(); ++i)
        parts << call.emitter.convert(call.arguments[i], function.parameters[i]);
    // Both strings go in with one arg call, so a "%2" inside an argument's SQL is not mistaken for
    // a placeholder.
    return Bound{QStringLiteral("%1(%2)").arg(QLatin1String(function.sqliteName), parts.join(u", ")), function.result};
}

QString serverNumeric(const QString &sql)
{
    return QStringLiteral("CAST(%1 AS numeric)").arg(sql);
}

// PostgreSQL rounds when it casts numeric to integer, so trunc has to come first: 2.7 becomes 2,
// where the bare cast would give 3.
QString serverWholeNumber(const QString &sql)
{
    return QStringLiteral("CAST(trunc(CAST(%1 AS numeric)) AS integer)").arg(sql);
}

QString serverText(const QString &sql)
{
    return QStringLiteral("NULLIF(%1, '')").arg(sql);
}

// Number arguments get a second, explicit cast on top of the emitter's conversion; wholeNumbers
// applies to all number arguments of the entry alike.
Bound serverCall(const FunctionCall &call)
{
    const FunctionTranslation &function = call.function;
    KORVA_ASSERT(function.postgresName && call.arguments.size() <= function.parameters.size());
    QStringList parts;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        QString argument = call.emitter.convert(call.arguments[i], function.parameters[i]);
        if (function.parameters[i] == Type::Number)
            argument = function.wholeNumbers ? serverWholeNumber(argument) : serverNumeric(argument);
        parts << argument;
    }
    const QString sql = QStringLiteral("%1(%2)").arg(QLatin1String(function.postgresName), parts.join(u", "));
    return Bound{function.result == Type::Text ? serverText(sql) : sql, function.result};
}

FunctionTranslation direct(const char *name, const char *sqliteName, const char *postgresName,
                           std::initializer_list<Type> parameters, std::size_t required, Type result)
{
    FunctionTranslation function{.name = name,
                                 .minimum = required,
                                 .maximum = parameters.size(),
                                 .result = result,
                                 .translate = directCall,
                                 .postgres = postgresName ? serverCall : nullptr,
                                 .sqliteName = sqliteName,
                                 .postgresName = postgresName};
    // Must stand before the copy, which would otherwise write past the four-element array.
    KORVA_ASSERT(parameters.size() <= function.parameters.size() && required <= parameters.size());
    std::copy(parameters.begin(), parameters.end(), function.parameters.begin());
    return function;
}

// Works on its own copy of the entry, so it can wrap direct(...) inside a table initializer; the
// SQLite side stays as it was.
FunctionTranslation withServerForm(FunctionTranslation entry, Bound (*postgres)(const FunctionCall &call))
{
    entry.postgres = postgres;
    return entry;
}

// The match is case-sensitive: names arrive in upper case, as the tokenizer folds them. The map is
// built on the first call and keeps pointers into the family tables, so those must live as long as
// the program.
const FunctionTranslation *findFunction(const QString &name)
{
    static const QHash<QString, const FunctionTranslation *> byName = [] {
        QHash<QString, const FunctionTranslation *> functions;
        for (const auto family : {nullFunctions(), stringFunctions(), numberFunctions(), dateFunctions()}) {
            for (const FunctionTranslation &function : family) {
                KORVA_ASSERT(!functions.contains(QLatin1String(function.name))); // one entry per function
                functions.insert(QLatin1String(function.name), &function);
            }
        }
        return functions;
    }();
    return byName.value(name, nullptr);
}

void checkArgumentCount(const FunctionTranslation &function, std::size_t count)
{
    // Tested first, since the general check below would also catch too few arguments: DECODE with
    // two gives ORA-00938, NVL with one gives ORA-00909.
    if (count < function.minimum && function.tooFewIsNotEnough)
        throw SqlError(938, QStringLiteral("not enough arguments for function"));
    if (count < function.minimum || count > function.maximum)
        throw SqlError(909, QStringLiteral("invalid number of arguments"));
}

} // namespace korva::sql
