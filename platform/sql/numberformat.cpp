// Numbers as Oracle writes and reads them: implicit number text, TO_CHAR and
// TO_NUMBER with a number format model, and decimal-correct ROUND/TRUNC.
#include "platform/sql/error.h"
#include "platform/sql/oraclefunctions.h"
#include "platform/sql/oraclefunctions_p.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace korva::sql::oracle {

using detail::Rounding;

namespace {

// value = 0.d1d2d3... * 10^exponent; digits carry no leading or trailing zeros.
// Working on decimal digits is what makes Oracle's NUMBER arithmetic
// reproducible from doubles.
struct Decimal {
    // Never set for zero, so a value that rounds to zero loses its minus sign.
    bool negative = false;
    std::string digits;
    // 123.45 is digits 12345 with exponent 3; 0.05 is digit 5 with exponent -1.
    int exponent = 0;
    bool isZero() const { return digits.empty(); }
};

// Restores the form the other helpers rely on after digits were added or cut. Removing zeros at
// the end does not change the value, because the exponent counts from the front.
void stripTrailingZeros(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

// Infinity and NaN come back as zero, so callers have to deal with them beforehand. For 2.675 the
// text is 2.67500000000000e+00, which gives digits 2675 and exponent 1.
Decimal toDecimal(double v)
{
    Decimal d;
    if (v == 0 || !std::isfinite(v))
        return d;
    d.negative = v < 0;
    const double a = std::fabs(v);
    char buf[64];
    // Below 1e15, 15 significant digits recover the decimal the double was
    // meant to hold (2.675, 0.1 + 0.2); from there on every double is an
    // integer and its shortest exact form keeps all of its digits.
    const auto r = a < 1e15
        ? std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14)
        : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    const std::string_view text(buf, std::size_t(r.ptr - buf));
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits += c;
    std::string_view exp = text.substr(e + 1);
    // from_chars accepts a minus but no plus; with the plus left in, exp10 would stay 0.
    if (!exp.empty() && exp.front() == '+')
        exp.remove_prefix(1);
    int exp10 = 0;
    std::from_chars(exp.data(), exp.data() + exp.size(), exp10);
    // Scientific form has one digit before the point and Decimal has none, hence the extra one.
    d.exponent = exp10 + 1;
    stripTrailingZeros(d);
    return d;
}

// Goes through text so that the result is the double nearest to the decimal value, with no error
// from multiplying by powers of ten.
double fromDecimal(const Decimal &d)
{
    if (d.isZero())
        return 0.0;
    const std::string s = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    // from_chars leaves v alone when the value is out of range, so this preset is the overflow
    // result: 1.7e308 rounded to its first digit is 2e308, which becomes infinity.
    double v = d.negative ? -HUGE_VAL : HUGE_VAL;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Negative decimals round to the left of the point. For 2.675 at 2 decimals, keep is 1 + 2 = 3;
// the digit at index 3 is 5, so 267 becomes 268 and the value 2.68.
void roundAt(Decimal &d, int decimals, Rounding mode)
{
    if (d.isZero())
        return;
    const long keep = long(d.exponent) + decimals;
    // No digit stands beyond the rounding place, so the value is already exact there.
    if (keep >= long(d.digits.size()))
        return;
    // The discarded part is never zero: the digits end in a non-zero digit.
    bool up = false;
    switch (mode) {
    // With keep below 0 the value is less than a tenth of the rounding unit and cannot reach half
    // of it; the test also guards the index.
    case Rounding::HalfAwayFromZero: up = keep >= 0 && d.digits[std::size_t(keep)] >= '5'; break;
    case Rounding::Truncate: up = false; break;
    // "up" means away from zero, so Floor needs it for negative values only (-2.1 gives -3) and
    // Ceiling for positive ones only.
    case Rounding::Floor: up = d.negative; break;
    case Rounding::Ceiling: up = !d.negative; break;
    }
    // No digit survives, so the result is either zero or one unit of the rounding place. 70 at -2
    // decimals has keep 0 and rounds up to digit 1 with exponent 3, which is 100.
    if (keep <= 0) {
        if (up) {
            d.digits = "1";
            d.exponent = 1 - decimals;
        } else {
            d.digits.clear();
        }
        stripTrailingZeros(d);
        return;
    }
    d.digits.resize(std::size_t(keep));
    if (up) {
        // Carries through trailing nines. 9.99 at 1 decimal keeps 99, both turn to 0, a 1 goes in
        // front and the exponent rises to 2, giving 10.
        long i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9')
            d.digits[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++d.digits[std::size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    // The cut or the carry can leave zeros at the end, as when 1.201 is cut to 1.20.
    stripTrailingZeros(d);
}

// Integer and fraction digits of a non-negative decimal; the integer part is
// empty for a value below one.
void splitDecimal(const Decimal &d, std::string &intPart, std::string &fracPart)
{
    intPart.clear();
    fracPart.clear();
    if (d.isZero())
        return;
    const long n = long(d.digits.size());
    const long e = d.exponent;
    if (e > 0) {
        // Digits may end before the point does: 1200 is stored as 12 with exponent 4 and needs two
        // zeros appended. 12.5 splits into 12 and 5.
        intPart = d.digits.substr(0, std::size_t(std::min(e, n)));
        if (e > n)
            intPart.append(std::size_t(e - n), '0');
        if (e < n)
            fracPart = d.digits.substr(std::size_t(e));
    } else {
        // A negative exponent counts the zeros right behind the point: 0.05 gives the fraction 05.
        fracPart = std::string(std::size_t(-e), '0') + d.digits;
    }
}

[[noreturn]] void invalidNumber()
{
    throw SqlError(1722, QStringLiteral("invalid number"));
}

[[noreturn]] void invalidModel()
{
    throw SqlError(1481, QStringLiteral("invalid number format model"));
}

// A parsed format model, shared by the writing and the reading direction. Letters for the group
// and decimal marks are already replaced by comma and point in body.
struct NumberModel {
    enum class Sign { Column, LeadingS, TrailingS, TrailingMinus, Brackets };
    Sign sign = Sign::Column;
    bool fillMode = false;
    bool blankZero = false;
    bool dollar = false;
    std::string body; // '9', '0', ',' and '.' in format order
    int intDigits = 0;
    int fracDigits = 0;
    // Counted among digit elements only, commas left out: 9,909 gives 2. It stays -1 without a 0
    // element.
    int firstZero = -1; // leftmost integer position printing leading zeros

    // Width of the padded output, and also the number of # signs printed for a value that does not
    // fit. $999.99 gives 6 + 1 + 1 = 8.
    int width() const
    {
        return int(body.size()) + (sign == Sign::Brackets ? 2 : 1) + (dollar ? 1 : 0);
    }
};

// Reads the prefixes in any order, then the digit elements, then at most one trailing sign.
// Letters may be in either case. Whatever is left unread makes the model invalid.
NumberModel parseNumberModel(const QString &format)
{
    const QString f = format.toUpper();
    const int n = int(f.size());
    NumberModel m;
    bool signSet = false;
    int i = 0;
    // mid returns a shorter string near the end of the text, so the comparison simply fails there
    // and needs no bounds check.
    auto at = [&](int pos, const char *word) {
        return f.mid(pos, int(qstrlen(word))) == QLatin1String(word);
    };
    for (bool more = true; more && i < n;) {
        more = true;
        // FM may repeat, but S, $ and B count once; a second one ends the prefixes and is then
        // rejected as an unread character.
        if (at(i, "FM")) {
            m.fillMode = true;
            i += 2;
        } else if (f[i] == u'S' && !signSet) {
            m.sign = NumberModel::Sign::LeadingS;
            signSet = true;
            ++i;
        } else if (f[i] == u'$' && !m.dollar) {
            m.dollar = true;
            ++i;
        } else if (f[i] == u'B' && !m.blankZero) {
            m.blankZero = true;
            ++i;
        } else {
            more = false;
        }
    }
    bool afterDecimal = false;
    for (; i < n; ++i) {
        const QChar c = f[i];
        if (c == u'9' || c == u'0') {
            if (afterDecimal) {
                ++m.fracDigits;
            } else {
                if (c == u'0' && m.firstZero < 0)
                    m.firstZero = m.intDigits;
                ++m.intDigits;
            }
            m.body += char(c.unicode());
        } else if (c == u',' || c == u'G') {
            // A group mark needs an integer digit before it and cannot stand in the fraction.
            if (afterDecimal || m.intDigits == 0)
                invalidModel();
            m.body += ',';
        } else if (c == u'.' || c == u'D') {
            if (afterDecimal)
                invalidModel();
            afterDecimal = true;
            m.body += '.';
        } else {
            break;
        }
    }
    // After a leading S no trailing sign is read, so S999MI stops here with text left over and is
    // rejected below.
    if (i < n && !signSet) {
        if (at(i, "MI")) {
            m.sign = NumberModel::Sign::TrailingMinus;
            i += 2;
        } else if (at(i, "PR")) {
            m.sign = NumberModel::Sign::Brackets;
            i += 2;
        } else if (f[i] == u'S') {
            m.sign = NumberModel::Sign::TrailingS;
            ++i;
        }
    }
    if (i != n || m.intDigits + m.fracDigits == 0)
        invalidModel();
    return m;
}

} // namespace

// Non-finite values are returned untouched, since toDecimal would turn them into 0.
double detail::roundDecimal(double value, int decimals, Rounding mode)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = toDecimal(value);
    roundAt(d, decimals, mode);
    return fromDecimal(d);
}

// 2.675 at 2 digits gives 2.68 although the stored double lies slightly below 2.675; 1234 at -2
// gives 1200.
double roundNumber(double value, int digits)
{
    return detail::roundDecimal(value, digits, Rounding::HalfAwayFromZero);
}

// Cuts toward zero on both sides: -2.7 at 0 digits gives -2.
double truncNumber(double value, int digits)
{
    return detail::roundDecimal(value, digits, Rounding::Truncate);
}

// Integers have their own path because a double cannot hold every 64-bit value exactly.
QString integerToText(std::int64_t value)
{
    return QString::number(value);
}

// Places the decimal point among the digits by the exponent. A value below one gets no zero before
// the point: 0.05 reads .05 and -0.5 reads -.5.
QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const Decimal d = toDecimal(value);
    if (d.isZero())
        return QStringLiteral("0");
    const long n = long(d.digits.size());
    const long e = d.exponent;
    std::string body;
    if (e <= 0)
        body = "." + std::string(std::size_t(-e), '0') + d.digits;
    else if (e >= n)
        body = d.digits + std::string(std::size_t(e - n), '0');
    else
        body = d.digits.substr(0, std::size_t(e)) + "." + d.digits.substr(std::size_t(e));
    // Oracle's implicit conversion switches to scientific notation once the
    // plain form would not fit in 40 characters.
    if (body.size() > 40) {
        body = d.digits.substr(0, 1);
        if (n > 1)
            body += "." + d.digits.substr(1);
        // The mantissa here has one digit before the point, so the exponent drops by one. 1e40
        // needs 41 plain characters and becomes 1E+40, while 1e39 just fits.
        const long x = e - 1;
        std::string xs = std::to_string(x < 0 ? -x : x);
        if (xs.size() < 2)
            xs.insert(xs.begin(), '0');
        body += (x < 0 ? "E-" : "E+") + xs;
    }
    return QString::fromLatin1(d.negative ? "-" + body : body);
}

// Accepts an optional sign, digits with an optional point, and an optional exponent, with blanks
// around them. The parts are copied into s in the form from_chars takes: "+.5e+3" becomes "0.5e3".
double toNumber(const QString &text)
{
    const QString t = text.trimmed();
    const int n = int(t.size());
    int i = 0;
    std::string s;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            s += '-';
        ++i;
    }
    std::string intDigits, fracDigits;
    while (i < n && t[i] >= u'0' && t[i] <= u'9')
        intDigits += char(t[i++].unicode());
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            fracDigits += char(t[i++].unicode());
    }
    // Catches empty text, a lone sign and a lone point.
    if (intDigits.empty() && fracDigits.empty())
        invalidNumber();
    s += intDigits.empty() ? "0" : intDigits;
    if (!fracDigits.empty())
        s += "." + fracDigits;
    bool negativeExponent = false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        s += 'e';
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i] == u'-';
            if (negativeExponent)
                s += '-';
            ++i;
        }
        const int start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            s += char(t[i++].unicode());
        if (i == start)
            invalidNumber();
    }
    // Anything behind the number is an error, so "1,000" and "12 3" are refused.
    if (i != n)
        invalidNumber();
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The same error code covers both too large and too small, and the exponent's sign tells them
    // apart: 1e-400 gives 0, 1e400 throws.
    if (r.ec == std::errc::result_out_of_range) {
        if (negativeExponent)
            return 0.0;
        throw SqlError(1426, QStringLiteral("numeric overflow"));
    }
    // Turns negative zero, as read from "-0", into plain zero.
    return v == 0 ? 0.0 : v;
}

