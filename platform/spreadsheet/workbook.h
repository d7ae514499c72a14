// A workbook file in the Excel 2007 format (.xlsx), written by libxlsxwriter.
// Cells count from 0 and go out row by row: rows are written to the disk as
// they are left, so a workbook of a million rows takes little memory, and a
// row once left is finished. Numbers are numbers, date-times are the
// spreadsheet's day serials shown as dd/mm/yyyy (with the time of day when
// there is one), texts are texts.
//
// Nothing appears under the file's name until save() has written the whole
// workbook beside it; a workbook destroyed unsaved leaves nothing behind.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QDateTime;

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace korva::files {
class StagedFile;
}

namespace korva::spreadsheet {

class Workbook
{
public:
    // Throws SpreadsheetError when the file's folder does not take files.
    explicit Workbook(const QString &fileName);
    ~Workbook();

    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    QString fileName() const { return m_fileName; }

    // The sheets stand in the order they are added; returns the new sheet's index.
    int addWorksheet(const QString &name);
    // In characters of the standard font, as the spreadsheet programs count them.
    void setColumnWidth(int sheet, int column, double width);

    void setText(int sheet, int row, int column, const QString &text);
    // Infinities and NaN have no place in a sheet and are refused.
    void setNumber(int sheet, int row, int column, double value);
    // An invalid date-time is the zero date-time (day serial 0).
    void setDateTime(int sheet, int row, int column, const QDateTime &value);

    // Writes the workbook and moves it over the file. Every call above and
    // this one throw SpreadsheetError with the reason; the file is untouched then.
    void save();

private:
    void checkOpen() const;
    lxw_worksheet *worksheet(int sheet) const;
    void check(int error) const;
    void checkSheetsWhole(int systemError) const;

    QString m_fileName;
    std::unique_ptr<files::StagedFile> m_staged;
    QByteArray m_temporaryFolder;
    lxw_workbook *m_workbook = nullptr;
    lxw_format *m_dateFormat = nullptr;
    lxw_format *m_dateTimeFormat = nullptr;
    std::vector<lxw_worksheet *> m_worksheets;
};

// The spreadsheet's day serial of a date-time: days since 30/12/1899 with the
// time of day as the fraction.
double daySerial(const QDateTime &value);

} // namespace korva::spreadsheet
