// Number functions, TO_CHAR and TO_NUMBER. TO_CHAR, TRUNC and ROUND take a
// date too: their translation depends on the type of the first argument.
#include "platform/sql/functiontranslation.h"

#include "platform/sql/postgresformat.h"
#include "platform/sql/sqltext.h"

namespace korva::sql {

namespace {

constexpr Type number = Type::Number;

// ", format" for an optional second argument.
QString optionalText(const FunctionCall &call)
{
    const auto &a = call.arguments;
    return a.size() > 1 ? QStringLiteral(", ") + call.emitter.asText(a[1]) : QString();
}

Bound toChar(const FunctionCall &call)
{
    const auto &a = call.arguments;
    if (a[0].type == Type::Date)
        return Bound{QStringLiteral("ora_date_to_char(%1%2)").arg(a[0].sql, optionalText(call))};
    if (a[0].type == Type::Text && a.size() == 1)
        return Bound{a[0].sql};
    return Bound{QStringLiteral("ora_num_to_char(%1%2)").arg(call.emitter.asNumber(a[0]), optionalText(call))};
}

Bound toNumber(const FunctionCall &call)
{
    const auto &a = call.arguments;
    if (a[0].type == Type::Date)
        inconsistentTypes(Type::Number, Type::Date);
    return Bound{QStringLiteral("ora_to_number(%1%2)").arg(a[0].sql, optionalText(call))};
}

// TRUNC and ROUND: of a date to a unit of its format model, of a number to digits.
Bound truncateOrRound(const FunctionCall &call, const char *dateFunction, const char *numberFunction)
{
    const auto &a = call.arguments;
    if (a[0].type == Type::Date)
        return Bound{QStringLiteral("%1(%2%3)").arg(QLatin1String(dateFunction), a[0].sql, optionalText(call)), Type::Date};
    const QString digits = a.size() > 1 ? QStringLiteral(", ") + call.emitter.asNumber(a[1]) : QString();
    return Bound{QStringLiteral("%1(%2%3)").arg(QLatin1String(numberFunction), call.emitter.asNumber(a[0]), digits), Type::Number};
}

Bound trunc(const FunctionCall &call)
{
    return truncateOrRound(call, "ora_trunc_date", "ora_trunc_num");
}

Bound round(const FunctionCall &call)
{
    return truncateOrRound(call, "ora_round_date", "ora_round_num");
}

// GREATEST and LEAST: every argument takes the first one's type.
Bound extreme(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const Type type = a[0].type;
    QStringList parts;
    for (const Bound &b : a)
        parts << call.emitter.convert(b, type);
    if (parts.size() == 1)
        return Bound{parts[0], type};
    return Bound{variadicCall(QLatin1String(call.function.sqliteName), parts), type};
}

// The server's forms. Formats must be literals the server writes as Oracle does.
QString serverFormat(const FunctionCall &call, const char *function)
{
    const std::optional<QString> format = literalText(call.arguments[1]);
    if (!format)
        unsupportedOnServer(QStringLiteral("%1 with a format that is not a literal").arg(QLatin1String(function)));
    return *format;
}

Bound serverToChar(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const Emitter &emitter = call.emitter;
    if (a.size() == 1)
        return Bound{emitter.convert(a[0], Type::Text)};
    if (isNullLiteral(a[1]))
        return Bound{QStringLiteral("CAST(NULL AS text)")};
    if (a[0].type == Type::Date)
        return Bound{QStringLiteral("to_char(%1, %2)").arg(a[0].sql, textLiteral(serverDateFormat(serverFormat(call, "TO_CHAR"), FormatUse::Writing)))};
    // A number too wide for the format is all #, one more than the format is long (the server keeps the sign).
    const QString format = serverNumberFormat(serverFormat(call, "TO_CHAR"));
    const QString overflow = QString(format.size() - (format.startsWith(QLatin1String("FM")) ? 2 : 0) + 1, u'#');
    return Bound{serverText(QStringLiteral("regexp_replace(to_char(%1, %2), '^.*#.*$', '%3')")
                                .arg(serverNumeric(emitter.asNumber(a[0])), textLiteral(format), overflow))};
}

// The server's to_number reads what Oracle refuses: only the format-less conversion is the same.
Bound serverToNumber(const FunctionCall &call)
{
    const auto &a = call.arguments;
    if (a[0].type == Type::Date)
        inconsistentTypes(Type::Number, Type::Date);
    if (a.size() > 1 && isNullLiteral(a[1]))
        return Bound{QStringLiteral("CAST(NULL AS numeric)")};
    if (a.size() > 1)
        unsupportedOnServer(QStringLiteral("TO_NUMBER with a format"));
    if (a[0].type == Type::Number)
        return Bound{a[0].sql};
    return Bound{call.emitter.asNumber(Bound{a[0].sql, Type::Text})};
}

// Dates through orafce's oracle.trunc and oracle.round, which take Oracle's format models.
Bound serverTruncateOrRound(const FunctionCall &call, const char *function)
{
    const auto &a = call.arguments;
    const Emitter &emitter = call.emitter;
    if (a[0].type == Type::Date) {
        const QString unit = a.size() > 1 ? QStringLiteral(", ") + emitter.asText(a[1]) : QString();
        return Bound{QStringLiteral("CAST(oracle.%1(CAST(%2 AS timestamp)%3) AS timestamp(0))").arg(QLatin1String(function), a[0].sql, unit),
                     Type::Date};
    }
    const QString digits = a.size() > 1 ? QStringLiteral(", ") + serverWholeNumber(emitter.asNumber(a[1])) : QString();
    return Bound{QStringLiteral("%1(%2%3)").arg(QLatin1String(function), serverNumeric(emitter.asNumber(a[0])), digits), Type::Number};
}

Bound serverTrunc(const FunctionCall &call)
{
    return serverTruncateOrRound(call, "trunc");
}

Bound serverRound(const FunctionCall &call)
{
    return serverTruncateOrRound(call, "round");
}

// The server's greatest and least skip NULLs; Oracle's give NULL.
Bound serverExtreme(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const Type type = a[0].type;
    QStringList parts;
    QStringList nulls;
    for (const Bound &b : a) {
        parts << call.emitter.convert(b, type);
        nulls << parts.back() + QStringLiteral(" IS NULL");
    }
    if (parts.size() == 1)
        return Bound{parts[0], type};
    return Bound{QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2(%3) END")
                     .arg(nulls.join(QStringLiteral(" OR ")), QLatin1String(call.function.postgresName), parts.join(QStringLiteral(", "))),
                 type};
}

// MOD(n, 0) is n in Oracle; the server divides by zero.
Bound serverMod(const FunctionCall &call)
{
    const QString n = serverNumeric(call.emitter.asNumber(call.arguments[0]));
    const QString m = serverNumeric(call.emitter.asNumber(call.arguments[1]));
    return Bound{QStringLiteral("CASE WHEN %2 = 0 THEN %1 ELSE mod(%1, %2) END").arg(n, m), number};
}

const FunctionTranslation table[] = {
    {.name = "TO_CHAR", .minimum = 1, .maximum = 2, .result = Type::Text, .translate = toChar, .postgres = serverToChar},
    {.name = "TO_NUMBER", .minimum = 1, .maximum = 2, .result = number, .translate = toNumber, .postgres = serverToNumber},
    {.name = "TRUNC", .minimum = 1, .maximum = 2, .result = typeOfArguments, .translate = trunc, .postgres = serverTrunc},
    {.name = "ROUND", .minimum = 1, .maximum = 2, .result = typeOfArguments, .translate = round, .postgres = serverRound},
    {.name = "GREATEST", .minimum = 1, .maximum = 1000, .result = typeOfArguments, .translate = extreme, .postgres = serverExtreme,
     .sqliteName = "max", .postgresName = "greatest"},
    {.name = "LEAST", .minimum = 1, .maximum = 1000, .result = typeOfArguments, .translate = extreme, .postgres = serverExtreme,
     .sqliteName = "min", .postgresName = "least"},
    //     name     SQLite function  server function  argument types    required  result
    direct("ABS",   "abs",       "abs",   {number},         1, number),
    withServerForm(direct("MOD", "ora_mod", nullptr, {number, number}, 2, number), serverMod),
    direct("FLOOR", "ora_floor", "floor", {number},         1, number),
    direct("CEIL",  "ora_ceil",  "ceil",  {number},         1, number),
    direct("SIGN",  "ora_sign",  "sign",  {number},         1, number),
    direct("POWER", "ora_power", "power", {number, number}, 2, number),
    direct("SQRT",  "ora_sqrt",  "sqrt",  {number},         1, number),
};

} // namespace

std::span<const FunctionTranslation> numberFunctions()
{
    return table;
}

} // namespace korva::sql
