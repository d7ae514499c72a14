// Values and types as the embedded database hands them out.
//
// Dates travel as the number of days since 1899-12-30 with the time of day as
// the fraction, always on a whole second, which is how SQLite stores them too.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <type_traits>
#include <variant>

namespace korva::sql {

enum class Type { Unknown, Number, Text, Date, Blob };

const char *typeName(Type type);

struct DateValue {
    double days = 0;
    friend bool operator==(DateValue, DateValue) = default;
};

class Value
{
public:
    Value() = default;
    template <typename Integer>
        requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
    Value(Integer v) : m_data(std::int64_t(v)) {}
    Value(double v) : m_data(v) {}
    Value(const QString &v) : m_data(v) {}
    Value(const char *v) : m_data(QString::fromUtf8(v)) {}
    Value(DateValue v) : m_data(v) {}
    Value(const QByteArray &v) : m_data(v) {}

    static Value date(const QDateTime &dt);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_data); }
    bool isReal() const { return std::holds_alternative<double>(m_data); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isDate() const { return std::holds_alternative<DateValue>(m_data); }
    bool isBlob() const { return std::holds_alternative<QByteArray>(m_data); }

    // The type a bind of this value has in a statement.
    Type type() const;

    std::int64_t toInteger() const;
    double toDouble() const;
    QString toText() const; // numbers as Oracle writes them, dates as ISO text
    DateValue toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBlob() const;

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString, DateValue, QByteArray> m_data;
};

struct SessionState;

// A value as people read it: NULL as an empty text, numbers as Oracle writes
// them, dates in the session's date format.
QString displayText(const Value &value, Type type, const SessionState &session);

// Day count (see above) <-> local wall-clock date and time, rounded to the second.
double daysFromDateTime(const QDateTime &dt);
QDateTime dateTimeFromDays(double days);
// Rounds a day count to the nearest whole second.
double roundToSecond(double days);

} // namespace korva::sql
