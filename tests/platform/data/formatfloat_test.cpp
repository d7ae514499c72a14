/*
 * Checks how doubles become display text, with a format and without one, by running tables of
 * values against the expected strings. The tables pass no locale and expect a decimal comma and
 * thousands points, so they need the Brazilian default that main.cpp sets before the tests run.
 * The last test passes its locales itself.
 */
#include "platform/data/formatfloat.h"

#include <QLocale>

#include <gtest/gtest.h>

using korva::data::floatToText;
using korva::data::formatFloat;

TEST(FormatFloat, SectionsSeparatorsAndRounding)
{
    // A value that rounds to zero loses its sign: -0.0004 gives 0,000. Rounding can carry into a
    // new digit, as 99999.999 does to 100.000,00. A comma groups even after literal text, so
    // Total:,0 makes 1234 into Total:1.234.
    const struct {
        const char *format;
        double value;
        const char *text;
    } cases[] = {
        {"#,0.000;-#,0.000", 1234.5678, "1.234,568"},
        {"#,0.000;-#,0.000", -1234.5678, "-1.234,568"},
        {"#,0.000;-#,0.000", 0, "0,000"},
        {"#,0.000;-#,0.000", -0.0004, "0,000"},
        {"#,0.000;-#,0.000", 1234567.0005, "1.234.567,001"},
        {"0.000", 20.125, "20,125"},
        {"0.000", 2.6755, "2,676"},
        {"0.000", -3.5, "-3,500"},
        {"Total:,0", 3, "Total:3"},
        {"Total:,0", 1234, "Total:1.234"},
        {"#,##0.##", 1234.5, "1.234,5"},
        {"#,##0.##", 1234, "1.234"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00;(0.00);zero", -2, "(2,00)"},
        {"\"R$ \"#,0.00", 99999.999, "R$ 100.000,00"},
        {"", 2.5, "2,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatFloat(c.format, c.value).toStdString(), c.text) << c.format << " " << c.value;
}

TEST(FormatFloat, WithoutAFormatWholeNumbersAndFractionsAlike)
{
    // Up to fifteen digits are written out; 1e15 has sixteen and switches to an exponent. Negative
    // zero shows no sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-42, "-42"},
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {1e15, "1e+15"},
        {1234567890123456789.0, "1,23456789012346e+18"},
        {2.5, "2,5"},
        {-0.125, "-0,125"},
        {1e-7, "1e-07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(floatToText(c.value).toStdString(), c.text) << c.value;
}

// The marks are the locale's of each call, however the calls alternate.
TEST(FormatFloat, EachCallTakesItsOwnLocalesMarks)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale usa(QLocale::English, QLocale::UnitedStates);
    // The second round calls brazil straight after usa, so marks kept from the previous call would
    // show in both directions.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(formatFloat("#,0.000", 1234.5, brazil).toStdString(), "1.234,500");
        EXPECT_EQ(formatFloat("#,0.000", 1234.5, usa).toStdString(), "1,234.500");
    }
}
