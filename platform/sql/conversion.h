// Oracle's implicit conversions, applied to translated expressions: each
// carries its Oracle type, so text meeting a number becomes a number (or
// fails with ORA-01722 at run time), and a date meeting text becomes text in
// the session's date format, as Oracle would do it.
#pragma once

#include "platform/sql/value.h"

#include <QString>

#include <utility>

namespace korva::sql {

// A translated expression: its SQLite text and the Oracle type of its value.
struct Bound {
    QString sql;
    Type type = Type::Unknown;
};

[[noreturn]] void inconsistentTypes(Type expected, Type got); // ORA-00932

QString asNumber(const Bound &b);
QString asText(const Bound &b);
QString asDate(const Bound &b);
QString convert(const Bound &b, Type target);

// Both sides of a comparison: text becomes the other side's type.
std::pair<QString, QString> comparable(const Bound &a, const Bound &b);

} // namespace korva::sql
