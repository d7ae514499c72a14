// Text conversions that keep every character. Qt's own conversions take a
// leading U+FEFF for a byte-order mark and drop it; to the database it is a
// character like any other.
#pragma once

#include <QString>

#include <string_view>

namespace korva::sql {

QString textFromUtf8(const char *data, qsizetype size);
QString textFromUtf32(std::u32string_view chars);

} // namespace korva::sql
