// The automation object model over the workbook writer: the calls it was
// given, in order, and the real workbook SaveAs writes from them.
#include "platform/spreadsheet/spreadsheetapplication.h"
#include "platform/spreadsheet/spreadsheeterror.h"

#include "xlsxreader.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::spreadsheet;
using korva::test::XlsxReader;

namespace {

// Drives the automation-style object through a whole session, then checks two results: the text
// log of calls and the workbook read back from disk. The log belongs to the test and is handed
// over by pointer, so it outlives the application object. Books, sheets, rows and columns are
// counted from 1 here. The later tests cover calls on things that are not open and the replaceable
// starter that creates the object.
TEST(SpreadsheetApplication, RecordsTheCallsAndSavesARealWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("automacao.xlsx");
    QStringList calls;
    SpreadsheetApplication app(&calls);
    const int book = app.addWorkbook(SpreadsheetApplication::xlWBATWorksheet);
    EXPECT_EQ(book, 1);
    // A column whose width was never set reports the default of 8.43.
    EXPECT_DOUBLE_EQ(app.columnWidth(book, 1, 3), 8.43);
    app.setColumnWidth(book, 1, 1, 13);
    EXPECT_DOUBLE_EQ(app.columnWidth(book, 1, 1), 13);
    // Cells in any order, as the export writes a header cell and then the first row's.
    app.setCell(book, 1, 1, 1, QStringLiteral("NOME"));
    app.setCell(book, 1, 2, 1, 2.5);
    app.setCell(book, 1, 1, 2, QStringLiteral("DATA"));
    app.setCell(book, 1, 2, 2, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // Row 1 was written again after row 2 had begun, an order that Workbook itself refuses, so
    // cells cannot go straight through to it as they arrive.
    app.setCell(book, 1, 2, 1, 3.25); // written again
    app.saveAs(book, path);
    app.quit();

    // Reading a width leaves no entry, while both writes to Cells[2, 1] do: the log keeps calls,
    // not final state.
    EXPECT_EQ(calls, (QStringList{
                         "Workbooks.Add(-4167)",
                         "WorkBooks[1].WorkSheets[1].Columns[1].ColumnWidth := 13",
                         "WorkBooks[1].WorkSheets[1].Cells[1, 1] := 'NOME'",
                         "WorkBooks[1].WorkSheets[1].Cells[2, 1] := 2.5",
                         "WorkBooks[1].WorkSheets[1].Cells[1, 2] := 'DATA'",
                         "WorkBooks[1].WorkSheets[1].Cells[2, 2] := DateTime(2024-03-05T00:00:00)",
                         "WorkBooks[1].WorkSheets[1].Cells[2, 1] := 3.25",
                         "WorkBooks[1].SaveAs('" + path + "')",
                         "Quit",
                     }));
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.sheetNames(), QStringList{"Planilha1"});
    // Only the last value of the twice-written cell, 3.25, reaches the file; 45356 is the day
    // serial of 2024-03-05.
    EXPECT_EQ(reader.rows(1), (QList<QStringList>{{"s:NOME", "s:DATA"}, {"n:3.25", "n:45356 dd/mm/yyyy"}}));
    EXPECT_NEAR(reader.columnWidths(1).value(1), 13 + 5.0 / 7, 0.01);
}

TEST(SpreadsheetApplication, CallsOnWhatIsNotOpenFail)
{
    SpreadsheetApplication app;
    EXPECT_THROW(app.addWorkbook(-4109), SpreadsheetError); // a chart sheet: not known here
    // The refused add left no workbook behind, so number 1 does not exist yet.
    EXPECT_THROW(app.setCell(1, 1, 1, 1, 1.0), SpreadsheetError);
    const int book = app.addWorkbook(SpreadsheetApplication::xlWBATWorksheet);
    EXPECT_THROW(app.columnWidth(book, 2, 1), SpreadsheetError);
    EXPECT_THROW(app.saveAs(book + 1, "x.xlsx"), SpreadsheetError);
    app.quit();
    // quit() closes the books, so a number that was valid before it is refused afterwards.
    EXPECT_THROW(app.setColumnWidth(book, 1, 1, 10), SpreadsheetError);
}

TEST(SpreadsheetApplication, StartedThroughTheInstalledStarter)
{
    QStringList calls;
    // The starter holds a reference to the local list, so it must be replaced before this test
    // returns.
    const SpreadsheetApplicationStarter previous =
        setSpreadsheetApplicationStarter([&calls] { return std::make_unique<SpreadsheetApplication>(&calls); });
    EXPECT_FALSE(previous); // the default
    // The application is destroyed at the end of this statement; the log survives because the test
    // owns it.
    startSpreadsheetApplication()->addWorkbook(SpreadsheetApplication::xlWBATWorksheet);
    EXPECT_EQ(calls, QStringList{"Workbooks.Add(-4167)"});
    EXPECT_TRUE(setSpreadsheetApplicationStarter(previous)); // ours, given back

    // With the default starter back, a new application no longer writes to this list.
    calls.clear();
    startSpreadsheetApplication()->addWorkbook(SpreadsheetApplication::xlWBATWorksheet);
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
