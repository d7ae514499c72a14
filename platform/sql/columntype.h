// The column types CREATE TABLE accepts, checked as Oracle checks them, and
// what a declared type asks of the values stored in it. Only a checked type
// ever becomes part of the SQLite DDL.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korva::sql {

// name is the upper-case type name ("NUMBER", "DOUBLE PRECISION"); arguments
// are the texts between its parentheses ("10", "3", "*"). Returns the type as
// stored ("NUMBER(10,3)"). Throws ORA-00902 for an unknown type or arguments the
// type does not take, ORA-00906 for a missing length, ORA-00910, ORA-01723,
// ORA-01727 and ORA-01728 for lengths, precisions and scales out of range.
QString checkedColumnType(const QString &name, const QStringList &arguments);

struct NumberLimits {
    int precision; // significant digits
    int scale;     // digits after the decimal point; negative rounds to tens, hundreds, ...
};

// NUMBER(p), NUMBER(p,s) and the whole-number types; nothing for an unconstrained NUMBER.
std::optional<NumberLimits> numberLimits(const QString &declaredType);

// NUMBER and its subtypes (INTEGER, FLOAT, REAL, ...): values below 1E126.
bool isOracleNumber(const QString &declaredType);

// VARCHAR2(n), CHAR(n), ...: n; nothing for types without a length.
std::optional<int> textLength(const QString &declaredType);

} // namespace korva::sql
