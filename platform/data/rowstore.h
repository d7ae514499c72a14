// Rows of a query result kept compactly, in blocks of rows and column by
// column within a block: numbers and dates as plain 8-byte values (dates as
// day counts until someone asks for a QDateTime), texts as indexes into the
// block's strings, a text equal to the one above shared rather than copied
// (a month of shipping repeats its customers, products and lines row after
// row), NULL as a bit. A reader that goes forward may release the blocks
// behind it, so a long result costs the memory of the rows in use.
#pragma once

#include "platform/sql/value.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace korva::sql {
class Cursor;
}

namespace korva::data {

class RowStore
{
public:
    explicit RowStore(const std::vector<sql::Type> &types = {});

    int rowCount() const { return m_rows; } // released rows included
    int columnCount() const { return int(m_types.size()); }

    // Appends the cursor's current row.
    void appendFrom(const sql::Cursor &cursor);

    // Whether row is still held (neither released nor beyond the end).
    bool holds(int row) const { return row >= m_firstHeld && row < m_rows; }
    // Drops the blocks that lie wholly before row.
    void releaseRowsBefore(int row);

    bool isNull(int row, int column) const;
    // Numbers, and dates as day counts; 0 for NULL.
    double number(int row, int column) const;
    // A text column's text; empty for NULL.
    const QString &text(int row, int column) const;
    // Number columns give qint64 or double, dates QDateTime, texts QString, blobs QByteArray.
    QVariant value(int row, int column) const;
    bool sameValue(int rowA, int rowB, int column) const;
    void setValue(int row, int column, const QVariant &value);

private:
    struct Column
    {
        std::vector<double> numbers;     // numbers and dates
        std::vector<std::uint32_t> texts; // indexes into strings
        std::vector<QString> strings;
        std::vector<QVariant> others;    // blobs and columns of no known type
        std::vector<bool> nulls;
    };
    struct Block
    {
        std::vector<Column> columns;
    };
    Block &blockForAppend();
    const Column &cell(int row, int column, size_t &index) const;
    Column &cell(int row, int column, size_t &index);
    void appendText(Column &column, const QString &text);
    void checkCell(int row, int column) const;

    std::vector<sql::Type> m_types;
    std::vector<std::unique_ptr<Block>> m_blocks; // the held ones, from m_firstBlock on
    int m_firstBlock = 0;
    int m_firstHeld = 0;
    int m_rows = 0;
    std::vector<QByteArray> m_lastUtf8; // per column: the text of the row above, as read
};

} // namespace korva::data
