// Rows of a query result kept compactly, column by column: numbers and dates
// as plain 8-byte values, texts as indexes into a per-column dictionary (a
// month of shipping repeats its customers, products and lines thousands of
// times), NULL as a bit.
#pragma once

#include "platform/sql/value.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace korva::data {

class RowStore
{
public:
    explicit RowStore(const std::vector<sql::Type> &types = {});

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }

    void appendRow(const std::vector<sql::Value> &row);
    bool isNull(int row, int column) const;
    // Number columns give qint64 or double, dates QDateTime, texts QString, blobs QByteArray.
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);

private:
    struct Column {
        sql::Type type;
        std::vector<double> numbers;   // numbers and dates
        std::vector<std::uint32_t> texts; // ids into dictionary
        QStringList dictionary;
        QHash<QString, std::uint32_t> ids;
        std::vector<QVariant> others;  // blobs and columns of no known type
        std::vector<bool> nulls;
    };
    std::uint32_t intern(Column &column, const QString &text);

    std::vector<Column> m_columns;
    int m_rows = 0;
};

} // namespace korva::data