// Rounds to the model's decimals, lays the digits out along body, and adds the sign and dollar
// last. 1234.5 in 9,999.99 gives " 1,234.50".
QString formatNumber(double value, const QString &format)
{
    const NumberModel m = parseNumberModel(format);
    const int width = m.width();
    if (!std::isfinite(value))
        return QString(width, u'#');
    Decimal d = toDecimal(value);
    roundAt(d, m.fracDigits, Rounding::HalfAwayFromZero);
    std::string intPart, fracPart;
    splitDecimal(d, intPart, fracPart);
    fracPart.resize(std::size_t(m.fracDigits), '0');
    // Tested after rounding, because that can add a digit: 999.6 in 999 becomes 1000 and prints
    // ####.
    if (long(intPart.size()) > m.intDigits)
        return QString(width, u'#');
    if (m.blankZero && d.isZero())
        return m.fillMode ? QString() : QString(width, u' ');

    // Number of integer elements to the left of the value's first digit; those print a blank or a
    // leading zero.
    const int lead = m.intDigits - int(intPart.size());
    // A zero integer part with no 0 element and no decimals still shows "0".
    const bool lastDigitZero = intPart.empty() && m.firstZero < 0 && m.fracDigits == 0;
    std::string out;
    int intIndex = 0;
    int fracIndex = 0;
    bool afterDecimal = false;
    bool started = false;
    for (char c : m.body) {
        if (c == '.') {
            out += '.';
            afterDecimal = true;
        } else if (c == ',') {
            // A group mark before the first printed digit turns into a blank, which keeps the
            // columns aligned: 12 in 9,999 shows neither comma nor zeros.
            out += started ? ',' : ' ';
        } else if (afterDecimal) {
            out += fracPart[std::size_t(fracIndex++)];
        } else {
            const int k = intIndex++;
            if (k >= lead) {
                out += intPart[std::size_t(k - lead)];
                // Leading zeros count as printed digits too, so 7 in 9099 gives " 007" before the
                // sign column is added.
                started = true;
            } else if ((m.firstZero >= 0 && k >= m.firstZero) || (lastDigitZero && k == m.intDigits - 1)) {
                out += '0';
                started = true;
            } else {
                out += ' ';
            }
        }
    }
    if (m.fillMode) {
        // FM drops trailing zeros that stand on 9 elements of the fraction.
        std::size_t end = out.size();
        // Compares out and body at the same index, which works only while each element has
        // produced exactly one character, so this has to run before the sign goes in. The position
        // of the point protects integer digits: 1.50 in FM9.99 becomes 1.5, and 1.00 becomes "1.".
        while (end > 0 && m.body[end - 1] == '9' && out[end - 1] == '0' && m.body.find('.') < end - 1)
            --end;
        out.resize(end);
    }

    // Read after rounding, so -0.4 in 999 prints 0 without a minus.
    const bool negative = d.negative;
    // The sign and dollar go right before the first visible character, behind the padding. If out
    // held blanks only, they would go at its end.
    const std::size_t first = std::min(out.find_first_not_of(' '), out.size());
    const std::string dollar = m.dollar ? "$" : "";
    auto insertAtFirst = [&](const std::string &s) { out.insert(first, s); };
    switch (m.sign) {
    case NumberModel::Sign::Column:
        insertAtFirst((negative ? "-" : "") + dollar);
        // A positive value gets a blank in place of the minus, so 5 and -5 in 999 both take four
        // characters.
        if (!negative)
            out.insert(out.begin(), ' ');
        break;
    case NumberModel::Sign::LeadingS:
        insertAtFirst((negative ? "-" : "+") + dollar);
        break;
    case NumberModel::Sign::TrailingS:
        insertAtFirst(dollar);
        out += negative ? '-' : '+';
        break;
    case NumberModel::Sign::TrailingMinus:
        insertAtFirst(dollar);
        out += negative ? '-' : ' ';
        break;
    case NumberModel::Sign::Brackets:
        // Both forms add two characters: in 999PR, -5 gives "  <5>" and 5 gives "   5 ".
        if (negative) {
            insertAtFirst("<" + dollar);
            out += '>';
        } else {
            insertAtFirst(dollar);
            out = " " + out + " ";
        }
        break;
    }
    QString result = QString::fromLatin1(out);
    return m.fillMode ? result.trimmed() : result;
}

