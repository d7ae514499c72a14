#include "platform/sql/pgcopyrowloader.h"

#include "platform/sql/pgclient.h"
#include "platform/sql/servername.h"

#include <QStringList>

namespace korva::sql {

namespace {

// Large enough that a COPY's own cost vanishes, small enough to hold for every table at once.
constexpr qsizetype chunkBytes = 1 << 20;

} // namespace

PgCopyRowLoader::PgCopyRowLoader(PgSession &server, const TableInfo &table, std::vector<ColumnInfo> columns)
    : RowLoader(std::move(columns)), m_server(server)
{
    QStringList names;
    for (const ColumnInfo &column : this->columns())
        names << serverIdentifier(column.name);
    m_copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(serverObject(table.schema, table.name), names.join(QStringLiteral(", ")));
}

// A value the server cannot take fails before any of its row is held.
void PgCopyRowLoader::write(const std::vector<Value> &row)
{
    m_row.clear();
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            m_row += '\t';
        appendCopyValue(m_row, row[i]);
    }
    m_row += '\n';
    m_rows += m_row;
    if (m_rows.size() >= chunkBytes)
        send();
}

void PgCopyRowLoader::finish()
{
    send();
}

void PgCopyRowLoader::send()
{
    if (m_rows.isEmpty())
        return;
    const QByteArray rows = std::exchange(m_rows, QByteArray());
    m_server.copyIn(m_copy, rows);
}

} // namespace korva::sql
