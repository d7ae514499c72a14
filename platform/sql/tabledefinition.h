// What CREATE TABLE and CREATE INDEX ask, checked as Oracle checks it before
// any database is told to make the object.
#pragma once

#include "platform/sql/tablelookup.h"

#include <QStringList>

#include <optional>

namespace korva::sql {

namespace ast {
struct ColumnDefinition;
struct Statement;
}

// The primary key's columns, from the column definitions and the table's own
// constraint. ORA-00957 for a column named twice.
QStringList checkedPrimaryKey(const ast::Statement &createTable);

// What follows a column's type: " NOT NULL" (a key column too), " UNIQUE",
// " DEFAULT ..." (NULL, a number or a text, an empty text being NULL;
// ORA-00600 for anything else).
QString columnConstraints(const ast::ColumnDefinition &column, const QStringList &primaryKey);

// ORA-00942 when the index is on no table, ORA-00904 for a column the table lacks.
void checkIndexColumns(const ast::Statement &createIndex, const std::optional<TableInfo> &table);

} // namespace korva::sql
