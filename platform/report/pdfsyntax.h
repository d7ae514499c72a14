// Small pieces of PDF syntax shared by the writer, its fonts and its canvas.
#pragma once

#include <QByteArray>

#include <cmath>

namespace korva::report::pdf {

// Each writes into a QByteArray or, for page content, a std::string, whose
// appends cost a fraction of QByteArray's on the millions of pieces of a month.

// Four upper-case hex digits: a glyph id or a UTF-16 unit in a hex string.
template <typename Bytes>
inline void appendHex16(Bytes &out, quint32 value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                         digits[value & 15]};
    out.append(hex, 4);
}

// A glyph id as the two bytes it takes in a literal string: half the bytes
// of hex digits, on every page's deflate and in the file.
template <typename Bytes>
inline void appendGlyphBytes(Bytes &out, quint32 glyph)
{
    for (const char byte : {char(glyph >> 8), char(glyph)}) {
        if (byte == '(' || byte == ')' || byte == '\\') {
            out += '\\';
            out += byte;
        } else if (byte == '\r') {
            out += "\\r"; // a bare carriage return would be read as a line end
        } else {
            out += byte;
        }
    }
}

// A count of hundredths as a PDF number: "-12.5" for -1250, "3" for 300.
// Written by hand: this runs for every coordinate of every page.
template <typename Bytes>
inline void appendHundredths(Bytes &out, qint64 hundredths)
{
    char buffer[24];
    char *end = buffer + sizeof buffer;
    char *p = end;
    const bool negative = hundredths < 0;
    quint64 value = negative ? 0 - quint64(hundredths) : quint64(hundredths);
    const int fraction = int(value % 100);
    value /= 100;
    if (fraction != 0) {
        if (fraction % 10 != 0)
            *--p = char('0' + fraction % 10);
        *--p = char('0' + fraction / 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

// A number to two decimals, then a space.
template <typename Bytes>
inline void appendNumber(Bytes &out, double value)
{
    appendHundredths(out, std::llround(value * 100));
    out += ' ';
}

} // namespace korva::report::pdf
