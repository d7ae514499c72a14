// Rows for one table, many at a time, for bulk loads: each database takes
// them its fastest way, and stores every value as an INSERT would.
#pragma once

#include "platform/sql/tablelookup.h"
#include "platform/sql/value.h"

#include <vector>

namespace korva::sql {

class RowLoader
{
public:
    virtual ~RowLoader() = default;
    RowLoader(const RowLoader &) = delete;
    RowLoader &operator=(const RowLoader &) = delete;

    // One row: a value for each column, in the order the load named them,
    // NULL or of the column's own type (ORA-00932 otherwise: a load converts
    // nothing). The database may hold the row until finish().
    void add(const std::vector<Value> &row);
    // Writes the rows still held; the database's errors surface here or in
    // add(). Dropped without it, the rows held are lost, as on a failure.
    virtual void finish() {}

protected:
    explicit RowLoader(std::vector<ColumnInfo> columns) : m_columns(std::move(columns)) {}
    virtual void write(const std::vector<Value> &row) = 0;
    const std::vector<ColumnInfo> &columns() const { return m_columns; }

private:
    std::vector<ColumnInfo> m_columns;
};

} // namespace korva::sql
