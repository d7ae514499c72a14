// Oracle's format models and literal arguments as the PostgreSQL emitter and
// the PostgreSQL forms of the function table need them. What the server's
// to_char and to_timestamp would write or read differently from Oracle is
// refused at translation time, never run.
#pragma once

#include "platform/sql/conversion.h"

#include <QString>

#include <optional>

namespace korva::sql {

// ORA-03001 naming what the server cannot do as Oracle does.
[[noreturn]] void unsupportedOnServer(const QString &what);

// The value of a text literal; nothing for any other expression.
std::optional<QString> literalText(const Bound &b);

enum class FormatUse { Writing, Reading };

// The server's format for an Oracle date format model (to_char when writing,
// to_timestamp when reading).
QString serverDateFormat(const QString &oracleFormat, FormatUse use);

// The server's date read from the text sql in an Oracle date format model;
// year 0, which the server reads as 1 BC, fails with ORA-01841.
QString serverDateFromText(const QString &sql, const QString &oracleFormat);

// The server's to_char format for an Oracle number format model.
QString serverNumberFormat(const QString &oracleFormat);

} // namespace korva::sql
