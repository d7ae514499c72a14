#include "platform/sql/pgcursor.h"

#include "platform/sql/pgclient.h"
#include "platform/sql/utf.h"

#include "platform/invariant/invariant.h"

#include <QDate>

#include <charconv>

namespace korva::sql {

namespace {

bool isWholeNumber(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = text.front() == '-' ? 1 : 0; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

double toDouble(QByteArrayView text)
{
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Value numberValue(QByteArrayView text)
{
    std::int64_t whole = 0;
    if (isWholeNumber(text)) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (error == std::errc() && end == text.data() + text.size())
            return Value(whole);
    }
    return Value(toDouble(text));
}

// Reads the digits at text[at...] up to the first other character.
qint64 digits(QByteArrayView text, qsizetype &at)
{
    qint64 number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        number = number * 10 + (text[at] - '0');
    return number;
}

// The server's ISO text, "2026-12-15 10:30:00", perhaps with a fraction of a
// second, a date column's "2026-12-15", and " BC" after a date before year 1.
// Read by hand: the server's dates are no one's local time, and Qt's parser
// takes neither years past 9999 nor BC.
double dayCount(QByteArrayView text)
{
    qsizetype at = 0;
    qint64 year = digits(text, at);
    const int month = int(digits(text, ++at));
    const int day = int(digits(text, ++at));
    qint64 seconds = 0;
    if (at < text.size() && text[at] == ' ' && at + 1 < text.size() && text[at + 1] != 'B') {
        seconds = digits(text, ++at) * 3600;
        seconds += digits(text, ++at) * 60;
        seconds += digits(text, ++at);
        if (at < text.size() && text[at] == '.' && at + 1 < text.size() && text[at + 1] >= '5')
            ++seconds;
        while (at < text.size() && text[at] != ' ')
            ++at;
    }
    // Oracle has no year 0 either: 1 BC is year -1, as in QDate.
    if (text.endsWith(" BC"))
        year = -year;
    const qint64 days = QDate(1899, 12, 30).daysTo(QDate(int(year), month, day));
    return double(days * 86400 + seconds) / 86400.0;
}

} // namespace

PgCursor::PgCursor(std::unique_ptr<PgRows> rows, std::vector<ResultColumn> columns)
    : Cursor(std::move(columns)), m_rows(std::move(rows))
{
    KORVA_ASSERT(m_rows->columnCount() == int(this->columns().size()));
    for (int i = 0; i < m_rows->columnCount(); ++i) {
        const Type oracle = this->columns()[size_t(i)].type;
        m_types.push_back(oracle == Type::Unknown ? engineType(m_rows->columnType(i)) : oracle);
    }
}

PgCursor::~PgCursor() = default;

Type PgCursor::typeOf(int column) const
{
    KORVA_ASSERT(column >= 0 && size_t(column) < m_types.size());
    return m_types[size_t(column)];
}

bool PgCursor::next()
{
    return m_rows->next();
}

bool PgCursor::isNull(int column) const
{
    // An empty text is NULL to Oracle, whatever the server computed it from.
    return m_rows->isNull(column) || m_rows->text(column).isEmpty();
}

Value PgCursor::value(int column) const
{
    if (isNull(column))
        return Value();
    const QByteArrayView text = m_rows->text(column);
    switch (typeOf(column)) {
    case Type::Number: return numberValue(text);
    case Type::Date: return Value(DateValue{dayCount(text)});
    case Type::Blob: return Value(QByteArray::fromHex(text.sliced(2).toByteArray())); // the server writes "\x" and hex digits
    default: return Value(textFromUtf8(text.data(), int(text.size())));
    }
}

bool PgCursor::holdsNumber(int column) const
{
    return !isNull(column) && engineType(m_rows->columnType(column)) == Type::Number;
}

double PgCursor::number(int column) const
{
    if (isNull(column))
        return 0;
    return typeOf(column) == Type::Date ? dayCount(m_rows->text(column)) : toDouble(m_rows->text(column));
}

QByteArrayView PgCursor::utf8(int column) const
{
    return m_rows->text(column);
}

} // namespace korva::sql
