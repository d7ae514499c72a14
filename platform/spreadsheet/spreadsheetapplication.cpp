/*
 * Keeps workbooks as nested vectors of sheets, whose cells and widths sit in maps, and turns one
 * into a file when saveAs is called. The changing calls are first recorded as text in the caller's
 * list, then checked and carried out, so a refused call is listed too. Book and sheet lookups go
 * through worksheet(), which throws for a number that does not exist. Numbers count from 1 here
 * and from 0 in Workbook; saveAs converts them. A separate stored function decides which
 * application object callers get.
 */
#include "platform/spreadsheet/spreadsheetapplication.h"

#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/workbook.h"

#include <QDateTime>

namespace korva::spreadsheet {

namespace {

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3", where 17 digits
    // would show 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return numberText(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime)
        return QStringLiteral("DateTime(%1)").arg(value.toDateTime().toString(Qt::ISODate));
    return u'\'' + value.toString() + u'\'';
}

SpreadsheetApplicationStarter &installedStarter()
{
    static SpreadsheetApplicationStarter starter;
    return starter;
}

} // namespace

// The list is not owned and must outlive this object, since record() appends through the pointer;
// with nullptr nothing is recorded.
SpreadsheetApplication::SpreadsheetApplication(QStringList *calls)
    : m_calls(calls)
{
}

SpreadsheetApplication::~SpreadsheetApplication() = default;

void SpreadsheetApplication::record(const QString &call)
{
    if (m_calls)
        m_calls->append(call);
}

int SpreadsheetApplication::addWorkbook(int templateKind)
{
    record(QStringLiteral("Workbooks.Add(%1)").arg(templateKind));
    if (templateKind != xlWBATWorksheet)
        throw SpreadsheetError(QStringLiteral("Modelo de pasta de trabalho desconhecido: %1").arg(templateKind));
    // Book(1) is a vector with one empty worksheet. The size after the push is the new book's
    // number, so the first one is 1.
    m_books.push_back(Book(1));
    return int(m_books.size());
}

const SpreadsheetApplication::Worksheet &SpreadsheetApplication::worksheet(int book, int sheet) const
{
    if (book < 1 || book > int(m_books.size()))
        throw SpreadsheetError(QStringLiteral("A pasta de trabalho %1 não está aberta.").arg(book));
    const Book &workbook = m_books[size_t(book - 1)];
    if (sheet < 1 || sheet > int(workbook.size()))
        throw SpreadsheetError(QStringLiteral("A pasta de trabalho %1 não tem a planilha %2.").arg(book).arg(sheet));
    return workbook[size_t(sheet - 1)];
}

SpreadsheetApplication::Worksheet &SpreadsheetApplication::worksheet(int book, int sheet)
{
    // The lookup and its checks live in the const overload. Casting const away is allowed because
    // this object is not const here.
    return const_cast<Worksheet &>(std::as_const(*this).worksheet(book, sheet));
}

double SpreadsheetApplication::columnWidth(int book, int sheet, int column) const
{
    const Worksheet &worksheet = this->worksheet(book, sheet);
    // Uses find rather than [], so asking for a width adds no entry and saveAs writes just the
    // widths that were set.
    const auto width = worksheet.widths.find(column);
    return width == worksheet.widths.end() ? standardColumnWidth : width->second;
}

void SpreadsheetApplication::setColumnWidth(int book, int sheet, int column, double width)
{
    record(QStringLiteral("WorkBooks[%1].WorkSheets[%2].Columns[%3].ColumnWidth := %4")
               .arg(book).arg(sheet).arg(column).arg(numberText(width)));
    worksheet(book, sheet).widths[column] = width;
}

void SpreadsheetApplication::setCell(int book, int sheet, int row, int column, const QVariant &value)
{
    record(QStringLiteral("WorkBooks[%1].WorkSheets[%2].Cells[%3, %4] := %5")
               .arg(book).arg(sheet).arg(row).arg(column).arg(valueText(value)));
    // Setting the same cell again replaces its value. The lookup throws before anything is stored
    // when the book or sheet does not exist.
    worksheet(book, sheet).cells[{row, column}] = value;
}

void SpreadsheetApplication::saveAs(int book, const QString &fileName)
{
    record(QStringLiteral("WorkBooks[%1].SaveAs('%2')").arg(book).arg(fileName));
    // Called for its check alone: it throws before a Workbook is made and before m_books is
    // indexed below.
    worksheet(book, 1); // the workbook is open
    Workbook file(fileName);
    const Book &workbook = m_books[size_t(book - 1)];
    for (size_t s = 0; s < workbook.size(); ++s) {
        const int sheet = file.addWorksheet(QStringLiteral("Planilha%1").arg(s + 1));
        for (const auto &[column, width] : workbook[s].widths)
            file.setColumnWidth(sheet, column - 1, width);
        // The map is ordered by row, then column, so rows reach the file in ascending order
        // however they were set. Cell {1, 1} becomes row 0, column 0.
        for (const auto &[at, value] : workbook[s].cells) {
            const auto [row, column] = at;
            if (value.typeId() == QMetaType::Double)
                file.setNumber(sheet, row - 1, column - 1, value.toDouble());
            else if (value.typeId() == QMetaType::QDateTime)
                file.setDateTime(sheet, row - 1, column - 1, value.toDateTime());
            else
                file.setText(sheet, row - 1, column - 1, value.toString());
        }
    }
    file.save();
}

void SpreadsheetApplication::quit()
{
    record(QStringLiteral("Quit"));
    // Numbering starts again: the next workbook added is number 1.
    m_books.clear();
}

std::unique_ptr<SpreadsheetApplication> startSpreadsheetApplication()
{
    // An empty std::function tests false, which selects the default application.
    if (const SpreadsheetApplicationStarter &starter = installedStarter())
        return starter();
    return std::make_unique<SpreadsheetApplication>();
}

SpreadsheetApplicationStarter setSpreadsheetApplicationStarter(SpreadsheetApplicationStarter starter)
{
    return std::exchange(installedStarter(), std::move(starter));
}

} // namespace korva::spreadsheet
