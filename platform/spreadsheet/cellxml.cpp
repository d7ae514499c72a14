/*
 * Builds the XML of single cells and the column letters of their references. Text goes through
 * appendText, which turns UTF-16 into UTF-8, replaces XML's special characters and writes what XML
 * cannot hold as escapes; textCellXml wraps the result as an inline string, and
 * appendAttributeText adds the escaping of quotes. Numbers skip that path and are formatted
 * directly. No state is shared, and the append functions write at the end of the caller's buffer.
 */
#include "platform/spreadsheet/cellxml.h"

#include <charconv>
#include <iterator>

namespace korva::spreadsheet {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Text the reader would take for an escape: "_x" and four hex digits and "_".
bool looksLikeEscape(QStringView text, qsizetype at)
{
    // The length test comes first, so the indexing after it stays inside the text: "_x0041_" is
    // exactly 7 units and still fits when it ends the text.
    if (at + 7 > text.size() || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        if (!isHexDigit(text[i]))
            return false;
    }
    return true;
}

void appendEscape(QByteArray &xml, char16_t unit)
{
    static const char digits[] = "0123456789ABCDEF";
    // Each shift picks one hex digit, the highest first: 0x000B gives "_x000B_".
    const char escape[] = {'_', 'x', digits[unit >> 12], digits[(unit >> 8) & 15], digits[(unit >> 4) & 15], digits[unit & 15], '_'};
    xml.append(escape, sizeof escape);
}

// For codes from 0x80 up; appendText handles ASCII itself. The branches write the lead byte and
// middle bytes, and the last line adds the final six bits: U+00E9 becomes C3 A9.
void appendUtf8(QByteArray &xml, char32_t code)
{
    if (code < 0x800) {
        xml.append(char(0xC0 | (code >> 6)));
    } else if (code < 0x10000) {
        xml.append(char(0xE0 | (code >> 12)));
        xml.append(char(0x80 | ((code >> 6) & 0x3F)));
    } else {
        xml.append(char(0xF0 | (code >> 18)));
        xml.append(char(0x80 | ((code >> 12) & 0x3F)));
        xml.append(char(0x80 | ((code >> 6) & 0x3F)));
    }
    xml.append(char(0x80 | (code & 0x3F)));
}

// `quote` escapes the double quote too, for attribute values.
void appendText(QByteArray &xml, QStringView text, bool quote)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit >= 0x80) {
            if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
                // The ++at consumes the low surrogate, so the loop does not meet it again and
                // escape it as a lone one.
                appendUtf8(xml, QChar::surrogateToUcs4(unit, text[++at].unicode()));
            } else if (QChar::isSurrogate(unit) || unit >= 0xFFFE) {
                appendEscape(xml, unit); // no XML character stands for it
            } else {
                appendUtf8(xml, unit);
            }
            continue;
        }
        switch (unit) {
        case u'&': xml.append("&amp;"); break;
        case u'<': xml.append("&lt;"); break;
        case u'>': xml.append("&gt;"); break;
        case u'"':
            xml.append(quote ? "&quot;" : "\"");
            break;
        case u'\r': xml.append("&#13;"); break; // a reader turns a bare CR into LF
        case u'_':
            // The reader would take a text like "_x0041_" for an escape.
            if (looksLikeEscape(text, at))
                appendEscape(xml, unit);
            else
                xml.append('_');
            break;
        default:
            if (unit < 0x20 && unit != u'\t' && unit != u'\n')
                appendEscape(xml, unit);
            else
                xml.append(char(unit));
        }
    }
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

void appendAttributeText(QByteArray &xml, QStringView text)
{
    appendText(xml, text, true);
}

QByteArray textCellXml(QStringView text)
{
    QByteArray xml;
    xml.reserve(text.size() + 40);
    xml.append(" t=\"inlineStr\"><is><t");
    // XML readers may drop blanks at the ends of a text unless the element asks to keep them. The
    // isEmpty test must come first, since front() and back() need a character.
    if (!text.isEmpty() && (isBlank(text.front()) || isBlank(text.back())))
        xml.append(" xml:space=\"preserve\"");
    xml.append('>');
    appendText(xml, text, false);
    xml.append("</t></is></c>");
    return xml;
}

QByteArray numberCellXml(double value, CellStyle style)
{
    char digits[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // with a point whatever the locale. That is at most 24 characters, so the buffer suffices.
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    QByteArray xml;
    if (style != CellStyle::General)
        xml.append(" s=\"").append(char('0' + int(style))).append('"');
    return xml.append("><v>").append(digits, written.ptr - digits).append("</v></c>");
}

DateFormat dateFormat(CellStyle style)
{
    return style == CellStyle::DateTime ? DateFormat{"dd/mm/yyyy hh:mm:ss", "dd/MM/yyyy HH:mm:ss"}
                                        : DateFormat{"dd/mm/yyyy", "dd/MM/yyyy"};
}

void appendColumnName(QByteArray &xml, int column)
{
    char name[8];
    char *start = std::end(name);
    // Letters are found from the right, in a base 26 without a zero, hence the n - 1. Column 27
    // starts with n = 28: 27 % 26 gives 'B', then n = 1 gives 'A', so "AB". Seven letters cover
    // every int.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        *--start = char('A' + (n - 1) % 26);
    xml.append(start, std::end(name) - start);
}

QByteArray columnName(int column)
{
    QByteArray name;
    appendColumnName(name, column);
    return name;
}

} // namespace korva::spreadsheet
