// The rows of a query on a PostgreSQL server, read in the server's text form
// and given the Oracle types the translator gave the statement's columns.
#pragma once

#include "platform/sql/connection.h"

namespace korva::sql {

class PgRows;

class PgCursor final : public Cursor
{
public:
    PgCursor(std::unique_ptr<PgRows> rows, std::vector<ResultColumn> columns);
    ~PgCursor() override;

    bool next() override;
    Value value(int column) const override;
    bool isNull(int column) const override;
    bool holdsNumber(int column) const override;
    double number(int column) const override; // dates: their day count
    QByteArrayView utf8(int column) const override;

private:
    Type typeOf(int column) const;

    std::unique_ptr<PgRows> m_rows;
    std::vector<Type> m_types; // Oracle's type, or the server's where the statement left it open
};

} // namespace korva::sql
