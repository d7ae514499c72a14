// The tables and views of a PostgreSQL server as the translator sees them:
// read from the server's catalog, with the Oracle names and types they stand
// for. A relation the session may not use at all is not there, as Oracle says.
//
// A session-scoped table (Oracle's global temporary table) is a table of the
// server that holds no rows, marked so by its comment; each connection works
// on a temporary copy of its own, which it makes when it first finds the table.
#pragma once

#include "platform/sql/tablelookup.h"

#include <QHash>

namespace korva::sql {

class PgSession;

class PgCatalog final : public TableLookup
{
public:
    explicit PgCatalog(PgSession &server) : m_server(server) {}

    // The comment that makes a table session-scoped.
    static const QString sessionScopedMark;

    std::optional<TableInfo> find(const QString &schema, const QString &name) const override;
    void invalidate() { m_tables.clear(); }

private:
    void openSessionTable(const TableInfo &table) const;

    PgSession &m_server;
    mutable QHash<QString, TableInfo> m_tables; // the ones found
};

} // namespace korva::sql
