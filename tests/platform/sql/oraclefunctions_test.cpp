/*
 * Checks Oracle-style number, date and text functions twice: by direct C++ calls, and as SQL
 * functions registered on an in-memory SQLite database. Most tests walk a table of inputs and
 * expected results, so a new case is usually one more row. Dates are doubles counting days from
 * 1899-12-30 with the time as the fraction; at() builds them and iso() turns them back into text
 * for comparison. Failures are compared by Oracle error code in the direct calls and by full
 * message text through SQL. Results that depend on today use a fixed current time instead of the
 * real clock.
 */
#include "platform/sql/oraclefunctions.h"

#include "platform/sql/error.h"
#include "platform/sql/oraclefunctions_p.h"
#include "platform/sql/sessionstate.h"

#include <QDate>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>

// Readable failure messages for QString comparisons.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace korva::sql;

namespace {

// Day number of a calendar date and time: at(1899, 12, 31, 12) is 1.5. Whole seconds are summed as
// integers and divided once, so only that one division can round.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, mo, d)) * 86400 + h * 3600 + mi * 60 + s) / 86400.0;
}

// Written without the code under test so that a wrong day count shows as a date.
QString iso(double days)
{
    // Most seconds have no exact binary fraction of a day, so the product can land just below the
    // whole second. Rounding to the nearest one keeps 14:07:09 from showing as 14:07:08.
    const qint64 seconds = std::llround(days * 86400.0);
    // Integer division cuts toward zero, so days before the epoch need one more step down. For
    // -0.25 the seconds are -21600, the quotient is 0 and the day becomes -1.
    const qint64 day = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    // With the day rounded down, the rest lies in 0 to 86399 even for negative input: -0.25 gives
    // 64800, which is 18:00:00 on 1899-12-29.
    const qint64 rest = seconds - day * 86400;
    return QDate(1899, 12, 30).addDays(day).toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" %1:%2:%3")
              .arg(rest / 3600, 2, 10, QLatin1Char('0'))
              .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'))
              .arg(rest % 60, 2, 10, QLatin1Char('0'));
}

// The Oracle error code thrown by f, or 0.
int errorCode(const std::function<void()> &f)
{
    // Catches SqlError only; another exception type leaves the helper and fails the calling test.
    // A call that succeeds yields 0, so an expected error that never comes shows up as a mismatch.
    try {
        f();
    } catch (const SqlError &e) {
        return e.code();
    }
    return 0;
}

// Rows rely on its parts: the single-digit day, minute and second show zero padding, the time
// after noon makes rounding to the day go up, and December makes rounding to the year go up.
const double sampleDate = at(2026, 12, 5, 14, 7, 9); // a Saturday afternoon
// Stands in for the current time, so defaults taken from today stay the same whenever the tests
// run. It is before noon, so rounding it to the day stays on the 15th.
const double fixedNow = at(2026, 3, 15, 10, 20, 30);

} // namespace

