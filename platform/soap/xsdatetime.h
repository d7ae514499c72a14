// The run time's date-time object: a date-time member of a data class is an
// object of its own, owned by the data class, written as xs:dateTime text.
#pragma once

#include "platform/soap/remotable.h"

#include <QDateTime>
#include <QString>

namespace korva::soap {

class XsDateTime : public Remotable
{
public:
    XsDateTime() = default;
    explicit XsDateTime(const QDateTime &value) : m_value(value) {}

    QDateTime asDateTime() const { return m_value; }
    void setAsDateTime(const QDateTime &value) { m_value = value; }

    // ISO 8601 with milliseconds and the offset the value carries.
    QString xmlText() const;
    // Throws SoapError for text that is no xs:dateTime.
    static XsDateTime *fromXmlText(const QString &text);

private:
    QDateTime m_value;
};

} // namespace korva::soap
