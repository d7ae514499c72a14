// A named, typed parameter of a query, bound by name.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::data {

enum class ParamType { Unknown, String, Integer, Float, Date, DateTime };

class Param
{
public:
    Param() = default;
    explicit Param(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }
    ParamType type() const { return m_type; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    void setAsString(const QString &value) { set(ParamType::String, value); }
    void setAsInteger(qint64 value) { set(ParamType::Integer, value); }
    void setAsFloat(double value) { set(ParamType::Float, value); }
    // Kept as a QDateTime at midnight, so Date and DateTime values have the same form and only the
    // type tells them apart.
    void setAsDate(const QDate &value) { set(ParamType::Date, QDateTime(value, QTime(0, 0))); }
    void setAsDateTime(const QDateTime &value) { set(ParamType::DateTime, value); }
    // Only the value goes: the type stays as last set, and isNull() turns true.
    void clear() { m_value = QVariant(); }

    void setValue(ParamType type, const QVariant &value) { set(type, value); }

private:
    // Type and value change together, because the type decides how the value is converted when it
    // is bound.
    void set(ParamType type, const QVariant &value)
    {
        m_type = type;
        m_value = value;
    }

    QString m_name;
    // Stays Unknown until a value is set; a value set with this type is bound as text.
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
};

} // namespace korva::data
