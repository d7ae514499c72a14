/*
 * Reads one column of a query as typed values or display text, keeping no row data itself: reads
 * go through m_query with m_index. The value readers use the query's current row and act as on
 * NULL when there is none, while displayTextAt takes its row from the caller and does not depend
 * on the current one.
 */
#include "platform/data/field.h"

#include "platform/data/datetext.h"
#include "platform/data/formatfloat.h"
#include "platform/data/query.h"

namespace korva::data {

Field::Field(Query &query, int index, const QString &name, FieldType type)
    : m_query(query), m_index(index), m_name(name), m_type(type)
{
}

bool Field::onRow() const
{
    return m_query.m_current >= 0 && m_query.m_current < m_query.fetchedCount();
}

QVariant Field::value() const
{
    return onRow() ? m_query.valueAt(m_query.m_current, m_index) : QVariant();
}

bool Field::isNull() const
{
    return !onRow() || m_query.isNullAt(m_query.m_current, m_index);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // Dates follow the display format even here; floats ignore it and come out in the general
    // form.
    if (m_type == FieldType::DateTime)
        return displayTextOf(v);
    if (m_type == FieldType::Float)
        return floatToText(v.toDouble());
    return v.toString();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    // Goes through double, so 2.5 gives 3, text that is no number gives 0, and integers beyond
    // 2^53 may lose their last digits.
    return v.isNull() ? 0 : qint64(qRound64(v.toDouble()));
}

double Field::asFloat() const
{
    // Read straight from the query without a QVariant; a date comes back as its day count.
    if (m_type == FieldType::Float || m_type == FieldType::DateTime)
        return onRow() ? m_query.numberAt(m_query.m_current, m_index) : 0.0;
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Field::asDateTime() const
{
    return value().toDateTime();
}

QString Field::displayText() const
{
    return onRow() ? displayTextAt(m_query.m_current) : QString();
}

QString Field::displayTextAt(int row, const QString &format) const
{
    // NULL is settled first, as the number reads below return a plain double.
    if (m_query.isNullAt(row, m_index))
        return {};
    const QString &shown = format.isEmpty() ? m_displayFormat : format;
    switch (m_type) {
    case FieldType::Float:
        return formatFloat(shown, m_query.numberAt(row, m_index));
    case FieldType::DateTime:
        return dateText(m_query.numberAt(row, m_index), shown);
    case FieldType::Blob:
    case FieldType::String:
        // Blobs and texts leave the switch for the QVariant path, where a blob shows as "(BLOB)".
        break;
    }
    return displayTextOf(m_query.valueAt(row, m_index));
}

QString Field::displayTextOf(const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float:
        return formatFloat(m_displayFormat, value.toDouble());
    case FieldType::DateTime:
        return dateText(value.toDateTime(), m_displayFormat);
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::String:
        break;
    }
    return value.toString();
}

void Field::setValue(const QVariant &value)
{
    m_query.setCurrentValue(m_index, value);
}

} // namespace korva::data
