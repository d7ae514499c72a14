// Dates as Oracle writes and reads them: TO_CHAR and TO_DATE with a date
// format model, TRUNC and ROUND of dates, and month arithmetic.
#include "platform/sql/error.h"
#include "platform/sql/oraclefunctions.h"
#include "platform/sql/oraclefunctions_p.h"
#include "platform/sql/value.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace korva::sql::oracle {

namespace {

// Turns day counts, doubles that are zero at midnight on 1899-12-30 and carry the time of day as
// their fraction, into text and back, and does calendar arithmetic on them. splitDays takes a
// count apart into a date and a clock time, and joinDays puts one together again, both to the
// whole second. A format model is cut by tokenize into elements, which formatDate writes and
// parseDateAt reads. Truncating and rounding find their unit with dateUnit and both its ends with
// unitBounds. The state kept between calls is formatDate's cache of tokenized formats, one per
// thread.
constexpr qint64 julianDayZero = 2415019; // Oracle's J of 1899-12-30
constexpr QDate dayZero = QDate::fromJulianDay(julianDayZero);

// Day counts are split here rather than through QDateTime: a wall-clock time
// in a daylight-saving gap must not move.
struct DateParts {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Whole days since dayZero, negative before it; formatDate adds julianDayZero to it to write
    // J.
    qint64 dayNumber = 0;
    int secondOfDay() const { return hour * 3600 + minute * 60 + second; }
};

DateParts splitDays(double days)
{
    // Rounding to whole seconds first keeps a fraction just below a second from showing as the
    // second before: 10:00:00 stored as 9:59:59.9999 still splits into 10, 0, 0.
    const qint64 seconds = std::llround(days * 86400.0);
    qint64 day = seconds / 86400;
    qint64 rest = seconds % 86400;
    // C++ division rounds toward zero, so a time before dayZero leaves a negative rest. For -0.25
    // the seconds are -21600, day 0 and rest -21600; the step makes that day -1 and rest 64800,
    // which is 1899-12-29 18:00.
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    DateParts p;
    p.dayNumber = day;
    p.date = dayZero.addDays(day);
    p.hour = int(rest / 3600);
    p.minute = int(rest / 60 % 60);
    p.second = int(rest % 60);
    return p;
}

double joinDays(QDate date, int secondOfDay)
{
    // The sum is made in whole seconds and divided once, so that equal dates and times give the
    // same double however they were reached.
    return double(dayZero.daysTo(date) * 86400 + secondOfDay) / 86400.0;
}

const std::array<const char *, 12> monthNames = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE",
                                                 "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday first, as Oracle's D numbers the days in American territory.
const std::array<const char *, 7> dayNames = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                                              "THURSDAY", "FRIDAY", "SATURDAY"};

