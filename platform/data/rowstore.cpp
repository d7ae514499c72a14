/*
 * Appends cursor rows to blocks of equal size and reads, compares and overwrites single cells in
 * them. appendFrom gets the block from blockForAppend and pushes one entry per column into the
 * vector its type uses; the readers find it again through cell, which splits a row number into
 * block and offset. Row numbers are absolute: releasing blocks moves m_firstBlock and m_firstHeld
 * but renumbers nothing. m_lastUtf8 carries the last text read from one append to the next, so
 * code that adds a string by another way must clear it.
 */
#include "platform/data/rowstore.h"

#include "platform/invariant/invariant.h"
#include "platform/sql/connection.h"

#include <cmath>

namespace korva::data {

using sql::Type;

namespace {

// A power of two, so a shift gives the block and a mask the offset: row 5000 is in block 2 (5000
// >> 11) at offset 904.
constexpr int blockShift = 11;
constexpr int blockRows = 1 << blockShift; // 2,048 rows a block

// text() returns a reference, so NULL needs a string that outlives the call.
const QString emptyText;

} // namespace

RowStore::RowStore(const std::vector<Type> &types) : m_types(types), m_lastUtf8(types.size())
{
}

RowStore::Block &RowStore::blockForAppend()
{
    // Row r lives in held block (r >> blockShift) - m_firstBlock.
    KORVA_ASSERT(m_blocks.empty() ? (m_rows >> blockShift) == m_firstBlock
                                  : size_t((m_rows - 1) >> blockShift) - size_t(m_firstBlock) + 1 == m_blocks.size());
    // True at rows 0, 2048, 4096 and so on. m_rows still counts released rows, so this holds even
    // when no block is left.
    if ((m_rows & (blockRows - 1)) == 0) {
        auto block = std::make_unique<Block>();
        block->columns.resize(m_types.size());
        for (size_t c = 0; c < m_types.size(); ++c) {
            Column &column = block->columns[c];
            column.nulls.reserve(blockRows);
            if (m_types[c] == Type::Number || m_types[c] == Type::Date)
                column.numbers.reserve(blockRows);
            else if (m_types[c] == Type::Text)
                column.texts.reserve(blockRows);
        }
        m_blocks.push_back(std::move(block));
        // A new block shares nothing with the one before.
        for (QByteArray &last : m_lastUtf8)
            last.clear();
    }
    return *m_blocks.back();
}

void RowStore::appendText(Column &column, const QString &text)
{
    // Looks at the newest string alone: A, A, B, A stores three strings, not two.
    if (!column.strings.empty() && column.strings.back() == text) {
        column.texts.push_back(std::uint32_t(column.strings.size() - 1));
        return;
    }
    column.strings.push_back(text);
    column.texts.push_back(std::uint32_t(column.strings.size() - 1));
}

void RowStore::appendFrom(const sql::Cursor &cursor)
{
    KORVA_ASSERT(cursor.columns().size() == m_types.size());
    Block &block = blockForAppend();
    for (size_t c = 0; c < m_types.size(); ++c) {
        Column &column = block.columns[c];
        const int ci = int(c);
        const bool null = cursor.isNull(ci);
        // A NULL also pushes a placeholder into its type's vector below, so one offset fits both
        // vectors. The placeholder means nothing; readers test nulls first.
        column.nulls.push_back(null);
        switch (m_types[c]) {
        case Type::Number:
            column.numbers.push_back(null ? 0.0 : cursor.holdsNumber(ci) ? cursor.number(ci) : cursor.value(ci).toDouble());
            break;
        case Type::Date:
            column.numbers.push_back(null ? 0.0 : cursor.number(ci));
            break;
        case Type::Text:
            if (null) {
                column.texts.push_back(0);
                m_lastUtf8[c].clear();
            } else if (cursor.holdsNumber(ci)) {
                appendText(column, cursor.value(ci).toText());
                // The newest string is now the number's text. Were the bytes of an earlier "A"
                // kept, a following "A" would match them and be given the number's string.
                m_lastUtf8[c].clear();
            } else {
                // The text read above is compared as bytes: no conversion for a repeat.
                const QByteArrayView utf8 = cursor.utf8(ci);
                QByteArray &last = m_lastUtf8[c];
                // A cleared entry is null but would compare equal to an empty text, hence the
                // isNull test.
                if (!column.strings.empty() && !last.isNull() && utf8 == last) {
                    column.texts.push_back(std::uint32_t(column.strings.size() - 1));
                } else {
                    column.strings.push_back(QString::fromUtf8(utf8));
                    column.texts.push_back(std::uint32_t(column.strings.size() - 1));
                    last = utf8.toByteArray();
                }
            }
            break;
        case Type::Blob:
        case Type::Unknown: {
            const sql::Value value = null ? sql::Value() : cursor.value(ci);
            column.others.push_back(value.isNull() ? QVariant()
                                    : m_types[c] == Type::Blob ? QVariant(value.toBlob())
                                                               : QVariant(value.toText()));
            break;
        }
        }
    }
    ++m_rows;
}

void RowStore::releaseRowsBefore(int row)
{
    // With 6,000 rows, releasing before row 5000 drops blocks 0 and 1, and rows 4096 to 4999 stay
    // readable with their block. The min keeps a row past the end from counting blocks not yet
    // begun.
    const int keepFrom = std::min(row, m_rows) >> blockShift;
    while (m_firstBlock < keepFrom && !m_blocks.empty()) {
        m_blocks.erase(m_blocks.begin());
        ++m_firstBlock;
    }
    m_firstHeld = std::max(m_firstHeld, m_firstBlock << blockShift);
}

void RowStore::checkCell(int row, int column) const
{
    // Callers read only rows they fetched and have not released.
    KORVA_ASSERT(holds(row));
    KORVA_ASSERT(column >= 0 && column < columnCount());
}

const RowStore::Column &RowStore::cell(int row, int column, size_t &index) const
{
    // Must come before the indexing: a released row gives a negative block number, which size_t
    // turns into a huge index.
    checkCell(row, column);
    index = size_t(row & (blockRows - 1));
    return m_blocks[size_t((row >> blockShift) - m_firstBlock)]->columns[size_t(column)];
}

RowStore::Column &RowStore::cell(int row, int column, size_t &index)
{
    checkCell(row, column);
    index = size_t(row & (blockRows - 1));
    return m_blocks[size_t((row >> blockShift) - m_firstBlock)]->columns[size_t(column)];
}

bool RowStore::isNull(int row, int column) const
{
    size_t i;
    return cell(row, column, i).nulls[i];
}

double RowStore::number(int row, int column) const
{
    size_t i;
    const Column &c = cell(row, column, i);
    // The vector is empty when the column's type stores its values elsewhere, so a text column
    // gives 0 here.
    return c.nulls[i] || c.numbers.empty() ? 0.0 : c.numbers[i];
}

// The reference points into the block's strings: don't keep it across an append, a setValue or a
// release.
const QString &RowStore::text(int row, int column) const
{
    size_t i;
    const Column &c = cell(row, column, i);
    return c.nulls[i] || c.texts.empty() ? emptyText : c.strings[c.texts[i]];
}

QVariant RowStore::value(int row, int column) const
{
    size_t i;
    const Column &c = cell(row, column, i);
    if (c.nulls[i])
        return {};
    switch (m_types[size_t(column)]) {
    case Type::Number: {
        const double number = c.numbers[i];
        // Below this bound a double holds whole numbers exactly and they fit a qint64: 3.0 gives
        // the integer 3, while 2.5, infinities and NaN stay doubles.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return QVariant(qint64(number));
        return QVariant(number);
    }
    case Type::Date:
        return sql::dateTimeFromDays(c.numbers[i]);
    case Type::Text:
        return c.strings[c.texts[i]];
    case Type::Blob:
    case Type::Unknown:
        return c.others[i];
    }
    return {};
}

bool RowStore::sameValue(int rowA, int rowB, int column) const
{
    size_t a;
    size_t b;
    const Column &ca = cell(rowA, column, a);
    const Column &cb = cell(rowB, column, b);
    // Two NULLs count as the same; a NULL and a value do not.
    if (ca.nulls[a] || cb.nulls[b])
        return ca.nulls[a] == cb.nulls[b];
    switch (m_types[size_t(column)]) {
    case Type::Number:
    case Type::Date:
        return ca.numbers[a] == cb.numbers[b];
    case Type::Text:
        // Compares the strings, not their indexes: the rows may lie in different blocks, and one
        // block may hold the same text twice.
        return ca.strings[ca.texts[a]] == cb.strings[cb.texts[b]];
    case Type::Blob:
    case Type::Unknown:
        break;
    }
    return ca.others[a] == cb.others[b];
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    size_t i;
    Column &c = cell(row, column, i);
    c.nulls[i] = value.isNull();
    // For NULL the flag is enough; the old value stays behind it unread.
    if (value.isNull())
        return;
    switch (m_types[size_t(column)]) {
    case Type::Number:
        c.numbers[i] = value.toDouble();
        break;
    case Type::Date:
        c.numbers[i] = sql::daysFromDateTime(value.toDateTime());
        break;
    case Type::Text:
        // Added as a new string, since other rows may share the old one through the same index.
        c.strings.push_back(value.toString());
        c.texts[i] = std::uint32_t(c.strings.size() - 1);
        // The edited text may now be the newest string, so the bytes last read no longer stand for
        // it.
        m_lastUtf8[size_t(column)].clear();
        break;
    case Type::Blob:
    case Type::Unknown:
        c.others[i] = value;
        break;
    }
}

} // namespace korva::data
