// Oracle's NUMBER is decimal; the embedded database computes in doubles. A
// double that SQLite's arithmetic made is taken back to the decimal it stands
// for, the one of at most 15 significant digits, as the nearest double (0.4 +
// 29.999 gives 30.398999999999997, which stands for 30.399). Sums add their
// terms with the error of each addition carried along, so that the error of
// many additions does not reach the fifteenth digit.
#pragma once

struct sqlite3;

namespace korva::sql {

// The nearest double to value's decimal of 15 significant digits. Whole
// numbers, values from 1e15 on, infinities and NaN come back as they are.
double decimalNumber(double value);

// A sum of doubles with the rounding error of every addition kept apart and
// added at the end (Neumaier's variant of Kahan's summation).
class CompensatedSum
{
public:
    void add(double value);
    double value() const { return m_sum + m_compensation; }

private:
    double m_sum = 0;
    double m_compensation = 0;
};

// Registers on db: ora_decimal(n), decimalNumber of a number, and the
// aggregates sum(n) and avg(n), in place of SQLite's own, compensated and
// giving a decimal result; both serve as window functions too.
void registerDecimalFunctions(sqlite3 *db);

} // namespace korva::sql