int oracleWeekDay(QDate date) // 1 = Sunday
{
    // Qt numbers Monday 1 to Sunday 7: Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}

enum class Elem {
    Literal, Quoted, FillMode, Exact,
    DD, D, DY, DAY, DDD, MM, MON, MONTH, YYYY, YCommaYYY, YYY, YY, Y, RR, RRRR,
    HH, HH12, HH24, MI, SS, SSSSS, AM, PM, AMDots, PMDots, Q, J, WW, W, IW, CC,
};

struct Token {
    Elem elem;
    // For quoted text, without its quotes.
    QString text; // as written, for literals and for the case of names
};

struct ElemName {
    const char *name;
    Elem elem;
};

// Longest names first so that DDD wins over DD and D.
const ElemName elemNames[] = {
    {"SSSSS", Elem::SSSSS}, {"MONTH", Elem::MONTH}, {"Y,YYY", Elem::YCommaYYY},
    {"HH24", Elem::HH24}, {"HH12", Elem::HH12}, {"YYYY", Elem::YYYY}, {"RRRR", Elem::RRRR},
    {"A.M.", Elem::AMDots}, {"P.M.", Elem::PMDots},
    {"DDD", Elem::DDD}, {"DAY", Elem::DAY}, {"MON", Elem::MON}, {"YYY", Elem::YYY},
    {"DD", Elem::DD}, {"DY", Elem::DY}, {"MM", Elem::MM}, {"MI", Elem::MI}, {"HH", Elem::HH},
    {"SS", Elem::SS}, {"YY", Elem::YY}, {"RR", Elem::RR}, {"AM", Elem::AM}, {"PM", Elem::PM},
    {"WW", Elem::WW}, {"IW", Elem::IW}, {"CC", Elem::CC}, {"FM", Elem::FillMode}, {"FX", Elem::Exact},
    {"D", Elem::D}, {"Y", Elem::Y}, {"Q", Elem::Q}, {"J", Elem::J}, {"W", Elem::W},
};

[[noreturn]] void formatNotRecognized()
{
    throw SqlError(1821, QStringLiteral("date format not recognized"));
}

// Cuts a format from left to right into elements, quoted text and runs of punctuation or blanks.
// HH24:MI gives HH24, the literal ":" and MI. Letters that start no known element, digits outside
// an element and a quote left open fail with ORA-01821; an empty format gives no tokens.
std::vector<Token> tokenize(const QString &format)
{
    std::vector<Token> tokens;
    const int n = int(format.size());
    int i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == u'"') {
            const int end = int(format.indexOf(u'"', i + 1));
            if (end < 0)
                formatNotRecognized();
            tokens.push_back({Elem::Quoted, format.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c.isLetter()) {
            bool found = false;
            for (const ElemName &e : elemNames) {
                const int len = int(qstrlen(e.name));
                // At the end of the format mid returns fewer characters than the name has, so a
                // longer name does not match there.
                if (format.mid(i, len).compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
                    tokens.push_back({e.elem, format.mid(i, len)});
                    i += len;
                    found = true;
                    break;
                }
            }
            if (!found)
                formatNotRecognized();
        } else if (c.isDigit()) {
            formatNotRecognized();
        } else {
            const int start = i;
            // Stops before a quote as well, so that quoted text following punctuation becomes a
            // token of its own.
            while (i < n && !format[i].isLetterOrNumber() && format[i] != u'"')
                ++i;
            tokens.push_back({Elem::Literal, format.mid(start, i - start)});
        }
    }
    return tokens;
}

// Names follow the case of the element as written: MON -> JAN, Mon -> Jan, mon -> jan.
QString applyCase(const char *upperName, const QString &written)
{
    const QString name = QString::fromLatin1(upperName);
    if (written[0].isLower())
        return name.toLower();
    // The second letter tells MON from Mon; the letters after it have no say.
    if (written.size() > 1 && written[1].isUpper())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString meridian(bool pm, bool dots, const QString &written)
{
    QString s = dots ? (pm ? QStringLiteral("P.M.") : QStringLiteral("A.M."))
                     : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
    // Only the first letter of the element decides the case, so Am gives AM.
    return written[0].isLower() ? s.toLower() : s;
}

// Every date of every row goes through here: digits by hand, straight into
// the text, not QString::arg.
void appendPadded(QString &out, qint64 value, int width, bool fillMode)
{
    if (value < 0) {
        out += fillMode ? QString::number(value) : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        return;
    }
    // The longest qint64 has 19 digits, so the buffer holds any value that gets here.
    char digits[24];
    const int length = int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    for (int fill = fillMode ? 0 : width - length; fill > 0; --fill)
        out += u'0';
    out.append(QLatin1StringView(digits, length));
}

[[noreturn]] void fail(int code, const char *message)
{
    throw SqlError(code, QString::fromLatin1(message));
}

// The elements that begin with digits in the input; parseDateAt asks this to learn whether a short
// year must leave the digits behind it alone.
bool isNumericElem(Elem e)
{
    switch (e) {
    case Elem::DD: case Elem::D: case Elem::DDD: case Elem::MM: case Elem::YYYY: case Elem::YYY:
    case Elem::YY: case Elem::Y: case Elem::RR: case Elem::RRRR: case Elem::HH: case Elem::HH12:
    case Elem::HH24: case Elem::MI: case Elem::SS: case Elem::SSSSS: case Elem::J: case Elem::YCommaYYY:
        return true;
    default:
        return false;
    }
}

// RR: a two-digit year lands in the century that keeps it within 50 years of now.
int rrYear(int yy, int currentYear)
{
    // With 2024 as the current year, 49 gives 2049 and 50 gives 1950; with 2060, 49 gives 2149 and
    // 50 gives 2050.
    const int century = currentYear / 100 * 100;
    const int cy = currentYear % 100;
    if (yy < 50)
        return cy < 50 ? century + yy : century + 100 + yy;
    return cy < 50 ? century - 100 + yy : century + yy;
}

enum class DateUnit { Day, Month, Year, Quarter, Hour, Minute, Week, IsoWeek, MonthWeek, YearWeek, Century };

// Maps the format of TRUNC or ROUND to the unit it stands for. It takes one element, not a whole
// format model, and knows names that tokenize rejects, such as RM and SYYYY. An empty format means
// the day.
DateUnit dateUnit(const QString &format)
{
    const QString f = format.trimmed().toUpper();
    if (f.isEmpty() || f == u"DD" || f == u"DDD" || f == u"J")
        return DateUnit::Day;
    if (f == u"MM" || f == u"MON" || f == u"MONTH" || f == u"RM")
        return DateUnit::Month;
    if (f == u"YYYY" || f == u"SYYYY" || f == u"YEAR" || f == u"SYEAR" || f == u"YYY" || f == u"YY"
        || f == u"Y" || f == u"RR" || f == u"RRRR" || f == u"IYYY" || f == u"IY" || f == u"I")
        return DateUnit::Year;
    if (f == u"Q")
        return DateUnit::Quarter;
    if (f == u"HH" || f == u"HH12" || f == u"HH24")
        return DateUnit::Hour;
    if (f == u"MI")
        return DateUnit::Minute;
    if (f == u"D" || f == u"DY" || f == u"DAY")
        return DateUnit::Week;
    if (f == u"IW")
        return DateUnit::IsoWeek;
    if (f == u"W")
        return DateUnit::MonthWeek;
    if (f == u"WW")
        return DateUnit::YearWeek;
    if (f == u"CC" || f == u"SCC")
        return DateUnit::Century;
    formatNotRecognized();
}

// Start of the unit holding p, and of the next one.
std::pair<double, double> unitBounds(const DateParts &p, DateUnit unit)
{
    const QDate d = p.date;
    auto startOfWeekFrom = [&](QDate anchor) {
        // The anchor must not lie after d, or the remainder would be negative. Counted from the
        // 1st, the 17th is 16 days on, 16 % 7 = 2, so its week starts on the 15th.
        const qint64 offset = anchor.daysTo(d) % 7;
        return d.addDays(-offset);
    };
    QDate start, next;
    switch (unit) {
    case DateUnit::Hour: {
        // Built from the whole hours of the day rather than by flooring the double, which could
        // land one hour too low.
        const double s = joinDays(d, p.hour * 3600);
        return {s, s + 1.0 / 24};
    }
    case DateUnit::Minute: {
        const double s = joinDays(d, p.hour * 3600 + p.minute * 60);
        return {s, s + 1.0 / 1440};
    }
    case DateUnit::Day: start = d; next = d.addDays(1); break;
    case DateUnit::Month: start = QDate(d.year(), d.month(), 1); next = start.addMonths(1); break;
    case DateUnit::Year: start = QDate(d.year(), 1, 1); next = start.addYears(1); break;
    // August: (8 - 1) / 3 * 3 + 1 = 7, so the quarter starts on July 1st.
    case DateUnit::Quarter: start = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1); next = start.addMonths(3); break;
    // Sunday has oracleWeekDay 1 and moves by nothing; Saturday, 7, goes back six days.
    case DateUnit::Week: start = d.addDays(1 - oracleWeekDay(d)); next = start.addDays(7); break;
    case DateUnit::IsoWeek: start = d.addDays(1 - d.dayOfWeek()); next = start.addDays(7); break;
    case DateUnit::MonthWeek: start = startOfWeekFrom(QDate(d.year(), d.month(), 1)); next = start.addDays(7); break;
    // These weeks begin on the weekday of January 1st, whichever that is.
    case DateUnit::YearWeek: start = startOfWeekFrom(QDate(d.year(), 1, 1)); next = start.addDays(7); break;
    case DateUnit::Century: {
        // Centuries run from year 01: the 21st century starts on 2001-01-01.
        const int first = (d.year() - 1) / 100 * 100 + 1;
        start = QDate(first, 1, 1);
        next = QDate(first + 100, 1, 1);
        break;
    }
    }
    return {joinDays(start, 0), joinDays(next, 0)};
}

} // namespace

