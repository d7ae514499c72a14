// Doubles taken to the decimal they stand for, and compensated sums.
#include "platform/sql/decimalnumber.h"

#include "platform/sql/oraclefunctions_p.h"

#include <array>
#include <cmath>

namespace korva::sql {

namespace {

// 10^0 .. 10^22: every one of them is a double exactly.
constexpr std::array<double, 23> powersOfTen = [] {
    std::array<double, 23> powers{};
    double p = 1;
    for (double &power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

} // namespace

double decimalNumber(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15) || magnitude == std::trunc(magnitude))
        return value;
    // The scale that puts the 15 digits before the point: at most one decade
    // more than the binary exponent tells (log10(2) is a little over 1233/4096).
    int scale = 14 - ((std::ilogb(magnitude) * 1233) >> 12);
    if (scale > 22) {
        // Below 1e-8 the scale is no exact double: the slow way, digit by digit.
        return oracle::detail::roundDecimal(value, 400, oracle::detail::Rounding::HalfAwayFromZero);
    }
    double scaled = magnitude * powersOfTen[size_t(scale)];
    if (scaled >= 1e15)
        scaled = magnitude * powersOfTen[size_t(--scale)];
    // The product is off by at most half of its last bit, and a half lies at
    // least a whole last bit away unless the product landed on one: then what
    // the product lost (fma gives it exactly) says which way the digits go,
    // and when it lost nothing they go to the even one, as printf's do.
    double digits = std::nearbyint(scaled);
    if (std::fabs(digits - scaled) == 0.5) {
        const double lost = std::fma(magnitude, powersOfTen[size_t(scale)], -scaled);
        if (lost != 0)
            digits = lost > 0 ? std::ceil(scaled) : std::floor(scaled);
    }
    // A whole number below 1e15 divided by an exact power of ten: the double
    // nearest to the decimal.
    return std::copysign(digits / powersOfTen[size_t(scale)], value);
}

void CompensatedSum::add(double value)
{
    const double sum = m_sum + value;
    // What the addition lost, from the operand of smaller magnitude.
    if (std::fabs(m_sum) >= std::fabs(value))
        m_compensation += (m_sum - sum) + value;
    else
        m_compensation += (value - sum) + m_sum;
    m_sum = sum;
}

} // namespace korva::sql
