// One sheet's rows, deflated as they are left into an unlinked temporary
// file of their own, so a sheet of a million rows takes neither memory nor
// more disk than its compressed size, and a killed run leaves nothing.
//
// Rows go out in order. The current row's cells stay in memory until a later
// row is touched, so they may come in any column order and a cell set again
// replaces what it held.
#pragma once

#include "platform/spreadsheet/deflater.h"
#include "platform/spreadsheet/zipwriter.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace korva::spreadsheet {

class SheetRows
{
public:
    // `fileName` is the workbook's, for messages. Throws SpreadsheetError
    // when the temporary folder takes no file.
    explicit SheetRows(const QString &fileName);
    ~SheetRows();

    SheetRows(const SheetRows &) = delete;
    SheetRows &operator=(const SheetRows &) = delete;

    // The row or later ones may still change.
    bool isOpen(int row) const { return row >= m_row; }
    // `cellXml` is what follows the cell's reference (cellxml.h). The row
    // must be open; throws SpreadsheetError naming the temporary folder when
    // its disk fails.
    void setCell(int row, int column, const QByteArray &cellXml);
    // Leaves the cell empty.
    void clearCell(int row, int column);

    // "A1:E40", the range the cells cover ("A1" for none).
    QByteArray dimension() const;

    // Writes the last row and ends the stream on a byte boundary; the rows
    // as a piece of the sheet's zip entry. The file stays open while this lives.
    DeflatedSegment finish();

private:
    struct Cell
    {
        int column;
        QByteArray xml;
    };

    void moveTo(int row);
    void writeRow();
    void deflatePending(int flush);
    void writeOut();
    // A write that failed leaves the stream with a gap: every later call fails alike.
    void checkWhole() const;

    QString m_fileName;
    QString m_folder; // the temporary folder
    int m_file = -1;
    quint64 m_written = 0;
    QString m_failure;
    Deflater m_deflater;
    QByteArray m_xml;      // rows not deflated yet
    QByteArray m_deflated; // not written yet
    int m_row = 0;
    std::vector<Cell> m_cells; // of row m_row, by column
    int m_firstRow = -1;
    int m_lastRow = -1;
    int m_firstColumn = -1;
    int m_lastColumn = -1;
};

} // namespace korva::spreadsheet
