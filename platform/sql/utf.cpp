// UTF conversions that keep every character, a leading U+FEFF included,
// since to the database that is data, not a byte-order mark.
#include "platform/sql/utf.h"

#include <cstring>

namespace korva::sql {

QString textFromUtf8(const char *data, qsizetype size)
{
    static constexpr char bom[] = "\xEF\xBB\xBF";
    QString leading;
    while (size >= 3 && std::memcmp(data, bom, 3) == 0) {
        leading += QChar(0xFEFF);
        data += 3;
        size -= 3;
    }
    return leading.isEmpty() ? QString::fromUtf8(data, size) : leading + QString::fromUtf8(data, size);
}

QString textFromUtf32(std::u32string_view chars)
{
    qsizetype units = qsizetype(chars.size());
    for (const char32_t c : chars)
        units += QChar::requiresSurrogates(c);
    QString text(units, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char32_t c : chars) {
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
    }
    return text;
}

} // namespace korva::sql