QString formatDate(double days, const QString &format)
{
    // A statement formats every row with the same few formats: each is read once.
    thread_local QHash<QString, std::vector<Token>> compiled;
    auto found = compiled.constFind(format);
    if (found == compiled.cend()) {
        // Bounds the memory when a program builds ever new formats; the cache is emptied as a
        // whole because refilling it costs just one tokenize per format.
        if (compiled.size() > 64)
            compiled.clear();
        // A bad format throws in tokenize before it is inserted, so it fails again on the next
        // call.
        found = compiled.insert(format, tokenize(format));
    }
    // Points into the cache, so nothing below may insert into it or clear it.
    const std::vector<Token> &tokens = *found;
    const DateParts p = splitDays(days);
    const QDate &d = p.date;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    bool fm = false;
    QString out;
    out.reserve(format.size() + 8);
    for (const Token &t : tokens) {
        switch (t.elem) {
        case Elem::Literal:
        case Elem::Quoted: out += t.text; break;
        // FM is a switch: a second one in the same format brings the padding back.
        case Elem::FillMode: fm = !fm; break;
        case Elem::Exact: break;
        case Elem::DD: appendPadded(out, day, 2, fm); break;
        case Elem::D: appendPadded(out, oracleWeekDay(d), 1, fm); break;
        case Elem::DDD: appendPadded(out, d.dayOfYear(), 3, fm); break;
        case Elem::MM: appendPadded(out, month, 2, fm); break;
        case Elem::YYYY:
        case Elem::RRRR: appendPadded(out, year, 4, fm); break;
        case Elem::YCommaYYY:
            // The three digits after the comma keep their zeros even under FM: 2024 gives 2,024.
            out += QString::number(year / 1000) + u',';
            appendPadded(out, year % 1000, 3, false);
            break;
        case Elem::YYY: appendPadded(out, year % 1000, 3, fm); break;
        case Elem::YY:
        case Elem::RR: appendPadded(out, year % 100, 2, fm); break;
        case Elem::Y: appendPadded(out, year % 10, 1, fm); break;
        case Elem::HH:
        // Midnight and noon are both 12 on a twelve-hour clock; 13 gives 1.
        case Elem::HH12: appendPadded(out, p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fm); break;
        case Elem::HH24: appendPadded(out, p.hour, 2, fm); break;
        case Elem::MI: appendPadded(out, p.minute, 2, fm); break;
        case Elem::SS: appendPadded(out, p.second, 2, fm); break;
        case Elem::SSSSS: appendPadded(out, p.secondOfDay(), 5, fm); break;
        case Elem::Q: out += QString::number((month - 1) / 3 + 1); break;
        case Elem::J: appendPadded(out, p.dayNumber + julianDayZero, 7, fm); break;
        // Week 1 is always January 1st to 7th: day 7 gives 6 / 7 + 1 = 1 and day 8 gives 2. IW
        // below counts ISO weeks, which start on Mondays.
        case Elem::WW: appendPadded(out, (d.dayOfYear() - 1) / 7 + 1, 2, fm); break;
        case Elem::W: out += QString::number((day - 1) / 7 + 1); break;
        case Elem::IW: appendPadded(out, d.weekNumber(), 2, fm); break;
        // 2000 gives 1999 / 100 + 1 = 20 and 2001 gives 21.
        case Elem::CC: appendPadded(out, (year - 1) / 100 + 1, 2, fm); break;
        case Elem::AM:
        // The hour picks the word and the element gives only its case, so AM in a format writes PM
        // in the afternoon.
        case Elem::PM: out += meridian(p.hour >= 12, false, t.text); break;
        case Elem::AMDots:
        case Elem::PMDots: out += meridian(p.hour >= 12, true, t.text); break;
        case Elem::MON: out += applyCase(monthNames[std::size_t(month - 1)], t.text).left(3); break;
        case Elem::DY: out += applyCase(dayNames[std::size_t(oracleWeekDay(d) - 1)], t.text).left(3); break;
        case Elem::MONTH:
        case Elem::DAY: {
            const char *name = t.elem == Elem::MONTH ? monthNames[std::size_t(month - 1)]
                                                     : dayNames[std::size_t(oracleWeekDay(d) - 1)];
            const QString s = applyCase(name, t.text);
            // Nine is the length of the longest names, SEPTEMBER and WEDNESDAY, so names fill a
            // column of fixed width unless FM is on.
            out += fm ? s : s.leftJustified(9, u' ');
            break;
        }
        }
    }
    return out;
}

