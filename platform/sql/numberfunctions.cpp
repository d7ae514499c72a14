// Number functions, TO_CHAR and TO_NUMBER. TO_CHAR, TRUNC and ROUND take a
// date too: their translation depends on the type of the first argument.
#include "platform/sql/functiontranslation.h"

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

const FunctionTranslation table[] = {
    {.name = "TO_CHAR", .minimum = 1, .maximum = 2, .result = Type::Text, .translate = toChar},
    {.name = "TO_NUMBER", .minimum = 1, .maximum = 2, .result = number, .translate = toNumber},
    {.name = "TRUNC", .minimum = 1, .maximum = 2, .result = typeOfArguments, .translate = trunc},
    {.name = "ROUND", .minimum = 1, .maximum = 2, .result = typeOfArguments, .translate = round},
    {.name = "GREATEST", .minimum = 1, .maximum = 1000, .result = typeOfArguments, .translate = extreme, .sqliteName = "max"},
    {.name = "LEAST", .minimum = 1, .maximum = 1000, .result = typeOfArguments, .translate = extreme, .sqliteName = "min"},
    //     name     SQLite function  argument types    required  result
    direct("ABS",   "abs",       {number},         1, number),
    direct("MOD",   "ora_mod",   {number, number}, 2, number),
    direct("FLOOR", "ora_floor", {number},         1, number),
    direct("CEIL",  "ora_ceil",  {number},         1, number),
    direct("SIGN",  "ora_sign",  {number},         1, number),
    direct("POWER", "ora_power", {number, number}, 2, number),
    direct("SQRT",  "ora_sqrt",  {number},         1, number),
};

} // namespace

std::span<const FunctionTranslation> numberFunctions()
{
    return table;
}

} // namespace korva::sql
