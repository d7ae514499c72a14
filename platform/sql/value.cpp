// Values as the engine hands them out, and the conversions between its dates
// (days since 1899-12-30) and Qt's local date-times.
#include "platform/sql/value.h"

#include "platform/sql/oraclefunctions.h"
#include "platform/sql/sessionstate.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace korva::sql {

// Day 0 of the count; earlier dates have negative counts.
static const QDate dayZero(1899, 12, 30);

const char *typeName(Type type)
{
    switch (type) {
    case Type::Unknown: return "unknown";
    case Type::Number: return "number";
    case Type::Text: return "text";
    case Type::Date: return "date";
    case Type::Blob: return "blob";
    }
    return "unknown";
}

// Scales to seconds, rounds and scales back, so counts that fall on the same second become the
// same double: 0.50000001 days is 43200.000864 s, which gives 43200 s and exactly 0.5.
double roundToSecond(double days)
{
    return std::round(days * 86400.0) / 86400.0;
}

// Reads dt's own clock fields without converting its zone. The seconds are summed as integers and
// divided once, as roundToSecond does, so both give the same double for the same second. Half a
// second rounds up and may carry: 23:59:59.500 becomes 86400 s, midnight of the next day.
double daysFromDateTime(const QDateTime &dt)
{
    const qint64 day = dayZero.daysTo(dt.date());
    const qint64 seconds = dt.time().msecsSinceStartOfDay() / 1000
        + (dt.time().msec() >= 500 ? 1 : 0);
    return double(day * 86400 + seconds) / 86400.0;
}

// Seconds ahead of UTC of the local wall-clock times of an hour; nullopt
// when the offset changes within it or some of its times do not exist.
static std::optional<int> localOffsetOfHour(const QDate &date, int hour)
{
    // A time skipped by a change of offset can come back valid but moved, so both ends are read
    // back and compared with the times asked for.
    const QDateTime start(date, QTime(hour, 0));
    const QDateTime end(date, QTime(hour, 59, 59));
    if (!start.isValid() || !end.isValid() || start.time() != QTime(hour, 0) || end.time() != QTime(hour, 59, 59)
        || start.offsetFromUtc() != end.offsetFromUtc())
        return std::nullopt;
    return start.offsetFromUtc();
}

QDateTime dateTimeFromDays(double days)
{
    const auto seconds = static_cast<qint64>(std::llround(days * 86400.0));
    qint64 day = seconds / 86400;
    qint64 rest = seconds % 86400;
    // Integer division truncates towards zero, so a negative count needs a borrow: -0.25 days is
    // -21600 s, day 0 and rest -21600, which becomes day -1 and rest 64800, 1899-12-29 18:00.
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    const QDate date = dayZero.addDays(day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(rest * 1000));
    // Local time asks the C library for the zone on every conversion; the
    // offset is kept per hour, and the hour of a change of offset goes the slow way.
    thread_local QHash<qint64, std::optional<int>> offsets;
    const qint64 hour = day * 24 + rest / 3600;
    auto it = offsets.constFind(hour);
    if (it == offsets.cend()) {
        // Checked before the insert, so the table stops growing at 65537 hours; clearing
        // invalidates it, which the insert then sets again.
        if (offsets.size() > 65536)
            offsets.clear();
        it = offsets.insert(hour, localOffsetOfHour(date, int(rest / 3600)));
    }
    if (!*it)
        return QDateTime(date, time);
    // The result carries a fixed offset instead of local time: date arithmetic on it keeps that
    // offset even across a change of the local one.
    return QDateTime(date, time, Qt::OffsetFromUTC, **it);
}

// The date test comes first because a Date column may hold a plain number, which toDate takes as a
// day count.
QString displayText(const Value &value, Type type, const SessionState &session)
{
    if (value.isNull())
        return {};
    if (type == Type::Date || value.isDate())
        return oracle::formatDate(value.toDate().days, session.nlsDateFormat);
    if (value.isBlob())
        return QStringLiteral("<BLOB %1 bytes>").arg(value.toBlob().size());
    return value.toText();
}

Value Value::date(const QDateTime &dt)
{
    return Value(DateValue{daysFromDateTime(dt)});
}

Type Value::type() const
{
    if (isNumber())
        return Type::Number;
    if (isText())
        return Type::Text;
    if (isDate())
        return Type::Date;
    if (isBlob())
        return Type::Blob;
    return Type::Unknown;
}

// Integers skip the double, which is exact only up to 2^53; the rest rounds halves away from zero,
// 2.5 to 3 and -2.5 to -3.
std::int64_t Value::toInteger() const
{
    if (isInteger())
        return std::get<std::int64_t>(m_data);
    return std::int64_t(std::llround(toDouble()));
}

// NULL and blobs count as 0.
double Value::toDouble() const
{
    if (isInteger())
        return double(std::get<std::int64_t>(m_data));
    if (isReal())
        return std::get<double>(m_data);
    if (isDate())
        return std::get<DateValue>(m_data).days;
    if (isText())
        return oracle::toNumber(std::get<QString>(m_data));
    return 0;
}

QString Value::toText() const
{
    if (isInteger())
        return oracle::integerToText(std::get<std::int64_t>(m_data));
    if (isReal())
        return oracle::numberToText(std::get<double>(m_data));
    if (isText())
        return std::get<QString>(m_data);
    if (isDate())
        return toDateTime().toString(Qt::ISODate);
    if (isBlob())
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    return {};
}

// Text is read as a number of days, not as a written date, and NULL gives day 0, so a caller that
// must tell NULL apart tests isNull first, as toDateTime does.
DateValue Value::toDate() const
{
    if (isDate())
        return std::get<DateValue>(m_data);
    return DateValue{toDouble()};
}

QDateTime Value::toDateTime() const
{
    if (isNull())
        return {};
    return dateTimeFromDays(toDate().days);
}

// Anything but a blob goes through its text: the number 12 becomes the two bytes "12", and NULL an
// empty array.
QByteArray Value::toBlob() const
{
    if (isBlob())
        return std::get<QByteArray>(m_data);
    return toText().toUtf8();
}

} // namespace korva::sql