double parseDate(const QString &text, const QString &format)
{
    return detail::parseDateAt(text, format, daysFromDateTime(QDateTime::currentDateTime()));
}

// Walks the format's tokens and the text side by side and only collects the fields found; the date
// is put together after the loop, because the elements may come in any order. now supplies the
// parts of the date the text does not give.
double detail::parseDateAt(const QString &text, const QString &format, double now)
{
    const std::vector<Token> tokens = tokenize(format);
    const QDate today = splitDays(now).date;
    std::optional<int> year, month, day, hour, minute, second, dayOfYear, secondOfDay;
    std::optional<qint64> julian;
    std::optional<bool> pm;
    bool hour12 = false;

    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    auto readNumber = [&](int maxDigits) -> qint64 {
        skipBlanks();
        qint64 v = 0;
        int count = 0;
        // Only ASCII digits count, and reading stops at maxDigits, so that run-together input such
        // as 20240115 splits correctly under YYYYMMDD.
        while (i < n && count < maxDigits && text[i] >= u'0' && text[i] <= u'9') {
            v = v * 10 + (text[i++].unicode() - u'0');
            ++count;
        }
        if (count == 0)
            fail(1858, "a non-numeric character was found where a numeric was expected");
        return v;
    };
    // Position after the longest of names (or their three-letter forms)
    // found at i; -1 when none is there.
    auto readName = [&](const auto &names) -> int {
        skipBlanks();
        // Full names are tried before short ones; otherwise MARCH would match as MAR and leave CH
        // unread. Returns the index of the name and moves i past it, or leaves i behind the blanks
        // when no name fits.
        for (bool abbreviated : {false, true}) {
            for (std::size_t k = 0; k < names.size(); ++k) {
                const QString name = QString::fromLatin1(names[k]).left(abbreviated ? 3 : 100);
                if (text.mid(i, int(name.size())).compare(name, Qt::CaseInsensitive) == 0) {
                    i += int(name.size());
                    return int(k);
                }
            }
        }
        return -1;
    };
    // YY and RR take up to four digits unless another number follows directly.
    auto nextIsNumeric = [&](std::size_t k) {
        // FM and FX read no input, so they are looked through; a literal or quoted text in between
        // counts as a separator.
        for (std::size_t j = k + 1; j < tokens.size(); ++j) {
            if (tokens[j].elem == Elem::FillMode || tokens[j].elem == Elem::Exact)
                continue;
            return isNumericElem(tokens[j].elem);
        }
        return false;
    };

    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token &t = tokens[k];
        if (t.elem == Elem::FillMode || t.elem == Elem::Exact)
            continue;
        if (t.elem == Elem::Literal) {
            // Any punctuation matches any punctuation, blanks are free and a
            // separator may be left out altogether.
            int marks = 0;
            for (QChar c : t.text)
                marks += c.isSpace() ? 0 : 1;
            skipBlanks();
            // Takes at most as many marks as the format has. YYYY-MM reads 2024/01 and 202401, but
            // 2024--01 leaves a mark over and fails with ORA-01858 at MM.
            for (int m = 0; m < marks && i < n && !text[i].isLetterOrNumber() && !text[i].isSpace(); ++m) {
                ++i;
                skipBlanks();
            }
            continue;
        }
        skipBlanks();
        if (i >= n)
            break; // the rest of the format takes its defaults
        switch (t.elem) {
        case Elem::Quoted:
            if (text.mid(i, int(t.text.size())).compare(t.text, Qt::CaseInsensitive) != 0)
                fail(1861, "literal does not match format string");
            i += int(t.text.size());
            break;
        case Elem::DD: {
            const auto v = readNumber(2);
            // A first check only; whether the month has that day is tested once month and year are
            // known.
            if (v < 1 || v > 31)
                fail(1847, "day of month must be between 1 and last day of month");
            day = int(v);
            break;
        }
        case Elem::D: {
            const auto v = readNumber(1);
            if (v < 1 || v > 7)
                fail(1846, "not a valid day of the week");
            // The number is checked but does not take part in the date.
            break;
        }
        case Elem::DDD: {
            const auto v = readNumber(3);
            if (v < 1 || v > 366)
                fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
            dayOfYear = int(v);
            break;
        }
        case Elem::MM: {
            // Oracle also accepts a month name where MM is expected.
            if (text[i].isLetter()) {
                const int m = readName(monthNames);
                if (m < 0)
                    fail(1843, "not a valid month");
                month = m + 1;
                break;
            }
            const auto v = readNumber(2);
            if (v < 1 || v > 12)
                fail(1843, "not a valid month");
            month = int(v);
            break;
        }
        case Elem::MON:
        case Elem::MONTH: {
            const int m = readName(monthNames);
            if (m < 0)
                fail(1843, "not a valid month");
            month = m + 1;
            break;
        }
        case Elem::DY:
        case Elem::DAY:
            if (readName(dayNames) < 0)
                fail(1846, "not a valid day of the week");
            break;
        case Elem::YYYY:
        case Elem::YCommaYYY:
        case Elem::RRRR:
        case Elem::YY:
        case Elem::RR: {
            const bool twoDigit = t.elem == Elem::YY || t.elem == Elem::RR;
            const int start = i;
            // YYMMDD reads 240115 as 24, 01, 15, while YY-MM may read 2024-01 with all four
            // digits.
            qint64 v = readNumber(twoDigit && nextIsNumeric(k) ? 2 : 4);
            if (t.elem == Elem::YCommaYYY && i < n && text[i] == u',') {
                ++i;
                // For 2,024 the first number is 2, and 2 * 1000 + 24 gives 2024. Without a comma
                // the four digits already read stand as they are.
                v = v * 1000 + readNumber(3);
            }
            // Blanks were skipped before start was taken, so for RR, RRRR and YY this counts
            // digits alone. In 2024, 99 becomes 1999 under RR and RRRR, 2099 under YY and stays
            // year 99 under YYYY.
            const int digits = i - start;
            if (digits <= 2 && (t.elem == Elem::RR || t.elem == Elem::RRRR))
                v = rrYear(int(v), today.year());
            else if (digits <= 2 && t.elem == Elem::YY)
                v += today.year() / 100 * 100;
            if (v < 1 || v > 9999)
                fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            year = int(v);
            break;
        }
        case Elem::YYY:
            // The missing leading digits come from the current year: in 2024, 998 gives 2998.
            year = today.year() / 1000 * 1000 + int(readNumber(3));
            break;
        case Elem::Y:
            year = today.year() / 10 * 10 + int(readNumber(1));
            break;
        case Elem::HH:
        case Elem::HH12: {
            const auto v = readNumber(2);
            if (v < 1 || v > 12)
                fail(1849, "hour must be between 1 and 12");
            hour = int(v);
            // Marks the hour as one that AM or PM applies to; after HH24 alone the meridian is
            // read but changes nothing.
            hour12 = true;
            break;
        }
        case Elem::HH24: {
            const auto v = readNumber(2);
            // readNumber never returns a negative number, so the upper limit is enough, here and
            // for minutes and seconds.
            if (v > 23)
                fail(1850, "hour must be between 0 and 23");
            hour = int(v);
            break;
        }
        case Elem::MI: {
            const auto v = readNumber(2);
            if (v > 59)
                fail(1851, "minutes must be between 0 and 59");
            minute = int(v);
            break;
        }
        case Elem::SS: {
            const auto v = readNumber(2);
            if (v > 59)
                fail(1852, "seconds must be between 0 and 59");
            second = int(v);
            break;
        }
        case Elem::SSSSS: {
            const auto v = readNumber(5);
            if (v > 86399)
                fail(1853, "seconds in day must be between 0 and 86399");
            secondOfDay = int(v);
            break;
        }
        case Elem::J: {
            const auto v = readNumber(7);
            if (v < 1 || v > 5373484)
                fail(1854, "julian date must be between 1 and 5373484");
            julian = v;
            break;
        }
        case Elem::AM:
        case Elem::PM:
        case Elem::AMDots:
        case Elem::PMDots: {
            bool found = false;
            // Either spelling is accepted for each of the four elements, and the text, not the
            // format, says which half of the day it is.
            for (const char *word : {"A.M.", "P.M.", "AM", "PM"}) {
                const QString w = QString::fromLatin1(word);
                if (text.mid(i, int(w.size())).compare(w, Qt::CaseInsensitive) == 0) {
                    pm = word[0] == 'P';
                    i += int(w.size());
                    found = true;
                    break;
                }
            }
            if (!found)
                fail(1855, "AM/A.M. or PM/P.M. required");
            break;
        }
        case Elem::Q:
        case Elem::WW:
        case Elem::W:
        case Elem::IW:
        case Elem::CC:
            // fail does not return, so control cannot run on into the labels below.
            fail(1820, "format code cannot appear in date input format");
        case Elem::Literal:
        case Elem::FillMode:
        case Elem::Exact:
            break;
        }
    }
    skipBlanks();
    if (i < n)
        fail(1830, "date format picture ends before converting entire input string");

    QDate date;
    // A Julian day fixes the whole date and wins over any year, month or day read beside it.
    if (julian) {
        date = dayZero.addDays(*julian - julianDayZero);
    } else {
        const int y = year.value_or(today.year());
        if (dayOfYear) {
            // Day 366 passed the check in the loop and is refused here unless the year is a leap
            // year. Day 60 is February 29th in 2024 and March 1st in 2023; month and day, if read
            // as well, are not used.
            if (*dayOfYear > QDate(y, 1, 1).daysInYear())
                fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
            date = QDate(y, 1, 1).addDays(*dayOfYear - 1);
        } else {
            // A missing month is the current one but a missing day is the 1st, so 2024 alone under
            // YYYY gives the first day of this month in 2024.
            const int m = month.value_or(today.month());
            const int dd = day.value_or(1);
            // 31 with February passes both range checks in the loop and is stopped here, before
            // QDate would turn it into an invalid date.
            if (dd > QDate(y, m, 1).daysInMonth())
                fail(1839, "date not valid for month specified");
            date = QDate(y, m, dd);
        }
    }
    int h = hour.value_or(0);
    if (hour12)
        h = h % 12 + (pm.value_or(false) ? 12 : 0);
    // Seconds of the day replace hour, minute and second altogether when both are given.
    int secs = secondOfDay ? *secondOfDay : h * 3600 + minute.value_or(0) * 60 + second.value_or(0);
    return joinDays(date, secs);
}

