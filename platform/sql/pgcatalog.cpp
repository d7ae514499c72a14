/*
 * Looks up a relation in the server's catalog with one query that returns a row per live column,
 * and builds a TableInfo from those rows in column order. Found relations are kept in m_tables
 * until invalidate() clears it, so later lookups cost no query. When the table's comment carries
 * the session-scoped mark, find() also creates this connection's temporary copy before returning.
 */
#include "platform/sql/pgcatalog.h"

#include "platform/sql/catalog.h"
#include "platform/sql/pgclient.h"
#include "platform/sql/servercolumntype.h"
#include "platform/sql/servername.h"

namespace korva::sql {

const QString PgCatalog::sessionScopedMark = QStringLiteral("korva: session-scoped");

// Defaults, checks and the indexes the shared table has now.
void PgCatalog::openSessionTable(const TableInfo &table) const
{
    // After invalidate() the same table is found anew and this runs again; IF NOT EXISTS then
    // keeps the copy already made, with its rows.
    m_server.run(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS %1 (LIKE %2.%3 INCLUDING ALL)")
                     .arg(serverSessionTable(table.schema, table.name), serverIdentifier(table.schema), serverIdentifier(table.name)));
}

std::optional<TableInfo> PgCatalog::find(const QString &schema, const QString &name) const
{
    const QString key = schema + u'.' + name;
    if (auto it = m_tables.constFind(key); it != m_tables.constEnd())
        return *it;
    // Any privilege on the relation makes it known, as Oracle's ALL_TABLES does.
    auto rows = m_server.execute(QStringLiteral(
        "SELECT c.relkind::text, a.attname::text, format_type(a.atttypid, a.atttypmod),"
        " coalesce(obj_description(c.oid, 'pg_class') = $3, false)::text"
        " FROM pg_catalog.pg_class c"
        " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
        " WHERE n.nspname = $1 AND c.relname = $2 AND c.relkind IN ('r', 'p', 'v', 'm', 'f')"
        " AND has_schema_privilege(n.oid, 'USAGE')"
        " AND has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE')"
        " ORDER BY a.attnum"),
        {Value(serverName(schema)), Value(serverName(name)), Value(sessionScopedMark)});
    // Stays empty when the query gives no row, which covers a missing relation, one without
    // privileges and one with no columns left.
    std::optional<TableInfo> result;
    while (rows->next()) {
        if (!result) {
            result = TableInfo{};
            result->schema = schema;
            result->name = name;
            // A materialized view ("m") counts as a view too, while partitioned ("p") and foreign
            // ("f") tables pass as tables.
            result->isView = rows->text(0) == "v" || rows->text(0) == "m";
            result->sessionScoped = rows->text(3) == "true";
        }
        const QString declared = declaredTypeOfServerType(QString::fromUtf8(rows->text(2)));
        result->columns.push_back(
            ColumnInfo{oracleName(QString::fromUtf8(rows->text(1))), typeOfDeclaration(declared), declared});
    }
    // The loop has read the rows to their end, so the connection is free for this command.
    if (result && result->sessionScoped)
        openSessionTable(*result);
    // What the session cannot see yet, a grant from another session may show it next time.
    if (result)
        m_tables.insert(key, *result);
    return result;
}

} // namespace korva::sql
