// The tables and views of a PostgreSQL server as the translator sees them:
// read from the server's catalog, with the Oracle names and types they stand
// for. A relation the session may not use at all is not there, as Oracle says.
#pragma once

#include "platform/sql/tablelookup.h"

#include <QHash>

namespace korva::sql {

class PgSession;

class PgCatalog final : public TableLookup
{
public:
    explicit PgCatalog(PgSession &server) : m_server(server) {}

    std::optional<TableInfo> find(const QString &schema, const QString &name) const override;
    void invalidate() { m_tables.clear(); }

private:
    PgSession &m_server;
    mutable QHash<QString, TableInfo> m_tables; // the ones found
};

} // namespace korva::sql