// The start of the unit that holds the date: with Q, any time on 2024-08-20 gives 2024-07-01 at
// midnight.
double truncDate(double days, const QString &format)
{
    const DateUnit unit = dateUnit(format);
    return unitBounds(splitDays(days), unit).first;
}

double detail::roundDate(double days, const QString &format)
{
    const DateUnit unit = dateUnit(format);
    const DateParts p = splitDays(days);
    const auto [start, next] = unitBounds(p, unit);
    // Months, quarters and years turn over on a fixed calendar day rather than
    // at their midpoint: the 16th, the 16th of the quarter's second month, July 1st.
    switch (unit) {
    case DateUnit::Month: return p.date.day() >= 16 ? next : start;
    case DateUnit::Quarter: {
        const int inQuarter = (p.date.month() - 1) % 3;
        // August is the second month of its quarter: the 15th goes back to July 1st and the 16th
        // on to October 1st. The third month goes on from its first day.
        return inQuarter == 2 || (inQuarter == 1 && p.date.day() >= 16) ? next : start;
    }
    case DateUnit::Year: return p.date.month() >= 7 ? next : start;
    // Takes the year's place in its century, 1 to 100: 2050 is 50 and goes back to 2001, 2051 is
    // 51 and goes on to 2101.
    case DateUnit::Century: return p.date.year() - (p.date.year() - 1) / 100 * 100 > 50 ? next : start;
    default: break;
    }
    // Days, weeks, hours and minutes turn at their midpoint, which itself goes up: noon gives the
    // next day. The half second of slack absorbs errors of the division; as times are whole
    // seconds, the last one before the midpoint still goes down.
    const double whole = std::llround(days * 86400.0) / 86400.0;
    return whole - start >= (next - start) / 2 - 0.5 / 86400.0 ? next : start;
}

