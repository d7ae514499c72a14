/*
 * Checks and collects a workbook's sheets, then writes them as one .xlsx archive. A cell call goes
 * through cellSheet(), which checks the workbook, sheet, position and row in turn, then hands the
 * cell's XML to the sheet's SheetRows, so rows have to be filled in order. save() closes the
 * workbook to further changes, has writeArchive() build the zip at the staged path, and moves it
 * over the file name. The checks share m_saved, which is set before the archive is written.
 */
#include "platform/spreadsheet/workbook.h"

#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"
#include "platform/spreadsheet/cellxml.h"
#include "platform/spreadsheet/sheetrows.h"
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/workbookparts.h"
#include "platform/spreadsheet/zipwriter.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace korva::spreadsheet {

namespace {

// The spreadsheet programs' limits.
constexpr int rowCount = 1048576;
constexpr int columnCount = 16384;
constexpr qsizetype longestText = 32767; // UTF-16 units, as they count
constexpr qsizetype longestSheetName = 31;

} // namespace

std::optional<double> daySerial(const QDateTime &value)
{
    if (!value.isValid())
        return 0.0;
    const QDate date = value.date();
    if (date < QDate(1900, 1, 1) || date > QDate(9999, 12, 31))
        return std::nullopt; // a serial there shows as #### or spoils the workbook
    // The spreadsheet programs hold 1900 a leap year: serial 60 is a 29
    // February that never was, so the days before March count from 31/12/1899.
    const QDate epoch = date < QDate(1900, 3, 1) ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    // Whole days plus the fraction of the day: 28/02/1900 gives 59, and 01/03/1900 at noon gives
    // 61 + 43200000 / 86400000 = 61.5, so no real date gets 60.
    return double(epoch.daysTo(date)) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

Workbook::Workbook(const QString &fileName) : m_fileName(fileName)
{
    // Callers are promised SpreadsheetError alone, so the staging class's own error type is
    // converted here and again in save().
    try {
        m_staged = std::make_unique<files::StagedFile>(fileName);
    } catch (const files::FileError &error) {
        throw SpreadsheetError(error.message());
    }
}

Workbook::~Workbook() = default;

void Workbook::refuse(const QString &reason) const
{
    throw SpreadsheetError(QStringLiteral("Erro ao gravar a planilha \"%1\": %2").arg(QDir::toNativeSeparators(m_fileName), reason));
}

void Workbook::checkOpen() const
{
    // Set at the start of save(), so this also stops calls made after a save that failed.
    if (m_saved)
        throw SpreadsheetError(QStringLiteral("A planilha \"%1\" já foi gravada.").arg(QDir::toNativeSeparators(m_fileName)));
}

// The reference points into m_sheets, so don't hold it across addWorksheet(), which may move the
// vector's elements.
Workbook::Sheet &Workbook::worksheet(int sheet)
{
    checkOpen();
    if (sheet < 0 || sheet >= int(m_sheets.size()))
        throw SpreadsheetError(QStringLiteral("A planilha \"%1\" não tem a folha %2.")
                                   .arg(QDir::toNativeSeparators(m_fileName)).arg(sheet));
    return m_sheets[size_t(sheet)];
}

Workbook::Sheet &Workbook::cellSheet(int sheet, int row, int column)
{
    Sheet &found = worksheet(sheet);
    // Both count from 0, so the last row taken is 1048575; the message adds 1 to number them as
    // the user sees them.
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount)
        refuse(QStringLiteral("a linha %1, coluna %2 fica fora da folha \"%3\", que vai até a linha 1.048.576 e a coluna 16.384")
                   .arg(row + 1).arg(column + 1).arg(found.name));
    if (!found.rows->isOpen(row))
        refuse(QStringLiteral("a linha %1 da folha \"%2\" já foi gravada: as linhas vão para o arquivo em ordem")
                   .arg(row + 1).arg(found.name));
    return found;
}

int Workbook::addWorksheet(const QString &name)
{
    checkOpen();
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // The conditions are all worked out as the table is built, and the loop below reports the
    // first that holds: a 40-character name with a slash is refused for its length.
    const struct
    {
        bool refused;
        const char *reason;
    } rules[] = {
        {name.isEmpty(), "o nome de folha \"%1\" está vazio"},
        {name.size() > longestSheetName, "o nome de folha \"%1\" passa de 31 caracteres"},
        {name.contains(forbidden), "o nome de folha \"%1\" não pode ter [ ] : * ? / \\"},
        {name.startsWith(u'\'') || name.endsWith(u'\''), "o nome de folha \"%1\" não pode começar nem terminar com apóstrofo"},
        {std::any_of(m_sheets.begin(), m_sheets.end(),
                     [&name](const Sheet &sheet) { return sheet.name.compare(name, Qt::CaseInsensitive) == 0; }),
         "já existe uma folha \"%1\""},
    };
    for (const auto &rule : rules) {
        if (rule.refused)
            refuse(QString::fromUtf8(rule.reason).arg(name));
    }
    m_sheets.push_back({name, {}, std::make_unique<SheetRows>(m_fileName)});
    return int(m_sheets.size()) - 1;
}

