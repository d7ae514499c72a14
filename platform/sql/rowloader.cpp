/*
 * Checks each row against the table's columns before a database's own write() takes it, so no
 * loader repeats the test.
 */
#include "platform/sql/rowloader.h"

#include "platform/sql/conversion.h"
#include "platform/sql/error.h"

namespace korva::sql {

void RowLoader::add(const std::vector<Value> &row)
{
    if (row.size() != m_columns.size())
        throw SqlError(row.size() > m_columns.size() ? 913 : 947,
                       row.size() > m_columns.size() ? QStringLiteral("too many values") : QStringLiteral("not enough values"));
    for (size_t i = 0; i < row.size(); ++i) {
        const Type type = row[i].type();
        // NULL fits each column, and a column of Unknown type takes a value of any type.
        if (!row[i].isNull() && m_columns[i].type != Type::Unknown && type != m_columns[i].type)
            inconsistentTypes(m_columns[i].type, type);
    }
    write(row);
}

} // namespace korva::sql