double detail::addMonths(double days, int months)
{
    const DateParts p = splitDays(days);
    const QDate first(p.date.year(), p.date.month(), 1);
    // Moving the 1st rather than the date itself keeps addMonths from shortening the day, which is
    // settled below. A negative count goes back.
    const QDate target = first.addMonths(months);
    int day = p.date.day();
    // The last day of a month maps to the last day of the target month.
    if (day == p.date.daysInMonth() || day > target.daysInMonth())
        day = target.daysInMonth();
    return joinDays(QDate(target.year(), target.month(), day), p.secondOfDay());
}

double detail::lastDay(double days)
{
    const DateParts p = splitDays(days);
    // Only the day moves; the time of day stays.
    return joinDays(QDate(p.date.year(), p.date.month(), p.date.daysInMonth()), p.secondOfDay());
}

// Counts the months from b to a, negative when a is the earlier one.
double detail::monthsBetween(double a, double b)
{
    const DateParts pa = splitDays(a);
    const DateParts pb = splitDays(b);
    const int months = (pa.date.year() - pb.date.year()) * 12 + pa.date.month() - pb.date.month();
    const bool bothLast = pa.date.day() == pa.date.daysInMonth() && pb.date.day() == pb.date.daysInMonth();
    // The same day of the month, or two month ends such as February 29th and January 31st, gives a
    // whole number whatever the times of day.
    if (pa.date.day() == pb.date.day() || bothLast)
        return months;
    // The fraction counts every month as 31 days and includes the time of day.
    const double dayDiff = (pa.date.day() - pb.date.day()) + (pa.secondOfDay() - pb.secondOfDay()) / 86400.0;
    // From 2024-02-10 00:00 to 2024-03-15 12:00 is 1 + 5.5 / 31, about 1.177. A smaller day in a
    // takes away instead: February 15th to March 10th is 1 - 5 / 31, about 0.839.
    return months + dayDiff / 31.0;
}

} // namespace korva::sql::oracle
