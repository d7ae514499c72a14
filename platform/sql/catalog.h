// What the database holds, as the translator sees it: tables with their
// columns and Oracle types, views with their query text, users, roles and
// grants. Tables live in SQLite under the name "SCHEMA.TABLE"; the engine's
// own bookkeeping lives in tables whose names start with "KORVA$", which no
// Oracle name can reach.
//
// A session-scoped table (Oracle's global temporary table) is declared once for
// everyone and holds rows of one session only: each connection works on a
// TEMP table of its own with the same definition, which it creates when it
// first needs it, and the shared table keeps the definition and never a row.
// A server backend does the same with its own temporary tables.
#pragma once

#include "platform/sql/tablelookup.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

namespace korva::sql {

// Oracle type of a declared column type.
Type typeOfDeclaration(const QString &declaredType);

// The name statements reach a table's rows by: a session-scoped table's are
// the connection's own, never the shared table's.
QString storedTableName(const TableInfo &table);

class Catalog : public TableLookup
{
public:
    explicit Catalog(sqlite3 *db) : m_db(db) {}

    // Creates the bookkeeping tables and DUAL in a new database.
    static void initialize(sqlite3 *db, const QString &owner);

    std::optional<TableInfo> find(const QString &schema, const QString &name) const override;
    void invalidate() { m_tables.clear(); }

    // Declares a table just created as session-scoped, and gives this connection its copy.
    void declareSessionScoped(const QString &qualified);
    // A dropped table is no longer session-scoped; this connection's copy goes with it.
    void forgetSessionScoped(const QString &qualified);
    // This connection's copies of every session-scoped table.
    void openSessionTables() const;

private:
    bool knowsSessionTables() const;
    bool isSessionScoped(const QString &qualified) const;
    void openSessionTable(const QString &qualified) const;

    sqlite3 *m_db;
    mutable QHash<QString, std::optional<TableInfo>> m_tables;
};

} // namespace korva::sql
