// Small pieces of PDF syntax shared by the writer, its fonts and its canvas.
#pragma once

#include <QByteArray>

namespace korva::report::pdf {

// Four upper-case hex digits: a glyph id or a UTF-16 unit in a hex string.
inline void appendHex16(QByteArray &out, quint32 value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                         digits[value & 15]};
    out.append(hex, 4);
}

} // namespace korva::report::pdf
