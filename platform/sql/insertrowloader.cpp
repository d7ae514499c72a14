#include "platform/sql/insertrowloader.h"

#include "platform/sql/sqltext.h"

namespace korva::sql {

// The names come from the catalog and go quoted: one statement text for every
// row, which the connection translates and prepares once.
InsertRowLoader::InsertRowLoader(Connection &connection, const TableInfo &table, std::vector<ColumnInfo> columns)
    : RowLoader(std::move(columns)), m_connection(connection)
{
    QStringList names, placeholders;
    for (const ColumnInfo &column : this->columns()) {
        names << quotedName(column.name);
        m_keys << QString::number(m_keys.size() + 1);
        placeholders << u':' + m_keys.last();
    }
    m_text = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                 .arg(quotedName(table.schema), quotedName(table.name), names.join(QStringLiteral(", ")),
                      placeholders.join(QStringLiteral(", ")));
}

void InsertRowLoader::write(const std::vector<Value> &row)
{
    for (size_t i = 0; i < row.size(); ++i)
        m_binds.insert(m_keys[qsizetype(i)], row[i]);
    m_connection.execute(m_text, m_binds);
}

} // namespace korva::sql
