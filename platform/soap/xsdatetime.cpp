/*
 * Converts a date-time to and from ISO 8601 text with milliseconds, refusing text that gives no
 * valid value.
 */
#include "platform/soap/xsdatetime.h"

#include "platform/soap/soaperror.h"

namespace korva::soap {

QString XsDateTime::xmlText() const
{
    return m_value.toString(Qt::ISODateWithMs);
}

XsDateTime *XsDateTime::fromXmlText(const QString &text)
{
    const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!value.isValid())
        throw SoapError(QStringLiteral("Data/hora inválida no XML: \"%1\"").arg(text));
    // The caller owns the new object.
    return new XsDateTime(value);
}

} // namespace korva::soap
