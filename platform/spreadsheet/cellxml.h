// How a cell's value stands in a sheet's XML: what follows `<c r="B7"` up to
// and including `</c>`. Texts are inline strings; characters XML does not
// allow are written as the spreadsheet programs' `_xHHHH_` escapes.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace korva::spreadsheet {

// The cell styles the workbook's styles part defines, by index.
enum class CellStyle { General = 0, Date = 1, DateTime = 2 };

// How a date style shows its value: as the sheet's number format, and the
// same as a QDateTime format for a date written as text.
struct DateFormat
{
    const char *sheet;
    const char *text;
};
DateFormat dateFormat(CellStyle style);

QByteArray textCellXml(QStringView text);
// `value` must be finite.
QByteArray numberCellXml(double value, CellStyle style);

// Appends `text` escaped for an attribute value in double quotes.
void appendAttributeText(QByteArray &xml, QStringView text);

// "A", "Z", "AA", ... for columns counted from 0.
QByteArray columnName(int column);
void appendColumnName(QByteArray &xml, int column);

} // namespace korva::spreadsheet
