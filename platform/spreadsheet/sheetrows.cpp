/*
 * Passes a sheet's rows through three buffers to the temporary file: the current row's cells in
 * m_cells, row XML in m_xml, compressed bytes in m_deflated. Touching a later row makes moveTo
 * call writeRow, which hands the XML on once 64 KB have gathered. A failed write is kept in
 * m_failure and thrown again by later calls that set, clear or finish. finish() comes last: it
 * drains the buffers and returns the descriptor with the sizes and CRC of the whole stream.
 */
#include "platform/spreadsheet/sheetrows.h"

#include "platform/files/fileerror.h"
#include "platform/spreadsheet/cellxml.h"
#include "platform/spreadsheet/spreadsheeterror.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace korva::spreadsheet {

namespace {

constexpr qsizetype chunk = 1 << 16;

// Unlinked from the start: O_TMPFILE where the file system has it, else a
// file made and removed at once.
int openUnlinkedFile(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const int file = open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three errors mean that the kernel or file system lacks O_TMPFILE, so the named file is
    // tried. Another error is returned as it is, with errno intact for the constructor's message.
    if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return file;
    QByteArray name = path + "/korva-sheet-XXXXXX";
    const int made = mkostemp(name.data(), O_CLOEXEC);
    // The open descriptor keeps the data alive after the name is gone; the system frees the space
    // when it is closed.
    if (made >= 0)
        unlink(name.constData());
    return made;
}

} // namespace

SheetRows::SheetRows(const QString &fileName) : m_fileName(fileName), m_folder(QDir::tempPath())
{
    m_file = openUnlinkedFile(m_folder);
    if (m_file < 0) {
        // Copied at once, since the calls that build the message may change errno.
        const int systemError = errno;
        throw SpreadsheetError(QStringLiteral("Não foi possível criar a planilha \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(m_fileName),
                                        QStringLiteral("o arquivo temporário da folha em \"%1\" não pôde ser criado: %2")
                                            .arg(QDir::toNativeSeparators(m_folder), files::systemReason(systemError))));
    }
}

SheetRows::~SheetRows()
{
    close(m_file);
}

// Going to a later row closes the current one for good. The row must be open: a smaller number
// leaves m_row alone, and the cell would join the current row.
void SheetRows::moveTo(int row)
{
    checkWhole();
    if (row > m_row) {
        writeRow();
        m_row = row;
    }
}

void SheetRows::setCell(int row, int column, const QByteArray &cellXml)
{
    moveTo(row);
    // Cells that arrive in ascending column order are appended without a search. The others are
    // placed by binary search, which relies on m_cells staying sorted.
    if (m_cells.empty() || column > m_cells.back().column) {
        m_cells.push_back({column, cellXml});
        return;
    }
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                     [](const Cell &cell, int c) { return cell.column < c; });
    if (at != m_cells.end() && at->column == column)
        at->xml = cellXml;
    else
        m_cells.insert(at, {column, cellXml});
}

void SheetRows::clearCell(int row, int column)
{
    moveTo(row);
    std::erase_if(m_cells, [column](const Cell &cell) { return cell.column == column; });
}

void SheetRows::writeRow()
{
    // A row without cells leaves no element and does not widen the range that dimension() reports.
    if (m_cells.empty())
        return;
    const QByteArray number = QByteArray::number(m_row + 1);
    m_xml.append("<row r=\"").append(number).append("\">");
    for (const Cell &cell : m_cells) {
        m_xml.append("<c r=\"");
        appendColumnName(m_xml, cell.column);
        m_xml.append(number).append('"').append(cell.xml);
    }
    m_xml.append("</row>");
    if (m_firstRow < 0)
        m_firstRow = m_row;
    m_lastRow = m_row;
    // As m_cells is sorted, its front and back are the row's outermost columns. -1 means no row
    // has been written yet, so it must not enter the minimum.
    m_firstColumn = m_firstColumn < 0 ? m_cells.front().column : std::min(m_firstColumn, m_cells.front().column);
    m_lastColumn = std::max(m_lastColumn, m_cells.back().column);
    m_cells.clear();
    if (m_xml.size() >= chunk)
        deflatePending(Z_NO_FLUSH);
}

void SheetRows::deflatePending(int flush)
{
    m_deflater.deflate(m_xml.constData(), m_xml.size(), flush, m_deflated);
    m_xml.resize(0);
    // A flush other than Z_NO_FLUSH empties the buffer whatever its size, so that m_written is
    // complete when finish() reads it.
    if (m_deflated.size() >= chunk || flush != Z_NO_FLUSH)
        writeOut();
}

void SheetRows::writeOut()
{
    // write() may take fewer bytes than offered, so the loop goes on from where it stopped.
    for (qsizetype at = 0; at < m_deflated.size();) {
        const ssize_t n = write(m_file, m_deflated.constData() + at, size_t(m_deflated.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The workbook's own disk may be fine: what filled is the temporary folder.
            m_failure = QStringLiteral("Não foi possível gravar na pasta temporária \"%1\" as linhas da planilha \"%2\": %3")
                            .arg(QDir::toNativeSeparators(m_folder), QDir::toNativeSeparators(m_fileName),
                                 files::systemReason(errno));
            // Throws, because m_failure has just been set; the -1 in n never reaches the sums
            // below.
            checkWhole();
        }
        at += n;
        m_written += quint64(n);
    }
    m_deflated.resize(0);
}

void SheetRows::checkWhole() const
{
    if (!m_failure.isEmpty())
        throw SpreadsheetError(m_failure);
}

QByteArray SheetRows::dimension() const
{
    // Stored positions count from 0 and references from 1: rows 0 to 39 and columns 0 to 4 give
    // "A1:E40". With no cells, the -1 values are raised to 0, which gives "A1".
    const QByteArray first = columnName(std::max(m_firstColumn, 0)) + QByteArray::number(std::max(m_firstRow, 0) + 1);
    if (m_lastRow < 0 || (m_firstRow == m_lastRow && m_firstColumn == m_lastColumn))
        return first;
    return first + ':' + columnName(m_lastColumn) + QByteArray::number(m_lastRow + 1);
}

DeflatedSegment SheetRows::finish()
{
    checkWhole();
    writeRow();
    // Closes the sheet: isOpen() is now false for every row below the largest int.
    m_row = std::numeric_limits<int>::max();
    deflatePending(Z_SYNC_FLUSH);
    DeflatedSegment rows;
    // The descriptor is lent, not handed over; the destructor still closes it.
    rows.file = m_file;
    rows.compressedSize = m_written;
    rows.crc = m_deflater.crc();
    rows.size = m_deflater.size();
    return rows;
}

} // namespace korva::spreadsheet