TEST(NumberToText, WritesNumbersAsOracleImplicitConversion)
{
    // The text carries at most 15 significant digits, which hides binary noise: 0.1 + 0.2 is
    // stored as 0.30000000000000004 and must give .3. Negative zero loses its sign. Plain digits
    // are still used at 1e20 and 0.00001, while the rows at 1.5e40 and 1.5e-45 need an exponent.
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {10, "10"},
        {0.25, ".25"},
        {-3.5, "-3.5"},
        {-0.5, "-.5"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {0.1 + 0.2, ".3"},
        {1.0 / 3, ".333333333333333"},
        {123456789.125, "123456789.125"},
        {0.00001, ".00001"},
        {1.5e40, "1.5E+40"},
        {-2e45, "-2E+45"},
        {1.5e-45, "1.5E-45"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oracle::numberToText(c.value), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(oracle::integerToText(-42), QStringLiteral("-42"));
    // This is 2^53 + 1, which a double cannot hold. A detour through double would print a last
    // digit of 2, so integers need their own path to text.
    EXPECT_EQ(oracle::integerToText(9007199254740993LL), QStringLiteral("9007199254740993"));
}

TEST(ToNumber, AcceptsOracleNumberText)
{
    // Blanks around the number are ignored, and digits may be missing on one side of the point.
    // Leading zeros do not switch the base: 0012 is twelve. Results are compared exactly, so 1E-2
    // has to give the same double as the literal 0.01.
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {" 12 ", 12}, {"1.5", 1.5}, {".5", 0.5}, {"-3", -3}, {"+3", 3}, {"1e3", 1000},
        {"1.", 1}, {"-.5", -0.5}, {"1E-2", 0.01}, {"0012", 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oracle::toNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ToNumber, RejectsTextThatIsNotANumber)
{
    // A point or sign needs a digit, and an exponent needs digits on both sides. Empty and blank
    // text are errors at this level, whereas ora_to_number('') returns NULL in the SQL tests
    // below, so the SQL function has to deal with empty text before it converts.
    for (const char *text : {"12a", "", "1,5", ".", "-", "e3", "1e", "1 2", "abc", "--1", " "})
        EXPECT_EQ(errorCode([&] { oracle::toNumber(QString::fromLatin1(text)); }), 1722) << text;
    try {
        oracle::toNumber(QStringLiteral("x"));
        // Reached only when nothing was thrown. Without it a silent success would pass, because
        // the message is checked only in the handler.
        FAIL();
    } catch (const SqlError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("ORA-01722: invalid number"));
    }
}

TEST(FormatNumber, FollowsNumberFormatModels)
{
    // Without FM the result has a fixed width, the model's places plus room for the sign: six 9s
    // give seven characters, also when filled with '#'. Rounding comes before the fit is judged:
    // 99.995 in 99.99 becomes 100.00, which needs three integer places and overflows. It also
    // comes before the sign is chosen, so -0.001 in 9.99 shows no minus. From the first 0 of a
    // model onwards zeros are written out, so 5 in 9099 gives 005 after two blanks.
    const struct {
        double value;
        const char *format;
        const char *expected;
    } cases[] = {
        // The first column holds the sign: blank for a positive value.
        {5, "09", " 05"},
        {-5, "09", "-05"},
        {7, "0000", " 0007"},
        {123, "999999", "    123"},
        {123456, "999999", " 123456"},
        {-5, "999", "  -5"},
        // A value that does not fit fills the width with '#'.
        {1234567, "999999", "#######"},
        {99.995, "99.99", "######"},
        // 9 shows blank for a zero integer part; a lone zero still shows 0.
        {0, "999", "   0"},
        {0.4, "999", "   0"},
        {0.5, "9.99", "  .50"},
        {-0.5, "9.99", " -.50"},
        {0, "9.99", "  .00"},
        {0.5, "0.99", " 0.50"},
        {5, "9099", "  005"},
        // Rounding is half away from zero on the decimal value.
        {2.675, "9.99", " 2.68"},
        {-2.5, "9", "-3"},
        {-0.001, "9.99", "  .00"},
        // Group and decimal separators.
        {1234.5, "9,999.99", " 1,234.50"},
        {1234.5, "9G999D99", " 1,234.50"},
        {-1234.567, "9,999.99", "-1,234.57"},
        {123, "9,999", "   123"},
        {1234567.891, "9,999,999.99", " 1,234,567.89"},
        // FM drops padding blanks and trailing zeros standing on 9.
        {5, "FM09", "05"},
        {-5, "FM09", "-05"},
        {123, "FM999999", "123"},
        {1.5, "FM999.99", "1.5"},
        {1, "FM999.99", "1."},
        {1.5, "FM999.00", "1.50"},
        {0.5, "FM9.99", ".5"},
        // Sign elements.
        {5, "S99", " +5"},
        {-5, "S99", " -5"},
        {5, "99S", " 5+"},
        {-5, "99S", " 5-"},
        {-5, "99MI", " 5-"},
        {5, "99MI", " 5 "},
        {5, "FM99MI", "5"},
        {-5, "99PR", " <5>"},
        {5, "99PR", "  5 "},
        {12, "$999", "  $12"},
        {-12, "$999", " -$12"},
        {0, "B999", "    "},
        {12, "B999", "  12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oracle::formatNumber(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.expected))
            << c.value << " " << c.format;
}

TEST(FormatNumber, RejectsInvalidModels)
{
    // Refused here are a second decimal point, a group separator at the start or after the point,
    // a sign element in the wrong place or given twice, and models without any digit place, such
    // as the empty one and a bare FM.
    for (const char *format : {"abc", "9.9.9", "99X", "", ",999", "9.9,9", "MI99", "S99S", "FM"})
        EXPECT_EQ(errorCode([&] { oracle::formatNumber(1, QString::fromLatin1(format)); }), 1481) << format;
}

TEST(FormatDate, FollowsDateFormatModels)
{
    // The numeric elements can be worked out by hand. 5 December 2026 is day 365 - 26 = 339, and
    // 338 / 7 = 48 full weeks before it make WW 49. SSSSS is 14 * 3600 + 7 * 60 + 9 = 50829. For
    // AM and PM the model sets only the case and the dots; the time decides which of the two is
    // written, so HH:MI AM can print PM.
    const struct {
        double days;
        const char *format;
        const char *expected;
    } cases[] = {
        {sampleDate, "DD/MM/YYYY", "05/12/2026"},
        {sampleDate, "HH24:MI:SS", "14:07:09"},
        {sampleDate, "DDMMYY", "051226"},
        {sampleDate, "DD-MON-RR", "05-DEC-26"},
        {sampleDate, "YYYY-MM-DD HH24:MI:SS", "2026-12-05 14:07:09"},
        // Names follow the case written in the format and pad to 9 unless FM.
        {sampleDate, "Month", "December "},
        {sampleDate, "MONTH", "DECEMBER "},
        {sampleDate, "month", "december "},
        {sampleDate, "FMMonth", "December"},
        {at(2026, 5, 1), "Month|", "May      |"},
        {sampleDate, "Mon", "Dec"},
        {sampleDate, "mon", "dec"},
        {sampleDate, "DY", "SAT"},
        {sampleDate, "Dy", "Sat"},
        {sampleDate, "Day", "Saturday "},
        {sampleDate, "fmDAY", "SATURDAY"},
        // FM also drops leading zeros, and a second FM restores them.
        {at(2026, 3, 5), "FMDD/MM", "5/3"},
        {at(2026, 3, 5), "FMDD/FMMM", "5/03"},
        {sampleDate, "HH:MI AM", "02:07 PM"},
        {sampleDate, "HH12 am", "02 pm"},
        {sampleDate, "HH A.M.", "02 P.M."},
        {at(2026, 3, 5, 0, 30), "HH12:MI PM", "12:30 AM"},
        {at(2026, 3, 5, 12, 0), "HH12 AM", "12 PM"},
        {sampleDate, "\"Day\" DD \"of\" fmMonth", "Day 05 of December"},
        {sampleDate, "DDD D Q WW IW", "339 7 4 49 49"},
        {sampleDate, "SSSSS", "50829"},
        {sampleDate, "J", "2461380"},
        {sampleDate, "YYY YY Y RRRR", "026 26 6 2026"},
        {sampleDate, "Y,YYY", "2,026"},
        {sampleDate, "CC", "21"},
        {at(5, 1, 1), "YYYY", "0005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oracle::formatDate(c.days, QString::fromLatin1(c.format)), QString::fromUtf8(c.expected)) << c.format;
}

TEST(FormatDate, RejectsUnknownElements)
{
    // Punctuation may stand bare in a model, but a digit may not, so DD1 fails. Other literal text
    // has to be quoted, and the quote has to be closed.
    for (const char *format : {"DD/XX/YYYY", "DD1", "ABC", "\"unterminated"})
        EXPECT_EQ(errorCode([&] { oracle::formatDate(sampleDate, QString::fromLatin1(format)); }), 1821) << format;
}

TEST(ParseDate, ReadsDatesLikeOracle)
{
    // Reading is looser than writing: numeric month elements also take month names, RR takes four
    // digits, and the punctuation in the text need not match the model. Quoted literals such as
    // "T" have to be there. The date can also come from a day of the year or a Julian day: J
    // counts 2415019 at 1899-12-30, and 46361 days later is 2461380.
    const struct {
        const char *text;
        const char *format;
        const char *expected;
    } cases[] = {
        {"05/12/2026", "DD/MM/YYYY", "2026-12-05 00:00:00"},
        // Fewer digits, other punctuation, no punctuation, extra blanks.
        {"5/3/2026", "DD/MM/YYYY", "2026-03-05 00:00:00"},
        {"05-12.2026", "DD/MM/YYYY", "2026-12-05 00:00:00"},
        {"20261205", "YYYY-MM-DD", "2026-12-05 00:00:00"},
        {"  05 / 12 / 2026  ", "DD/MM/YYYY", "2026-12-05 00:00:00"},
        {"051226", "DDMMYY", "2026-12-05 00:00:00"},
        {"2026-12-05 14:07:09", "YYYY-MM-DD HH24:MI:SS", "2026-12-05 14:07:09"},
        // Time fields missing at the end default to midnight.
        {"2026-12-05", "YYYY-MM-DD HH24:MI:SS", "2026-12-05 00:00:00"},
        {"05-DEC-2026", "DD-MON-YYYY", "2026-12-05 00:00:00"},
        {"05-dec-26", "DD-MON-RR", "2026-12-05 00:00:00"},
        {"05-December-2026", "DD-MONTH-YYYY", "2026-12-05 00:00:00"},
        {"05-12-2026", "DD-MM-RR", "2026-12-05 00:00:00"},
        {"05-Dec-2026", "DD-MM-YYYY", "2026-12-05 00:00:00"},
        {"Saturday 05/12/2026", "Day DD/MM/YYYY", "2026-12-05 00:00:00"},
        {"05/12/2026 02:07:09 PM", "DD/MM/YYYY HH:MI:SS AM", "2026-12-05 14:07:09"},
        {"05/12/2026 12:30 AM", "DD/MM/YYYY HH12:MI AM", "2026-12-05 00:30:00"},
        {"05/12/2026 12:30 p.m.", "DD/MM/YYYY HH12:MI A.M.", "2026-12-05 12:30:00"},
        {"2026 339", "YYYY DDD", "2026-12-05 00:00:00"},
        {"2461380 50829", "J SSSSS", "2026-12-05 14:07:09"},
        {"2026-12-05T14", "YYYY-MM-DD\"T\"HH24", "2026-12-05 14:00:00"},
        // YYYY takes the digits as written: 26 is the year 26.
        {"05/12/26", "DD/MM/YYYY", "0026-12-05 00:00:00"},
    };
    // parseDateAt takes the current time as an argument, which keeps the check independent of the
    // real clock.
    for (const auto &c : cases)
        EXPECT_EQ(iso(oracle::detail::parseDateAt(QString::fromLatin1(c.text), QString::fromLatin1(c.format), fixedNow)),
                  QString::fromLatin1(c.expected))
            << c.text << " " << c.format;
    // parseDate is given no current time, so the text names a full date; a missing year or month
    // could make the result change with the day of the run.
    EXPECT_EQ(iso(oracle::parseDate(QStringLiteral("05/12/2026 14:07"), QStringLiteral("DD/MM/YYYY HH24:MI"))),
              QStringLiteral("2026-12-05 14:07:00"));
}

TEST(ParseDate, MissingPartsAndTwoDigitYearsFollowTheCurrentDate)
{
    // RR depends on which half of its century the current year is in. In 2026, 00 to 49 stay in
    // the 2000s and 50 to 99 go back to the 1900s. In 2060, 50 to 99 stay and 00 to 49 move on to
    // the 2100s, so 49 becomes 2149. Four written digits are taken as they are, even under YY.
    const struct {
        const char *text;
        const char *format;
        double now;
        const char *expected;
    } cases[] = {
        // Missing year and month come from today, the day is the 1st.
        {"2025", "YYYY", fixedNow, "2025-03-01 00:00:00"},
        {"10:30", "HH24:MI", fixedNow, "2026-03-01 10:30:00"},
        {"17", "DD", fixedNow, "2026-03-17 00:00:00"},
        {"07/2025", "MM/YYYY", fixedNow, "2025-07-01 00:00:00"},
        // RR keeps a year within 50 years of the current one.
        {"01/01/49", "DD/MM/RR", fixedNow, "2049-01-01 00:00:00"},
        {"01/01/50", "DD/MM/RR", fixedNow, "1950-01-01 00:00:00"},
        {"01/01/00", "DD/MM/RR", fixedNow, "2000-01-01 00:00:00"},
        {"01/01/49", "DD/MM/RR", at(2060, 6, 1), "2149-01-01 00:00:00"},
        {"01/01/50", "DD/MM/RR", at(2060, 6, 1), "2050-01-01 00:00:00"},
        {"01/01/99", "DD/MM/RRRR", fixedNow, "1999-01-01 00:00:00"},
        // YY always takes the current century.
        {"01/01/99", "DD/MM/YY", fixedNow, "2099-01-01 00:00:00"},
        {"01/01/1999", "DD/MM/YY", fixedNow, "1999-01-01 00:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(iso(oracle::detail::parseDateAt(QString::fromLatin1(c.text), QString::fromLatin1(c.format), c.now)),
                  QString::fromLatin1(c.expected))
            << c.text << " " << c.format;
}

TEST(ParseDate, ReportsOracleErrors)
{
    // Each code tells which rule failed, so the kinds of check must stay apart. A day of 32 is out
    // of range by itself (1847), while 31 is a valid day that fails only once the month is known
    // to be February (1839). Text left over after the model ends gives 1830, a missing literal
    // 1861. Hours have two limits: 24 is refused for HH24 (1850) and 13 for HH (1849).
    const struct {
        const char *text;
        const char *format;
        int code;
    } cases[] = {
        {"13/13/2026", "DD/MM/YYYY", 1843},
        {"05-XYZ-2026", "DD-MON-YYYY", 1843},
        {"32/01/2026", "DD/MM/YYYY", 1847},
        {"00/01/2026", "DD/MM/YYYY", 1847},
        {"31/02/2026", "DD/MM/YYYY", 1839},
        {"xx/01/2026", "DD/MM/YYYY", 1858},
        {"05/01/2026 12", "DD/MM/YYYY", 1830},
        {"2026X10", "YYYY\"T\"HH24", 1861},
        {"24:00", "HH24:MI", 1850},
        {"10:60", "HH24:MI", 1851},
        {"10:10:60", "HH24:MI:SS", 1852},
        {"13:00 PM", "HH:MI AM", 1849},
        {"10:00 XM", "HH:MI AM", 1855},
        {"05/01/2026", "DD/XX/YYYY", 1821},
        {"0000", "YYYY", 1841},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorCode([&] {
                      oracle::detail::parseDateAt(QString::fromLatin1(c.text), QString::fromLatin1(c.format), fixedNow);
                  }),
                  c.code)
            << c.text << " " << c.format;
}

TEST(DateRounding, TruncAndRoundFollowTheUnit)
{
    // The halfway point rounds up: noon exactly moves to the next day, 11:59:59 does not. Months
    // turn on the 16th and years on 1 July, so 30 June at 23:00 stays in 2026. An empty format
    // means the day. For weeks, Saturday 14:07 is more than six days past Sunday and goes up,
    // while Tuesday 1 December is two days past and goes back. Under CC the century starts in
    // 2001, not 2000.
    const struct {
        double days;
        const char *format;
        const char *trunc;
        const char *round;
    } cases[] = {
        {sampleDate, "", "2026-12-05 00:00:00", "2026-12-06 00:00:00"},
        {at(2026, 12, 5, 12), "DD", "2026-12-05 00:00:00", "2026-12-06 00:00:00"},
        {at(2026, 12, 5, 11, 59, 59), "DD", "2026-12-05 00:00:00", "2026-12-05 00:00:00"},
        {sampleDate, "MM", "2026-12-01 00:00:00", "2026-12-01 00:00:00"},
        {at(2026, 12, 16), "MON", "2026-12-01 00:00:00", "2027-01-01 00:00:00"},
        {at(2026, 12, 15, 23), "MM", "2026-12-01 00:00:00", "2026-12-01 00:00:00"},
        {sampleDate, "YYYY", "2026-01-01 00:00:00", "2027-01-01 00:00:00"},
        {at(2026, 6, 30, 23), "YEAR", "2026-01-01 00:00:00", "2026-01-01 00:00:00"},
        {sampleDate, "Q", "2026-10-01 00:00:00", "2027-01-01 00:00:00"},
        {sampleDate, "HH24", "2026-12-05 14:00:00", "2026-12-05 14:00:00"},
        {at(2026, 12, 5, 14, 30), "HH", "2026-12-05 14:00:00", "2026-12-05 15:00:00"},
        {sampleDate, "MI", "2026-12-05 14:07:00", "2026-12-05 14:07:00"},
        {at(2026, 12, 5, 14, 7, 30), "mi", "2026-12-05 14:07:00", "2026-12-05 14:08:00"},
        // Weeks start on Sunday in American territory; IW on Monday.
        {sampleDate, "D", "2026-11-29 00:00:00", "2026-12-06 00:00:00"},
        {at(2026, 12, 1), "DAY", "2026-11-29 00:00:00", "2026-11-29 00:00:00"},
        {sampleDate, "IW", "2026-11-30 00:00:00", "2026-12-07 00:00:00"},
        {sampleDate, "CC", "2001-01-01 00:00:00", "2001-01-01 00:00:00"},
    };
    for (const auto &c : cases) {
        const QString format = QString::fromLatin1(c.format);
        // One format string serves both calls, so a unit has to be understood the same way by
        // truncation and by rounding. The unit is not case sensitive, as the mi row shows.
        EXPECT_EQ(iso(oracle::truncDate(c.days, format)), QString::fromLatin1(c.trunc)) << iso(c.days).toStdString() << " " << c.format;
        EXPECT_EQ(iso(oracle::detail::roundDate(c.days, format)), QString::fromLatin1(c.round))
            << iso(c.days).toStdString() << " " << c.format;
    }
    // An unknown unit is reported with the same code as an unknown date format element.
    EXPECT_EQ(errorCode([] { oracle::truncDate(sampleDate, QStringLiteral("XX")); }), 1821);
}

TEST(MonthArithmetic, KeepsTheEndOfTheMonth)
{
    // February has no 31st, so the day is cut to the 28th while the time of day is kept.
    EXPECT_EQ(iso(oracle::detail::addMonths(at(2026, 1, 31, 10), 1)), QStringLiteral("2026-02-28 10:00:00"));
    // The last day of a month maps to the last day of the target month, so 28 February goes to 31
    // March and not to 28 March.
    EXPECT_EQ(iso(oracle::detail::addMonths(at(2026, 2, 28), 1)), QStringLiteral("2026-03-31 00:00:00"));
    // Negative counts cross year ends: 14 months before March 2026 is January 2025.
    EXPECT_EQ(iso(oracle::detail::addMonths(at(2026, 3, 15), -14)), QStringLiteral("2025-01-15 00:00:00"));
    // Only the day changes, the time stays at 08:00; 2024 is a leap year, hence the 29th.
    EXPECT_EQ(iso(oracle::detail::lastDay(at(2024, 2, 10, 8))), QStringLiteral("2024-02-29 08:00:00"));
    EXPECT_EQ(oracle::detail::monthsBetween(at(2026, 3, 15), at(2026, 1, 15)), 2);
    // When both dates are the last day of their month the result is a whole number, although the
    // day numbers 28 and 31 differ.
    EXPECT_EQ(oracle::detail::monthsBetween(at(2026, 2, 28), at(2026, 1, 31)), 1);
    // Otherwise the day difference counts as a fraction of a 31-day month, whatever the real month
    // length: one month plus (2 - 1) / 31. The fraction is not exact in binary, hence the tolerant
    // comparison.
    EXPECT_DOUBLE_EQ(oracle::detail::monthsBetween(at(2026, 2, 2), at(2026, 1, 1)), 1 + 1 / 31.0);
}

TEST(NumberRounding, IsDecimalCorrect)
{
    // Rounding must work on the decimal digits a user sees, not on the stored binary value. 2.675
    // and 1.005 are stored slightly low, and 0.57 * 100 gives 56.99999999999999, which still has
    // to truncate to 57. Negative digits count to the left of the point: 1250 at -2 gives 1300.
    // The 17-digit whole number guards the other side: it must come back unchanged, not cut to
    // fewer digits.
    const struct {
        double value;
        int digits;
        double round;
        double trunc;
    } cases[] = {
        {2.675, 2, 2.68, 2.67},
        {-2.5, 0, -3, -2},
        {2.5, 0, 3, 2},
        {-2.7, 0, -3, -2},
        {1234.5678, -2, 1200, 1200},
        {1250, -2, 1300, 1200},
        {1.005, 2, 1.01, 1},
        {-1.005, 2, -1.01, -1},
        {999.5, 0, 1000, 999},
        {0.4, 0, 0, 0},
        {1234.5678, 2, 1234.57, 1234.56},
        {0.57 * 100, 0, 57, 57},
        {1e-20, 2, 0, 0},
        {12345678901234568.0, 0, 12345678901234568.0, 12345678901234568.0},
    };
    // The comparison is exact, so a result has to be the same double as the literal. A tiny
    // remainder from scaling up and down would fail.
    for (const auto &c : cases) {
        EXPECT_EQ(oracle::roundNumber(c.value, c.digits), c.round) << c.value << " " << c.digits;
        EXPECT_EQ(oracle::truncNumber(c.value, c.digits), c.trunc) << c.value << " " << c.digits;
    }
    // Tested by the sign bit because -0.0 compares equal to 0.0, so the table above could not tell
    // them apart.
    EXPECT_FALSE(std::signbit(oracle::roundNumber(-0.4, 0)));
}

TEST(Substr, CountsCharactersFromEitherEnd)
{
    // An absent length means up to the end, and an absent expected value means NULL. Start 0
    // counts as 1; a negative start counts from the end, and one that lies before the first
    // character gives NULL. The emoji takes two UTF-16 units in a QString but must count as one
    // character, so b in the last rows is at position 3, not 4.
    const struct {
        const char *s;
        std::int64_t start;
        std::optional<std::int64_t> length;
        std::optional<const char *> expected;
    } cases[] = {
        {"abcdef", -2, std::nullopt, "ef"},
        {"abc", -5, std::nullopt, std::nullopt},
        {"abcdef", 0, 2, "ab"},
        {"abcdef", 1, 2, "ab"},
        {"abcdef", 3, std::nullopt, "cdef"},
        {"abc", 4, std::nullopt, std::nullopt},
        {"abc", 2, 0, std::nullopt},
        {"abc", 2, -1, std::nullopt},
        {"abc", 2, 100, "bc"},
        {"ãé", 2, 1, "é"},
        {"a😀b", 2, 1, "😀"},
        {"a😀b", 3, std::nullopt, "b"},
        {"a😀b", -1, std::nullopt, "b"},
    };
    for (const auto &c : cases) {
        const auto result = oracle::substr(QString::fromUtf8(c.s), c.start, c.length);
        // The expected text is dereferenced only when there is one. A NULL result must come back
        // as nullopt, which an empty string would not equal.
        if (c.expected)
            EXPECT_EQ(result, std::optional<QString>(QString::fromUtf8(*c.expected))) << c.s << " " << c.start;
        else
            EXPECT_EQ(result, std::nullopt) << c.s << " " << c.start;
    }
}

TEST(CaseFolding, FoldsEveryLetter)
{
    EXPECT_EQ(oracle::upper(QString::fromUtf8("ação é Ñ")), QString::fromUtf8("AÇÃO É Ñ"));
    EXPECT_EQ(oracle::lower(QString::fromUtf8("AÇÃO ÉÎ x1")), QString::fromUtf8("ação éî x1"));
    // This letter takes two QChars. Folding one QChar at a time would leave it unchanged.
    EXPECT_EQ(oracle::upper(QString::fromUtf8("𐐨")), QString::fromUtf8("𐐀")); // outside the BMP
}

TEST(Like, MatchesPercentAndUnderscore)
{
    // The match must cover the whole value, and case counts. Several rows need a retry after a
    // partial match: for %abd in abcabd, the first ab is followed by c, so the search has to go on
    // to the second ab. An underscore takes exactly one character, so it matches neither empty
    // text nor half of an emoji. A percent sign may match nothing, which is why %%% accepts ab.
    const struct {
        const char *value;
        const char *pattern;
        bool expected;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"abc", "a%", true},
        {"abc", "%c", true},
        {"abc", "%b%", true},
        {"abc", "%", true},
        {"abc", "a_c", true},
        {"abc", "a_", false},
        {"abc", "abcd", false},
        {"abc", "_bc_", false},
        {"ãé", "__", true},
        {"ãé", "_", false},
        {"a😀b", "a_b", true},
        {"aXbXc", "%X%X%", true},
        {"mississippi", "%iss%ipp%", true},
        {"mississippi", "%iss%ipx%", false},
        {"abcabd", "%abd", true},
        {"abcab", "%ab%ab", true},
        {"ab", "%%%", true},
        {"", "_", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oracle::like(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern), std::nullopt), c.expected)
            << c.value << " LIKE " << c.pattern;
}

TEST(Like, EscapeMakesWildcardsLiteral)
{
    // The escape character applies to the one character after it and can escape itself: a!!b
    // matches a!b. In %!%% the first and last percent signs stay wildcards and only the middle one
    // is literal.
    const struct {
        const char *value;
        const char *pattern;
        bool expected;
    } cases[] = {
        {"100%", "100!%", true},
        {"1000", "100!%", false},
        {"a_b", "a!_b", true},
        {"axb", "a!_b", false},
        {"a!b", "a!!b", true},
        {"50% off", "%!%%", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(oracle::like(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern), QChar(u'!')), c.expected)
            << c.value << " LIKE " << c.pattern;
    // An escape may stand only before %, _ or itself. Before another letter or at the end of the
    // pattern it is an error, not a literal character.
    for (const char *pattern : {"a!x", "a!"})
        EXPECT_EQ(errorCode([&] { oracle::like(QStringLiteral("a"), QString::fromLatin1(pattern), QChar(u'!')); }), 1424)
            << pattern;
}

// The registered SQLite functions, as the translated SQL calls them.
class OracleSqlFunctions : public ::testing::Test
{
protected:
    // First column of one evaluated SELECT. When type is "error", text holds SQLite's message in
    // place of a value.
    struct Result {
        QString type; // null, integer, real, text or error
        QString text;
    };

    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        session.clock = [] { return fixedNow; };
        // The functions get the session's address, not a copy, so the session has to outlive the
        // connection. It does: TearDown closes the database before the fixture's members are
        // destroyed.
        registerOracleFunctions(db, &session);
    }

    // Also runs when SetUp stops at its ASSERT; sqlite3_close accepts a null handle.
    void TearDown() override { sqlite3_close(db); }

    // Runs one statement and reports the first column of its first row. Failures while preparing
    // and while stepping come back the same way, so a test need not know at which stage an error
    // is raised. A query that gives no row is reported as an error as well.
    Result eval(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        // Kept in a named variable so that the bytes passed to sqlite3_prepare_v2 stay alive
        // during the call.
        const QByteArray utf8 = sql.toUtf8();
        // A failed prepare leaves stmt null, so this early return has nothing to finalize.
        if (sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return {QStringLiteral("error"), QString::fromUtf8(sqlite3_errmsg(db))};
        Result r;
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            r = {QStringLiteral("error"), QString::fromUtf8(sqlite3_errmsg(db))};
        } else {
            // Indexed by SQLite's type codes, which run from SQLITE_INTEGER = 1 to SQLITE_NULL =
            // 5. Slot 0 is only a filler.
            static const char *types[] = {"", "integer", "real", "text", "blob", "null"};
            // The type has to be read before the text: sqlite3_column_text may convert the value,
            // and the type is undefined after that.
            r.type = QString::fromLatin1(types[sqlite3_column_type(stmt, 0)]);
            // For a NULL column SQLite returns a null pointer, which fromUtf8 turns into an empty
            // string. This is why the null rows in the tables below expect "".
            r.text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        // Needed on the error path too: sqlite3_close refuses to close a connection that still has
        // open statements.
        sqlite3_finalize(stmt);
        return r;
    }

    // Rows are expression, expected type and expected text; SELECT is added here. The type is
    // checked as well because 3 and 3.0, or NULL and empty text, are different results. EXPECT
    // lets the remaining rows run after a failure.
    void expectAll(std::initializer_list<std::array<const char *, 3>> cases)
    {
        for (const auto &c : cases) {
            const Result r = eval(QStringLiteral("SELECT ") + QString::fromUtf8(c[0]));
            EXPECT_EQ(r.type, QString::fromLatin1(c[1])) << c[0] << " -> " << r.text.toStdString();
            EXPECT_EQ(r.text, QString::fromUtf8(c[2])) << c[0];
        }
    }

    sqlite3 *db = nullptr;
    SessionState session;
};

TEST_F(OracleSqlFunctions, TextResultsAreNullWhenEmpty)
{
    // A text result without characters becomes NULL, whether from trimming, padding to 0 or
    // removing every letter. Numbers are first turned into Oracle's text, so the length of -0.5 is
    // 3, for "-.5". Fractional positions are cut: start 2.9 counts as 2. A NULL search text leaves
    // the input of ora_replace alone, but a NULL pad makes ora_lpad NULL. ora_instr with a
    // negative start searches backwards yet still reports the position from the front, and matches
    // may overlap: the second aa in aaaa is at 2.
    expectAll({
        {"ora_concat(NULL, 'a')", "text", "a"},
        {"ora_concat('a', NULL)", "text", "a"},
        {"ora_concat(NULL, NULL)", "null", ""},
        {"ora_concat('', '')", "null", ""},
        {"ora_concat('x', 0.25)", "text", "x.25"},
        {"ora_concat(10, -0.5)", "text", "10-.5"},
        {"ora_concat('', 0.1 + 0.2)", "text", ".3"},
        {"ora_concat('n=', 1e20)", "text", "n=100000000000000000000"},
        {"ora_substr('abcdef', -2)", "text", "ef"},
        {"ora_substr('abc', -5)", "null", ""},
        {"ora_substr('abc', 2, 0)", "null", ""},
        {"ora_substr(12345, 2, 3)", "text", "234"},
        {"ora_substr('abcdef', 2.9, 2.9)", "text", "bc"},
        {"ora_length('ãé😀')", "integer", "3"},
        {"ora_length(NULL)", "null", ""},
        {"ora_length('')", "null", ""},
        {"ora_length(-0.5)", "integer", "3"},
        {"ora_upper('ação')", "text", "AÇÃO"},
        {"ora_lower('AÇÃO')", "text", "ação"},
        {"ora_initcap('hello wORLD-foo o''neil x1y')", "text", "Hello World-Foo O'Neil X1y"},
        {"ora_ltrim('  ab  ')", "text", "ab  "},
        {"ora_rtrim('  ab  ')", "text", "  ab"},
        {"ora_ltrim('xxyab', 'xy')", "text", "ab"},
        {"ora_rtrim('abxyx', 'xy')", "text", "ab"},
        {"ora_ltrim('xxx', 'x')", "null", ""},
        {"ora_trim('B', NULL, '  ab  ')", "text", "ab"},
        {"ora_trim('L', '0', '00120')", "text", "120"},
        {"ora_trim('T', '0', '00120')", "text", "0012"},
        {"ora_trim('B', '0', '000')", "null", ""},
        {"ora_replace('banana', 'an', 'AN')", "text", "bANANa"},
        {"ora_replace('banana', 'a')", "text", "bnn"},
        {"ora_replace('banana', 'a', NULL)", "text", "bnn"},
        {"ora_replace('banana', NULL, 'x')", "text", "banana"},
        {"ora_replace('aaa', 'a')", "null", ""},
        {"ora_lpad('7', 3, '0')", "text", "007"},
        {"ora_lpad('ab', 5)", "text", "   ab"},
        {"ora_lpad('abcdef', 3)", "text", "abc"},
        {"ora_rpad('ab', 7, 'xyz')", "text", "abxyzxy"},
        {"ora_rpad('ab', 0)", "null", ""},
        {"ora_lpad('ab', 4, NULL)", "null", ""},
        {"ora_instr('abcabc', 'bc')", "integer", "2"},
        {"ora_instr('abcabc', 'bc', 3)", "integer", "5"},
        {"ora_instr('abcabc', 'bc', 1, 2)", "integer", "5"},
        {"ora_instr('abcabc', 'bc', -1)", "integer", "5"},
        {"ora_instr('abcabc', 'bc', -1, 2)", "integer", "2"},
        {"ora_instr('aaaa', 'aa', 1, 2)", "integer", "2"},
        {"ora_instr('abc', 'x')", "integer", "0"},
        {"ora_instr('ãbc', 'c')", "integer", "3"},
        {"ora_instr('abc', NULL)", "null", ""},
        {"ora_chr(65)", "text", "A"},
        {"ora_chr(231)", "text", "ç"},
        {"ora_ascii('A')", "integer", "65"},
        {"ora_ascii('çx')", "integer", "231"},
    });
}

TEST_F(OracleSqlFunctions, NumbersFollowOracleArithmetic)
{
    // The SQL type is part of the result. ora_div returns an integer when two integers divide
    // evenly, but 7.5 / 2.5 stays real as 3.0, and so does division of text. The rounding
    // functions give an integer for a whole result even from a real input. ora_mod takes the sign
    // of the dividend and returns the dividend for a divisor of 0. It also has to be correct in
    // decimal: plain fmod(0.3, 0.1) gives almost 0.1, where 0.0 is expected.
    expectAll({
        {"ora_div(7, 2)", "real", "3.5"},
        {"ora_div(6, 2)", "integer", "3"},
        {"ora_div(-7, 2)", "real", "-3.5"},
        {"ora_div(7.5, 2.5)", "real", "3.0"},
        {"ora_div('9', '3')", "real", "3.0"},
        {"ora_div(NULL, 2)", "null", ""},
        {"ora_mod(7, 0)", "integer", "7"},
        {"ora_mod(-11, 4)", "integer", "-3"},
        {"ora_mod(11, -4)", "integer", "3"},
        {"ora_mod(0.3, 0.1)", "real", "0.0"},
        {"ora_mod(5.5, 2)", "real", "1.5"},
        {"ora_mod(2.5, 0)", "real", "2.5"},
        {"ora_round_num(2.675, 2)", "real", "2.68"},
        {"ora_round_num(-2.5)", "integer", "-3"},
        {"ora_round_num(1234.5678, -2)", "integer", "1200"},
        {"ora_round_num(1250, -2)", "integer", "1300"},
        {"ora_round_num(17, 1)", "integer", "17"},
        {"ora_trunc_num(-2.7)", "integer", "-2"},
        {"ora_trunc_num(1234.5678, 2)", "real", "1234.56"},
        {"ora_floor(-2.5)", "integer", "-3"},
        {"ora_ceil(2.1)", "integer", "3"},
        {"ora_ceil(7)", "integer", "7"},
        {"ora_sign(-0.5)", "integer", "-1"},
        {"ora_sign(0)", "integer", "0"},
        {"ora_power(2, 10)", "integer", "1024"},
        {"ora_power(2, -1)", "real", "0.5"},
        {"ora_sqrt(16)", "integer", "4"},
        {"ora_sqrt(2.25)", "real", "1.5"},
        {"ora_to_number(' 12 ')", "integer", "12"},
        {"ora_to_number('1.5')", "real", "1.5"},
        {"ora_to_number(2.5)", "real", "2.5"},
        {"ora_to_number(7)", "integer", "7"},
        {"ora_to_number('')", "null", ""},
        {"ora_to_number('1,234.5', '9,999.9')", "real", "1234.5"},
        {"ora_to_number('-12', '999')", "integer", "-12"},
        {"ora_num_to_char(0.25)", "text", ".25"},
        {"ora_num_to_char(42)", "text", "42"},
        {"ora_num_to_char(5, '09')", "text", " 05"},
        {"ora_num_to_char(1234.5, 'FM9,999.00')", "text", "1,234.50"},
        {"ora_num_to_char(5, NULL)", "null", ""},
    });
}

TEST_F(OracleSqlFunctions, DatesUseTheSessionClockAndFormat)
{
    // Changed after registration in SetUp, so the functions have to read the session when they are
    // called. The one-argument ora_to_date and ora_date_to_char depend on this format.
    session.nlsDateFormat = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    // The inner quotes belong to the value: it is pasted into the SQL as a string literal.
    const QString fmt = QStringLiteral("'YYYY-MM-DD HH24:MI:SS'");
    // Date arithmetic ends on whole seconds: 0.99999 of a day is 86399.136 seconds, shown as
    // 23:59:59. Subtracting 1.5 days goes back 36 hours, from the 15th at 10:20:30 to the 13th at
    // 22:20:30. ora_last_day keeps the time of day.
    const struct {
        QString expr;
        const char *expected;
    } cases[] = {
        {QStringLiteral("ora_sysdate()"), "2026-03-15 10:20:30"},
        {QStringLiteral("ora_to_date('05/12/2026', 'DD/MM/YYYY')"), "2026-12-05 00:00:00"},
        {QStringLiteral("ora_to_date('10:30', 'HH24:MI')"), "2026-03-01 10:30:00"},
        {QStringLiteral("ora_to_date('05/12/2026 14:07:09')"), "2026-12-05 14:07:09"},
        {QStringLiteral("ora_date_add(ora_to_date('05/12/2026', 'DD/MM/YYYY'), 0.99999)"), "2026-12-05 23:59:59"},
        {QStringLiteral("ora_date_add(ora_sysdate(), -1.5)"), "2026-03-13 22:20:30"},
        {QStringLiteral("ora_trunc_date(ora_sysdate())"), "2026-03-15 00:00:00"},
        {QStringLiteral("ora_trunc_date(ora_sysdate(), 'MM')"), "2026-03-01 00:00:00"},
        {QStringLiteral("ora_round_date(ora_sysdate())"), "2026-03-15 00:00:00"},
        {QStringLiteral("ora_add_months(ora_to_date('31/01/2026', 'DD/MM/YYYY'), 1)"), "2026-02-28 00:00:00"},
        {QStringLiteral("ora_last_day(ora_sysdate())"), "2026-03-31 10:20:30"},
    };
    for (const auto &c : cases) {
        // The date functions return day numbers, so the result is formatted in the same query to
        // make it readable. If the expression fails, r.text holds the error message, which then
        // shows up in the mismatch.
        const Result r = eval(QStringLiteral("SELECT ora_date_to_char(%1, %2)").arg(c.expr, fmt));
        EXPECT_EQ(r.text, QString::fromLatin1(c.expected)) << c.expr.toStdString();
    }
    expectAll({
        {"ora_date_text(ora_sysdate())", "text", "15/03/2026 10:20:30"},
        {"ora_date_to_char(ora_sysdate())", "text", "15/03/2026 10:20:30"},
        {"ora_date_to_char(ora_sysdate(), 'DD-MON-RR')", "text", "15-MAR-26"},
        {"ora_date_to_char(NULL, 'DD')", "null", ""},
        {"ora_to_date(NULL, 'DD')", "null", ""},
        {"ora_months_between(ora_to_date('15/03/2026', 'DD/MM/YYYY'), ora_to_date('15/01/2026', 'DD/MM/YYYY'))",
         "integer", "2"},
    });
    // A second change on the same connection. A format remembered from the earlier calls would
    // still print the long form here.
    session.nlsDateFormat = QStringLiteral("DD-MON-RR");
    expectAll({{"ora_date_text(ora_sysdate())", "text", "15-MAR-26"}});
}

TEST_F(OracleSqlFunctions, ErrorsComeBackAsOracleTexts)
{
    // The message has to arrive exactly as Oracle words it, with nothing added around it. For 1428
    // it also quotes the offending argument, '0' or '-1'. A zero divisor is caught for integers
    // and reals alike. In the ora_date_to_char row the 0 is a valid day number, 1899-12-30, so the
    // error comes from the format alone.
    expectAll({
        {"ora_div(1, 0)", "error", "ORA-01476: divisor is equal to zero"},
        {"ora_div(1.5, 0.0)", "error", "ORA-01476: divisor is equal to zero"},
        {"ora_to_number('12a')", "error", "ORA-01722: invalid number"},
        {"ora_div('1,5', 1)", "error", "ORA-01722: invalid number"},
        {"ora_num_to_char(1, 'abc')", "error", "ORA-01481: invalid number format model"},
        {"ora_date_to_char(0, 'XX')", "error", "ORA-01821: date format not recognized"},
        {"ora_to_date('31/02/2026', 'DD/MM/YYYY')", "error", "ORA-01839: date not valid for month specified"},
        {"ora_to_date('13/13/2026', 'DD/MM/YYYY')", "error", "ORA-01843: not a valid month"},
        {"ora_like('a', 'a', 'ab')", "error", "ORA-01425: escape character must be character string of length 1"},
        {"ora_like('a', 'a!x', '!')", "error",
         "ORA-01424: missing or illegal character following the escape character"},
        {"ora_trim('B', 'ab', 'abc')", "error", "ORA-30001: trim set should have only one character"},
        {"ora_instr('abc', 'b', 1, 0)", "error", "ORA-01428: argument '0' is out of range"},
        {"ora_sqrt(-1)", "error", "ORA-01428: argument '-1' is out of range"},
    });
}

TEST_F(OracleSqlFunctions, LikeOverRows)
{
    // The column has TEXT affinity, so 12 is stored as the text '12' and can match 1%. The NULL
    // row is there to show that a missing value gives NULL, not a match.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t(s TEXT);"
                           "INSERT INTO t VALUES ('apple'), ('Apple'), ('apricot'), ('ação'), ('a_b'), ('axb'), (NULL), (12);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // A NULL value, pattern or escape makes the result NULL, which WHERE drops like a false one;
    // only the last row counts it. The pattern a__o matches ação because characters are counted,
    // not its six UTF-8 bytes. The doubled backslashes are C++ escapes, so the SQL sees a single
    // one. Apple is left out of ap% because case counts.
    expectAll({
        {"ora_like('abc', NULL)", "null", ""},
        {"ora_like(NULL, '%')", "null", ""},
        {"ora_like('abc', 'a%', NULL)", "null", ""},
        {"ora_like(123, '1_3')", "integer", "1"},
        {"(SELECT group_concat(s, ',') FROM t WHERE ora_like(s, 'ap%') = 1)", "text", "apple,apricot"},
        {"(SELECT group_concat(s, ',') FROM t WHERE ora_like(s, 'a__o'))", "text", "ação"},
        {"(SELECT group_concat(s, ',') FROM t WHERE ora_like(s, 'a\\_b', '\\'))", "text", "a_b"},
        {"(SELECT group_concat(s, ',') FROM t WHERE ora_like(s, 'a_b'))", "text", "a_b,axb"},
        {"(SELECT group_concat(s, ',') FROM t WHERE ora_like(s, '1%'))", "text", "12"},
        {"(SELECT count(*) FROM t WHERE ora_like(s, '%') IS NULL)", "integer", "1"},
    });
}