// Takes off the sign in the place the model names, then the dollar and the group marks, checks the
// digit counts and leaves the value to toNumber. "<1,234.5>" with 9,999.99PR gives -1234.5.
double detail::toNumberWithFormat(const QString &text, const QString &format)
{
    const NumberModel m = parseNumberModel(format);
    QString t = text.trimmed();
    bool negative = false;
    if (m.sign == NumberModel::Sign::Brackets && t.startsWith(u'<') && t.endsWith(u'>')) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    } else if ((m.sign == NumberModel::Sign::TrailingMinus || m.sign == NumberModel::Sign::TrailingS)
               && (t.endsWith(u'-') || t.endsWith(u'+'))) {
        negative = t.endsWith(u'-');
        t.chop(1);
    } else if (t.startsWith(u'-') || t.startsWith(u'+')) {
        // A leading sign is accepted under every model when the model's own form was not found.
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (m.dollar && t.startsWith(u'$'))
        t.remove(0, 1);
    t.remove(u',');
    int intCount = 0;
    int fracCount = 0;
    bool afterDecimal = false;
    // Stricter than toNumber: an exponent, an inner blank, a second sign or a second point is
    // refused here.
    for (QChar c : t) {
        if (c == u'.' && !afterDecimal)
            afterDecimal = true;
        else if (c >= u'0' && c <= u'9')
            ++(afterDecimal ? fracCount : intCount);
        else
            invalidNumber();
    }
    // The text may have fewer digits than the model but not more on either side of the point: 12
    // fits 999, 1234 does not.
    if (intCount > m.intDigits || fracCount > m.fracDigits || intCount + fracCount == 0)
        invalidNumber();
    const double v = toNumber(t);
    return negative ? -v : v;
}

} // namespace korva::sql::oracle
