// Date functions. Oracle's dates are day numbers here, so date arithmetic and
// these functions are ora_* SQLite functions over them (see dateformat.cpp).
#include "platform/sql/functiontranslation.h"

namespace korva::sql {

namespace {

constexpr Type date = Type::Date;
constexpr Type number = Type::Number;

// What is not text is written as text first: a date in the session's date
// format, which TO_DATE then reads back.
Bound toDate(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const QString source = a[0].type == Type::Text || a[0].type == Type::Unknown ? a[0].sql : call.emitter.convert(a[0], Type::Text);
    const QString format = a.size() > 1 ? QStringLiteral(", ") + call.emitter.asText(a[1]) : QString();
    return Bound{QStringLiteral("ora_to_date(%1%2)").arg(source, format)};
}

const FunctionTranslation table[] = {
    {.name = "TO_DATE", .minimum = 1, .maximum = 2, .result = date, .translate = toDate},
    //     name              SQLite function        argument types  required  result
    direct("ADD_MONTHS",     "ora_add_months",     {date, number}, 2, date),
    direct("LAST_DAY",       "ora_last_day",       {date},         1, date),
    direct("MONTHS_BETWEEN", "ora_months_between", {date, date},   2, number),
};

} // namespace

std::span<const FunctionTranslation> dateFunctions()
{
    return table;
}

} // namespace korva::sql
