// A translated expression carries its Oracle type, so that Oracle's implicit
// conversions can be applied to it (Emitter::convert): text meeting a number
// becomes a number (or fails with ORA-01722 at run time), and a date meeting
// text becomes text in the session's date format, as Oracle would do it.
#pragma once

#include "platform/sql/value.h"

#include <QString>

namespace korva::sql {

// A translated expression: its text and the Oracle type of its value.
struct Bound {
    QString sql;
    Type type = Type::Unknown;
};

[[noreturn]] void inconsistentTypes(Type expected, Type got); // ORA-00932

// NULL written as such (a format model that makes TO_CHAR, TO_DATE and TO_NUMBER NULL, say).
bool isNullLiteral(const Bound &b);

} // namespace korva::sql
