#include "platform/data/formatfloat.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korva::data {

namespace {

QStringList sectionsOf(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Digits of |value| rounded half away from zero to `decimals` places; the
// last `decimals` characters are the fraction. Rounds the value's 15-digit
// decimal text, not its binary approximation: 2.675 becomes 2.68.
std::string roundedDigits(double value, int decimals)
{
    // to_chars writes what printf's %.15g and %.*f write, without the C
    // library's locale and arbitrary-precision machinery.
    char exact[400];
    const double magnitude = std::fabs(value);
    auto written = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::general, 15);
    if (std::find(exact, written.ptr, 'e') != written.ptr)
        written = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::fixed, decimals);
    const std::string_view text(exact, written.ec == std::errc() ? size_t(written.ptr - exact) : 0);
    const size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    for (int i = 0; i < decimals; ++i)
        digits += size_t(i) < fraction.size() ? fraction[size_t(i)] : '0';
    if (size_t(decimals) < fraction.size() && fraction[size_t(decimals)] >= '5') {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[size_t(i)];
    }
    return digits;
}

// A section with its placeholders read once: the literal text around the
// number, the digits it shows and whether it groups thousands.
struct Section
{
    bool empty = true; // no text at all: the section is not given
    bool hasNumber = false;
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

QString literalOf(const QString &section, int from, int to)
{
    QString out;
    QChar q;
    for (int i = from; i < to; ++i) {
        const QChar c = section[i];
        if (!q.isNull()) {
            if (c == q)
                q = QChar();
            else
                out += c;
        } else if (c == u'"' || c == u'\'') {
            q = c;
        } else {
            out += c;
        }
    }
    return out;
}

Section compileSection(const QString &section)
{
    // Find the placeholders: where they start and end, the decimal point, the separator flag.
    Section compiled;
    compiled.empty = section.isEmpty();
    int first = -1;
    int last = -1;
    int point = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        if (placeholder || c == u'.' || (c == u',' && point < 0)) {
            if (first < 0)
                first = i;
            last = i;
        }
        if (c == u'.' && point < 0)
            point = i;
        else if (c == u',' && point < 0)
            compiled.thousands = true;
        else if (c == u'0' && point < 0)
            ++compiled.minInteger;
        else if (c == u'0')
            ++compiled.minFraction, ++compiled.maxFraction;
        else if (c == u'#' && point >= 0)
            ++compiled.maxFraction;
    }
    if (first < 0) {
        compiled.prefix = literalOf(section, 0, int(section.size()));
        return compiled;
    }
    compiled.hasNumber = true;
    compiled.prefix = literalOf(section, 0, first);
    compiled.suffix = literalOf(section, last + 1, int(section.size()));
    return compiled;
}

// The locale's marks, asked of it once: each question builds a new text.
struct NumberMarks
{
    QLocale locale;
    QString group;
    QString point;
};

const NumberMarks &marksOf(const QLocale &locale)
{
    thread_local std::optional<NumberMarks> marks;
    if (!marks || marks->locale != locale)
        marks = NumberMarks{locale, locale.groupSeparator(), locale.decimalPoint()};
    return *marks;
}

QString applySection(const Section &section, double value, const QLocale &locale)
{
    if (!section.hasNumber)
        return section.prefix;
    const std::string digits = roundedDigits(value, section.maxFraction);
    std::string_view integer(digits.data(), digits.size() - size_t(section.maxFraction));
    std::string_view fraction(digits.data() + integer.size(), size_t(section.maxFraction));
    while (fraction.size() > size_t(section.minFraction) && fraction.back() == '0')
        fraction.remove_suffix(1);
    while (integer.size() > 1 && integer.front() == '0')
        integer.remove_prefix(1);
    if (integer == "0" && section.minInteger == 0)
        integer = {};
    const int zeros = std::max(0, section.minInteger - int(integer.size()));
    const int integerDigits = zeros + int(integer.size());
    const NumberMarks &marks = marksOf(locale);
    // Built in place and made a QString once: a report formats millions.
    QVarLengthArray<char16_t, 64> text;
    const auto append = [&text](QStringView piece) { text.append(piece.utf16(), piece.size()); };
    append(section.prefix);
    for (int i = 0; i < integerDigits; ++i) {
        if (section.thousands && i > 0 && (integerDigits - i) % 3 == 0)
            append(marks.group);
        text.append(i < zeros ? u'0' : char16_t(integer[size_t(i - zeros)]));
    }
    if (!fraction.empty()) {
        append(marks.point);
        for (const char digit : fraction)
            text.append(char16_t(digit));
    }
    append(section.suffix);
    return QString(reinterpret_cast<const QChar *>(text.constData()), text.size());
}

bool hasNonZeroDigit(const QString &text)
{
    for (QChar c : text) {
        if (c >= u'1' && c <= u'9')
            return true;
    }
    return false;
}

struct CompiledFormat
{
    std::vector<Section> sections;
};

// Formats are few and used millions of times: each is read once.
const CompiledFormat &compiled(const QString &format)
{
    thread_local QHash<QString, std::shared_ptr<const CompiledFormat>> cache;
    auto it = cache.constFind(format);
    if (it == cache.cend()) {
        auto compiledFormat = std::make_shared<CompiledFormat>();
        for (const QString &section : sectionsOf(format))
            compiledFormat->sections.push_back(compileSection(section));
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(format, std::move(compiledFormat));
    }
    return **it;
}

} // namespace

QString formatFloat(const QString &format, double value, const QLocale &locale)
{
    if (format.isEmpty())
        return floatToText(value, locale);
    const std::vector<Section> &sections = compiled(format).sections;
    if (value == 0 && sections.size() > 2 && !sections[2].empty)
        return applySection(sections[2], 0, locale);
    const QString text = applySection(sections[0], std::fabs(value), locale);
    // A value that rounds to zero shows as zero, without a sign.
    if (value >= 0 || !hasNonZeroDigit(text))
        return text;
    if (sections.size() > 1 && !sections[1].empty)
        return applySection(sections[1], -value, locale);
    return u'-' + text;
}

QString floatToText(double value, const QLocale &locale)
{
    // Most numbers without a format are codes and counts: whole numbers the
    // general form prints as their digits, at a fraction of its cost.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', locale.decimalPoint());
    return text;
}

} // namespace korva::data