void Workbook::setColumnWidth(int sheet, int column, double width)
{
    Sheet &found = worksheet(sheet);
    if (column < 0 || column >= columnCount)
        refuse(QStringLiteral("a coluna %1 fica fora da folha \"%2\", que vai até a coluna 16.384").arg(column + 1).arg(found.name));
    // Kept until writeArchive() puts the widths ahead of the rows, so a width can still be set
    // after rows have gone out. A second call for the same column replaces the first.
    found.widths[column] = width;
}

void Workbook::setText(int sheet, int row, int column, const QString &text)
{
    Sheet &found = cellSheet(sheet, row, column);
    if (text.size() > longestText)
        refuse(QStringLiteral("o texto da linha %1, coluna %2 da folha \"%3\" passa de 32.767 caracteres")
                   .arg(row + 1).arg(column + 1).arg(found.name));
    if (text.isEmpty())
        found.rows->clearCell(row, column); // a cell of no text is no cell
    else
        found.rows->setCell(row, column, textCellXml(text));
}

void Workbook::setNumber(int sheet, int row, int column, double value)
{
    // The file format has no infinities; written anyway they would damage the sheet.
    if (!std::isfinite(value))
        throw SpreadsheetError(QStringLiteral("A planilha \"%1\" não aceita o número %2 (linha %3, coluna %4).")
                                   .arg(QDir::toNativeSeparators(m_fileName)).arg(value).arg(row + 1).arg(column + 1));
    cellSheet(sheet, row, column).rows->setCell(row, column, numberCellXml(value, CellStyle::General));
}

void Workbook::setDateTime(int sheet, int row, int column, const QDateTime &value)
{
    // Exactly midnight counts as having no time of day and takes the date-only style.
    const CellStyle style = value.time().msecsSinceStartOfDay() == 0 ? CellStyle::Date : CellStyle::DateTime;
    // The test is whether there is a serial, not whether it is nonzero: an invalid date-time gives
    // 0 and is still written as a number.
    if (const std::optional<double> serial = daySerial(value))
        cellSheet(sheet, row, column).rows->setCell(row, column, numberCellXml(*serial, style));
    else
        setText(sheet, row, column, value.toString(QString::fromLatin1(dateFormat(style).text)));
}

void Workbook::save()
{
    if (m_sheets.empty())
        addWorksheet(QStringLiteral("Planilha1")); // a workbook holds at least one sheet
    checkOpen();
    // Set before writing, because writeArchive() finishes and releases the rows sheet by sheet; a
    // save that fails partway can't be run again.
    m_saved = true;
    writeArchive();
    try {
        m_staged->commit();
    } catch (const files::FileError &failure) {
        throw SpreadsheetError(failure.message());
    }
}

void Workbook::writeArchive()
{
    ZipWriter zip(m_staged->path(), m_fileName);
    QStringList names;
    for (const Sheet &sheet : m_sheets)
        names << sheet.name;
    const int sheets = int(m_sheets.size());
    zip.add("[Content_Types].xml", contentTypesXml(sheets));
    zip.add("_rels/.rels", packageRelationshipsXml());
    zip.add("xl/workbook.xml", workbookXml(names));
    zip.add("xl/_rels/workbook.xml.rels", workbookRelationshipsXml(sheets));
    zip.add("xl/styles.xml", stylesXml());
    for (int index = 0; index < sheets; ++index) {
        Sheet &sheet = m_sheets[size_t(index)];
        // The segment may name a temporary file by descriptor, which the zip writer reads during
        // add(), so the SheetRows has to live until add() returns.
        const DeflatedSegment rows = sheet.rows->finish();
        // Three deflated pieces make up one part. Only the closing piece is marked last, since a
        // final block any earlier would end the stream before the rest was read.
        zip.add(sheetPartName(index), {DeflatedSegment::of(sheetStartXml(sheet.rows->dimension(), sheet.widths, index == 0), false),
                                       rows, DeflatedSegment::of(sheetEndXml(), true)});
        sheet.rows.reset(); // its temporary disk goes at once
    }
    zip.finish();
}

} // namespace korva::spreadsheet
