// Number display formats as the report designer and the grids write them:
// "#,0.000;-#,0.000", "0.000", "Total:,0". Sections for positive, negative
// and zero values; '0' a digit always shown, '#' a digit shown when needed,
// '.' the decimal point, ',' anywhere before it asks for thousands
// separators; quoted or other characters are copied. Separators come from
// the locale, the module's own unless one is given.
#pragma once

#include "platform/data/numberlocale.h"

#include <QLocale>
#include <QString>

namespace korva::data {

QString formatFloat(const QString &format, double value, const QLocale &locale = numberLocale());

// A number as the module shows one without a format: shortest exact form,
// the locale's decimal separator, no thousands separators.
QString floatToText(double value, const QLocale &locale = numberLocale());

} // namespace korva::data
