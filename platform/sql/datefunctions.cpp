// Date functions. Oracle's dates are day numbers in SQLite, so date
// arithmetic and these functions are ora_* SQLite functions over them (see
// dateformat.cpp); the server's dates are timestamp(0), and orafce gives
// Oracle's month arithmetic.
#include "platform/sql/functiontranslation.h"

#include "platform/sql/postgresformat.h"
#include "platform/sql/sqltext.h"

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

Bound serverToDate(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const Emitter &emitter = call.emitter;
    const Bound source{a[0].type == Type::Text || a[0].type == Type::Unknown ? a[0].sql : emitter.convert(a[0], Type::Text), Type::Text};
    if (a.size() == 1)
        return Bound{emitter.asDate(source)};
    if (isNullLiteral(a[1]))
        return Bound{QStringLiteral("CAST(NULL AS timestamp(0))")};
    const std::optional<QString> format = literalText(a[1]);
    if (!format)
        unsupportedOnServer(QStringLiteral("TO_DATE with a format that is not a literal"));
    return Bound{serverDateFromText(source.sql, *format)};
}

// orafce's functions take a timestamp with time zone: the session's zone goes there and back.
Bound serverAddMonths(const FunctionCall &call)
{
    const Emitter &emitter = call.emitter;
    return Bound{QStringLiteral("CAST(oracle.add_months(%1, %2) AS timestamp(0))")
                     .arg(emitter.asDate(call.arguments[0]), serverWholeNumber(emitter.asNumber(call.arguments[1])))};
}

Bound serverLastDay(const FunctionCall &call)
{
    return Bound{QStringLiteral("CAST(oracle.last_day(%1) AS timestamp(0))").arg(call.emitter.asDate(call.arguments[0]))};
}

// MONTHS_BETWEEN has no server form: orafce's leaves the time of day out of the fraction.
const FunctionTranslation table[] = {
    {.name = "TO_DATE", .minimum = 1, .maximum = 2, .result = date, .translate = toDate, .postgres = serverToDate},
    withServerForm(direct("ADD_MONTHS", "ora_add_months", nullptr, {date, number}, 2, date), serverAddMonths),
    withServerForm(direct("LAST_DAY", "ora_last_day", nullptr, {date}, 1, date), serverLastDay),
    direct("MONTHS_BETWEEN", "ora_months_between", nullptr, {date, date}, 2, number),
};

} // namespace

std::span<const FunctionTranslation> dateFunctions()
{
    return table;
}

} // namespace korva::sql
