// Scalar element values as XML Schema writes them (xs:string, xs:short,
// xs:int, xs:long).
#pragma once

#include <QString>

#include <QtGlobal>

namespace korva::soap {

QString xmlText(const QString &value);
QString xmlText(qint16 value);
QString xmlText(qint32 value);
QString xmlText(qint64 value);

// Each throws SoapError for text that is not a value of the type, an
// integer out of range included.
void parseXmlText(const QString &text, QString &value);
void parseXmlText(const QString &text, qint16 &value);
void parseXmlText(const QString &text, qint32 &value);
void parseXmlText(const QString &text, qint64 &value);

} // namespace korva::soap
