/*
 * Checks a parsed CREATE TABLE or CREATE INDEX and writes the constraint text that follows a
 * column's type. checkedPrimaryKey gathers the key columns, and columnConstraints takes such a
 * list so that key columns become NOT NULL as well. Input that breaks a rule leaves as an SqlError
 * with Oracle's number; no state is kept between calls.
 */
#include "platform/sql/tabledefinition.h"

#include "platform/sql/ast.h"
#include "platform/sql/error.h"
#include "platform/sql/sqltext.h"

#include <QSet>

namespace korva::sql {

namespace {

QString defaultLiteral(const ast::Expr &value)
{
    switch (value.kind) {
    case ast::ExprKind::Null: return QStringLiteral("NULL");
    case ast::ExprKind::Number: return value.text;
    case ast::ExprKind::String: return value.text.isEmpty() ? QStringLiteral("NULL") : textLiteral(value.text);
    case ast::ExprKind::Unary:
        // A unary operator is taken only in front of a plain number and bracketed with it: - and 5
        // give (-5).
        if (value.args[0]->kind == ast::ExprKind::Number)
            return u'(' + value.text + value.args[0]->text + u')';
        break;
    default: break;
    }
    throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: DEFAULT expression]"));
}

} // namespace

QStringList checkedPrimaryKey(const ast::Statement &createTable)
{
    QSet<QString> seen;
    QStringList primaryKey;
    for (const auto &column : createTable.columnDefinitions) {
        // Compared in upper case, so a quoted "id" clashes with ID, as SQLite ignores case in
        // column names.
        if (seen.contains(column.name.text.toUpper()))
            throw SqlError(957, QStringLiteral("duplicate column name"));
        seen.insert(column.name.text.toUpper());
        if (column.primaryKey)
            primaryKey << column.name.text;
    }
    for (const auto &column : createTable.columns)
        primaryKey << column.text;
    return primaryKey;
}

QString columnConstraints(const ast::ColumnDefinition &column, const QStringList &primaryKey)
{
    QString sql;
    // The match is exact, so primaryKey must hold the names as the definitions spell them.
    if (column.notNull || primaryKey.contains(column.name.text))
        sql += QStringLiteral(" NOT NULL");
    if (column.unique)
        sql += QStringLiteral(" UNIQUE");
    if (column.defaultValue)
        sql += QStringLiteral(" DEFAULT ") + defaultLiteral(*column.defaultValue);
    return sql;
}

void checkIndexColumns(const ast::Statement &createIndex, const std::optional<TableInfo> &table)
{
    // A view is refused with the same error as a missing table.
    if (!table || table->isView)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    for (const auto &column : createIndex.columns) {
        bool known = false;
        for (const auto &c : table->columns)
            known = known || c.name == column.text;
        if (!known)
            throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(quotedName(column.text)));
    }
}

} // namespace korva::sql
