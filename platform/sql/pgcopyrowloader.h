// A bulk load on a PostgreSQL server through COPY ... FROM STDIN: rows are
// written in COPY's text format and sent a chunk at a time, each chunk one
// COPY of its own, so that loads of several tables may run side by side on
// one session (the server has one COPY open at a time). The server checks
// the session's right to insert, and every value as an INSERT's.
#pragma once

#include "platform/sql/rowloader.h"

#include <QByteArray>
#include <QString>

namespace korva::sql {

class PgSession;

class PgCopyRowLoader final : public RowLoader
{
public:
    PgCopyRowLoader(PgSession &server, const TableInfo &table, std::vector<ColumnInfo> columns);

    void finish() override;

protected:
    void write(const std::vector<Value> &row) override;

private:
    void send();

    PgSession &m_server;
    QString m_copy;
    QByteArray m_row;  // the row being written
    QByteArray m_rows; // written, not yet sent
};

} // namespace korva::sql
