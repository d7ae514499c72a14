// A bulk load as one prepared INSERT per row: what any database takes, with
// its own checks and conversions.
#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/rowloader.h"

namespace korva::sql {

class InsertRowLoader final : public RowLoader
{
public:
    InsertRowLoader(Connection &connection, const TableInfo &table, std::vector<ColumnInfo> columns);

protected:
    void write(const std::vector<Value> &row) override;

private:
    Connection &m_connection;
    QString m_text;
    QStringList m_keys;
    Binds m_binds;
};

} // namespace korva::sql
