// A workbook file in the Excel 2007 format (.xlsx), written by our own writer.
// Cells count from 0 and go out row by row: each sheet's rows are deflated
// into a temporary file of their own as they are left, so a workbook of a
// million rows takes little memory and about its own size of temporary disk,
// and a row once left is finished. Numbers are numbers, date-times are the
// spreadsheet's day serials shown as dd/mm/yyyy (with the time of day when
// there is one), texts are texts. A date no spreadsheet program shows, before
// 1900 or after 9999, is the text it would have shown.
//
// Nothing appears under the file's name until save() has written the whole
// workbook beside it; a workbook destroyed unsaved leaves nothing behind.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QDateTime;

namespace korva::files {
class StagedFile;
}

namespace korva::spreadsheet {

class SheetRows;

class Workbook
{
public:
    // Throws SpreadsheetError when the file's folder does not take files.
    explicit Workbook(const QString &fileName);
    ~Workbook();

    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    QString fileName() const { return m_fileName; }

    // The sheets stand in the order they are added; returns the new sheet's
    // index. A name is 1 to 31 characters, none of [ ] : * ? / \, not
    // starting or ending with ', and not another sheet's in any case.
    int addWorksheet(const QString &name);
    // In characters of the standard font, as the spreadsheet programs count them.
    void setColumnWidth(int sheet, int column, double width);

    // Rows up to 1,048,576, columns up to 16,384; a text up to 32,767
    // characters. An empty text leaves the cell empty.
    void setText(int sheet, int row, int column, const QString &text);
    // Infinities and NaN have no place in a sheet and are refused.
    void setNumber(int sheet, int row, int column, double value);
    // An invalid date-time is the zero date-time (day serial 0); one without
    // a serial is written as its text in the cell's date format.
    void setDateTime(int sheet, int row, int column, const QDateTime &value);

    // Writes the workbook and moves it over the file. Every call above and
    // this one throw SpreadsheetError with the reason; the file is untouched then.
    void save();

private:
    struct Sheet
    {
        QString name;
        std::map<int, double> widths;
        std::unique_ptr<SheetRows> rows;
    };

    void checkOpen() const;
    Sheet &worksheet(int sheet);
    Sheet &cellSheet(int sheet, int row, int column);
    [[noreturn]] void refuse(const QString &reason) const;
    void writeArchive();

    QString m_fileName;
    std::unique_ptr<files::StagedFile> m_staged;
    bool m_saved = false;
    std::vector<Sheet> m_sheets;
};

// The day serial the spreadsheet programs show as the date-time: 1 for
// 01/01/1900, with 1900 counted a leap year, and the time of day as the
// fraction. None before 01/01/1900 or after 31/12/9999; 0 for an invalid one.
std::optional<double> daySerial(const QDateTime &value);

} // namespace korva::spreadsheet
