// Doubles taken to the decimal of 15 significant digits they stand for, and
// sums that keep the error of each addition.
#include "platform/sql/decimalnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

using namespace korva::sql;

namespace {

// What the C library makes of the same 15 digits.
double libraryDecimal(double value)
{
    // "%.15g" writes at most a sign, 15 digits, a point, a few leading zeros or an exponent, so 40
    // bytes cannot overflow.
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
}

TEST(DecimalNumber, IsTheDoubleNearestToFifteenSignificantDigits)
{
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int exponent = -12; exponent < 15; ++exponent) {
        for (int i = 0; i < 2000; ++i) {
            // Odd rounds are negative, and the largest magnitudes stay below 1e15, where 15 digits
            // still reach the units.
            const double value = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent);
            ASSERT_EQ(decimalNumber(value), libraryDecimal(value)) << std::hexfloat << value;
        }
    }
}

TEST(DecimalNumber, TakesArithmeticBackToTheDecimalItStandsFor)
{
    const struct {
        double computed;
        double decimal;
    } cases[] = {
        {0.4 + 29.999, 30.399}, {30.399 - 0.4, 29.999}, {0.1 * 3, 0.3}, {1.1 * 1.1, 1.21},
        {-(0.1 + 0.2), -0.3},   {1.1e-9 * 0.3, 3.3e-10},
    };
    for (const auto &c : cases) {
        // Guards the case itself: if the arithmetic were exact, the next check would prove
        // nothing.
        EXPECT_NE(c.computed, c.decimal) << "the double arithmetic misses " << c.decimal;
        EXPECT_EQ(decimalNumber(c.computed), c.decimal);
    }
}

TEST(DecimalNumber, LeavesWholeAndOutOfRangeValuesAlone)
{
    // 1e15 + 0.5 is an exact double that 15 digits would round to 1e15, so equality shows that no
    // rounding took place.
    for (const double value : {0.0, -7.0, 123456789012345.0, 1e15 + 0.5, 1.2345678901234567e20, -1e125,
                               std::numeric_limits<double>::infinity()})
        EXPECT_EQ(decimalNumber(value), value) << value;
    // NaN compares unequal to itself, hence isnan.
    EXPECT_TRUE(std::isnan(decimalNumber(std::numeric_limits<double>::quiet_NaN())));
}

TEST(CompensatedSum, ManyWeightsOfThreeDecimalsAddUpToTheirDecimalSum)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> grams(8000, 40000);
    CompensatedSum sum;
    double plain = 0;
    long long exact = 0; // in thousandths
    for (int box = 0; box < 100000; ++box) {
        const long long weight = grams(random);
        exact += weight;
        sum.add(double(weight) / 1000);
        plain += double(weight) / 1000;
    }
    // The integer total is exact, so this single division gives the double nearest to the true
    // sum.
    const double expected = double(exact) / 1000;
    EXPECT_NE(decimalNumber(plain), expected) << "plain doubles miss the sum";
    EXPECT_EQ(decimalNumber(sum.value()), expected);
}

} // namespace
