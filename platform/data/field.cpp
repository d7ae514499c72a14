#include "platform/data/field.h"

#include "platform/data/formatfloat.h"
#include "platform/data/query.h"

namespace korva::data {

Field::Field(Query &query, int index, const QString &name, FieldType type)
    : m_query(query), m_index(index), m_name(name), m_type(type)
{
}

QVariant Field::value() const
{
    if (m_query.m_current < 0 || m_query.m_current >= m_query.fetchedCount())
        return {};
    return m_query.valueAt(m_query.m_current, m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (m_type == FieldType::DateTime)
        return displayTextOf(v);
    if (m_type == FieldType::Float)
        return floatToText(v.toDouble());
    return v.toString();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    return v.isNull() ? 0 : qint64(qRound64(v.toDouble()));
}

double Field::asFloat() const
{
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Field::asDateTime() const
{
    return value().toDateTime();
}

QString Field::displayText() const
{
    return displayTextOf(value());
}

QString Field::displayTextOf(const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float:
        return formatFloat(m_displayFormat, value.toDouble());
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        const QString format = m_displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : m_displayFormat;
        if (dt.time() == QTime(0, 0) || !m_displayFormat.isEmpty())
            return dt.toString(format);
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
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
