#include "platform/spreadsheet/workbook.h"

#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"
#include "platform/spreadsheet/quietstandarderror.h"
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/zipentry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

namespace korva::spreadsheet {

double daySerial(const QDateTime &value)
{
    static const QDate epoch(1899, 12, 30);
    if (!value.isValid())
        return 0;
    return double(epoch.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

Workbook::Workbook(const QString &fileName) : m_fileName(fileName)
{
    try {
        m_staged = std::make_unique<files::StagedFile>(fileName);
    } catch (const files::FileError &error) {
        throw SpreadsheetError(error.message());
    }
    // The library's sheet files go to the temporary folder, unlinked as they
    // are opened, so a killed run leaves none; the target's folder holds only
    // the workbook being zipped.
    m_temporaryFolder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_temporaryFolder.data();
    const QByteArray path = QFile::encodeName(m_staged->path());
    {
        const QuietStandardError quiet;
        errno = 0;
        m_workbook = workbook_new_opt(path.constData(), &options);
    }
    if (!m_workbook)
        throw SpreadsheetError(QStringLiteral("Não foi possível criar a planilha \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(m_fileName), files::systemReason(errno)));
    m_dateFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateFormat, "dd/mm/yyyy");
    m_dateTimeFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
}

Workbook::~Workbook()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void Workbook::check(int error) const
{
    if (error != LXW_NO_ERROR)
        throw SpreadsheetError(QStringLiteral("Erro ao gravar a planilha \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(m_fileName),
                                        QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void Workbook::checkOpen() const
{
    if (!m_workbook)
        throw SpreadsheetError(QStringLiteral("A planilha \"%1\" já foi gravada.").arg(QDir::toNativeSeparators(m_fileName)));
}

lxw_worksheet *Workbook::worksheet(int sheet) const
{
    checkOpen();
    if (sheet < 0 || sheet >= int(m_worksheets.size()))
        throw SpreadsheetError(QStringLiteral("A planilha \"%1\" não tem a folha %2.")
                                   .arg(QDir::toNativeSeparators(m_fileName)).arg(sheet));
    return m_worksheets[size_t(sheet)];
}

int Workbook::addWorksheet(const QString &name)
{
    checkOpen();
    const QByteArray utf8 = name.toUtf8();
    check(workbook_validate_sheet_name(m_workbook, utf8.constData()));
    lxw_worksheet *sheet = nullptr;
    {
        const QuietStandardError quiet; // a sheet of its own opens its temporary file
        sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    }
    if (!sheet)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    m_worksheets.push_back(sheet);
    return int(m_worksheets.size()) - 1;
}

void Workbook::setColumnWidth(int sheet, int column, double width)
{
    check(worksheet_set_column(worksheet(sheet), lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

void Workbook::setText(int sheet, int row, int column, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(worksheet(sheet), lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr));
}

void Workbook::setNumber(int sheet, int row, int column, double value)
{
    // The file format has no infinities; written anyway they would damage the sheet.
    if (!std::isfinite(value))
        throw SpreadsheetError(QStringLiteral("A planilha \"%1\" não aceita o número %2 (linha %3, coluna %4).")
                                   .arg(QDir::toNativeSeparators(m_fileName)).arg(value).arg(row + 1).arg(column + 1));
    check(worksheet_write_number(worksheet(sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void Workbook::setDateTime(int sheet, int row, int column, const QDateTime &value)
{
    lxw_format *format = value.time().msecsSinceStartOfDay() == 0 ? m_dateFormat : m_dateTimeFormat;
    check(worksheet_write_number(worksheet(sheet), lxw_row_t(row), lxw_col_t(column), daySerial(value), format));
}

void Workbook::save()
{
    checkOpen();
    // The library writes the rows to its sheet files without looking at what the writes returned.
    for (lxw_worksheet *sheet : m_worksheets) {
        errno = 0;
        if (sheet->optimize_tmpfile && (std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile)))
            throw SpreadsheetError(files::writeFailure(m_fileName, QStringLiteral("o arquivo temporário da folha em \"%1\" não pôde ser gravado: %2")
                                                                   .arg(QDir::toNativeSeparators(QDir::tempPath()), files::systemReason(errno)))
                                       .message());
    }
    lxw_workbook *workbook = std::exchange(m_workbook, nullptr);
    lxw_error error = LXW_NO_ERROR;
    int systemError = 0;
    {
        const QuietStandardError quiet;
        errno = 0;
        error = workbook_close(workbook); // frees the workbook whatever it returns
        systemError = errno;
    }
    if (error != LXW_NO_ERROR)
        throw SpreadsheetError(files::writeFailure(m_fileName, systemError ? files::systemReason(systemError)
                                                                           : QString::fromUtf8(lxw_strerror(error)))
                                   .message());
    checkSheetsWhole(systemError);
    try {
        m_staged->commit();
    } catch (const files::FileError &failure) {
        throw SpreadsheetError(failure.message());
    }
}

// The library copies each sheet's rows from its temporary file into the
// sheet it zips without looking at whether the copy went through (a full
// temporary disk): a sheet cut short still zips and closes without error.
void Workbook::checkSheetsWhole(int systemError) const
{
    static const QByteArray sheetEnd = QByteArrayLiteral("</worksheet>");
    for (size_t sheet = 0; sheet < m_worksheets.size(); ++sheet) {
        const std::optional<QByteArray> tail =
            zipEntryTail(m_staged->path(), QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1), int(sheetEnd.size()) + 8);
        if (!tail || !tail->trimmed().endsWith(sheetEnd))
            throw SpreadsheetError(
                files::writeFailure(m_fileName, systemError ? files::systemReason(systemError)
                                                            : QStringLiteral("a folha %1 ficou incompleta ao ser copiada do arquivo temporário em \"%2\"")
                                                                  .arg(sheet + 1)
                                                                  .arg(QDir::toNativeSeparators(QDir::tempPath())))
                    .message());
    }
}

} // namespace korva::spreadsheet
