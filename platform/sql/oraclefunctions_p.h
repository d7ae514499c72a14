// Helpers shared by the files implementing Oracle's built-in functions; not
// part of the engine's interface.
#pragma once

#include <QString>

namespace korva::sql::oracle::detail {

enum class Rounding { HalfAwayFromZero, Truncate, Floor, Ceiling };

// Rounds on the decimal value the double stands for, so 2.675 rounds to 2.68.
double roundDecimal(double value, int decimals, Rounding mode);

// TO_NUMBER(text, fmt). Throws ORA-01481 for a bad model, ORA-01722 for text
// the model does not describe.
double toNumberWithFormat(const QString &text, const QString &format);

// TO_DATE with "now" (a day count) supplying the current year and month.
double parseDateAt(const QString &text, const QString &format, double now);

// ROUND(date, fmt).
double roundDate(double days, const QString &format);

double addMonths(double days, int months);
double lastDay(double days);
double monthsBetween(double a, double b);

} // namespace korva::sql::oracle::detail
