/*
 * Converts strings and integers to and from element text, the overload chosen by the value's C++
 * type.
 */
#include "platform/soap/xmlscalar.h"

#include "platform/soap/soaperror.h"

#include <limits>

namespace korva::soap {

static SoapError invalid(const QString &text, const char *type)
{
    return SoapError(QStringLiteral("Valor inválido para %1 no XML: \"%2\"").arg(QLatin1String(type), text));
}

QString xmlText(const QString &value) { return value; }
QString xmlText(qint16 value) { return QString::number(value); }
QString xmlText(qint32 value) { return QString::number(value); }
QString xmlText(qint64 value) { return QString::number(value); }

void parseXmlText(const QString &text, QString &value)
{
    // Text is kept exactly, surrounding blanks included, unlike the integers.
    value = text;
}

// Schema integers allow surrounding white space and a leading '+'.
template <class T>
static void parseInteger(const QString &text, T &value, const char *type)
{
    bool ok = false;
    const qlonglong parsed = text.trimmed().toLongLong(&ok);
    // toLongLong reports empty text, stray characters and 64-bit overflow through ok; the limits
    // then catch narrower types: "40000" parses, but exceeds 32767 and is refused for xs:short. On
    // a throw value stays untouched.
    if (!ok || parsed < std::numeric_limits<T>::min() || parsed > std::numeric_limits<T>::max())
        throw invalid(text, type);
    value = static_cast<T>(parsed);
}

void parseXmlText(const QString &text, qint16 &value) { parseInteger(text, value, "xs:short"); }
void parseXmlText(const QString &text, qint32 &value) { parseInteger(text, value, "xs:int"); }
void parseXmlText(const QString &text, qint64 &value) { parseInteger(text, value, "xs:long"); }

} // namespace korva::soap
