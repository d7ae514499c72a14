#include "platform/sql/pgcursor.h"

#include "platform/sql/pgclient.h"
#include "platform/sql/utf.h"

#include "platform/invariant/invariant.h"

#include <QDateTime>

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

// "2026-12-15 10:30:00" or with a fraction of a second; a date column: "2026-12-15".
double dayCount(QByteArrayView text)
{
    const QString iso = QString::fromLatin1(text.data(), text.size());
    QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
    return daysFromDateTime(moment);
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
