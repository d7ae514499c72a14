// The spreadsheet application as the automation-based export drives it: the
// calls of its object model that the export makes (a workbook added from the
// single-worksheet template, a worksheet's column widths and cells, SaveAs,
// Quit), kept in memory and saved as a real .xlsx through Workbook. Numbers
// count from 1, as in the object model.
//
// The application is started through a replaceable starter, so tests watch
// the calls (each change is written to the call list given at construction,
// as the object model writes it) or put an application of their own in.
#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace korva::spreadsheet {

class SpreadsheetApplication
{
public:
    // Workbooks.Add's template of a workbook with one worksheet.
    static constexpr int xlWBATWorksheet = -4167;
    // The width of a column nobody has set, in characters.
    static constexpr double standardColumnWidth = 8.43;

    explicit SpreadsheetApplication(QStringList *calls = nullptr);
    virtual ~SpreadsheetApplication();

    // Workbooks.Add(templateKind); returns the new workbook's number. Only
    // the single-worksheet template is known.
    virtual int addWorkbook(int templateKind);
    // WorkBooks[book].WorkSheets[sheet].Columns[column].ColumnWidth
    virtual double columnWidth(int book, int sheet, int column) const;
    virtual void setColumnWidth(int book, int sheet, int column, double width);
    // WorkBooks[book].WorkSheets[sheet].Cells[row, column] := value: a
    // double is a number, a QDateTime a date-time, anything else its text.
    virtual void setCell(int book, int sheet, int row, int column, const QVariant &value);
    // WorkBooks[book].SaveAs(fileName)
    virtual void saveAs(int book, const QString &fileName);
    // The open workbooks go unsaved.
    virtual void quit();

private:
    struct Worksheet
    {
        std::map<std::pair<int, int>, QVariant> cells; // by row, then column
        std::map<int, double> widths;
    };
    using Book = std::vector<Worksheet>;

    const Worksheet &worksheet(int book, int sheet) const;
    Worksheet &worksheet(int book, int sheet);
    void record(const QString &call);

    QStringList *m_calls;
    std::vector<Book> m_books;
};

using SpreadsheetApplicationStarter = std::function<std::unique_ptr<SpreadsheetApplication>()>;

// A new instance of the application, from the installed starter.
std::unique_ptr<SpreadsheetApplication> startSpreadsheetApplication();
// An empty starter restores the default; returns the previous one (empty when it was the default).
SpreadsheetApplicationStarter setSpreadsheetApplicationStarter(SpreadsheetApplicationStarter starter);

} // namespace korva::spreadsheet
