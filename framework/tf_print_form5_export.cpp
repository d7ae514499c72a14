// The print form's exports: a query to a workbook, by the workbook writer or
// through the spreadsheet application; a report to a PDF file; the export
// dialog; and opening an exported workbook for the user.
#include "framework/tf_print_form5.h"

#include "framework/tf_relatorioexportar.h"
#include "platform/data/field.h"
#include "platform/data/numberlocale.h"
#include "platform/data/query.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/report.h"
#include "platform/spreadsheet/queryworkbook.h"
#include "platform/spreadsheet/spreadsheetapplication.h"
#include "platform/spreadsheet/spreadsheetopener.h"
#include "platform/ui/formtranslator.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace korva::framework {

namespace {

const QString fileExistsQuestion =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString exportedMessage = QStringLiteral("Relatório exportado com sucesso");
const QString workbookDoneCaption = QStringLiteral(".:: Processo Concluído ::.");
const QString workbookDoneQuestion = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString workbookFailedMessage =
    QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString noSpreadsheetProgramCaption = QStringLiteral(".:: Advertência ::.");
const QString noSpreadsheetProgramMessage =
    QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                   "Verifique se algum destes softwares estão instalado!");

// A field's text as the automation export reads it: a number under the
// locale's decimal separator, else a date in the module's date format, else
// the text itself.
QVariant cellValue(const QString &text)
{
    // The option goes on a copy, so the module's own number format stays as it is. Under a decimal
    // comma, "1.234" is then refused as a number instead of being read as 1234.
    QLocale locale = data::numberLocale();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool isNumber = false;
    const double number = locale.toDouble(text.trimmed(), &isNumber);
    if (isNumber && std::isfinite(number))
        return number;
    const QDate date = QDate::fromString(text, ui::ModuleApplication::instance()->shortDateFormat());
    if (date.isValid())
        return date.startOfDay();
    return text;
}

} // namespace

// True means the export may go on: either nothing exists at the path, or the user answered Yes. It
// only asks; replacing the file is left to the writer that follows.
bool TF_Print_Form5::sobrescreve(const QString &caminho) const
{
    if (!QFileInfo::exists(caminho))
        return true;
    return siLang_F_Print_Form5->messageDlg(fileExistsQuestion, ui::MessageIcon::Warning,
                                            ui::MessageButton::Yes | ui::MessageButton::No)
           == ui::MessageResult::Yes;
}

// Every std::exception ends here in a message, so the export dialog gets a normal return and stays
// usable. The spreadsheet program is needed only if the user asks to see the result.
void TF_Print_Form5::exportar_excel2(data::Query &Q_Registro, const QString &caminho)
{
    try {
        spreadsheet::writeQueryWorkbook(Q_Registro, caminho);
        if (ui::askYesNo(workbookDoneCaption, workbookDoneQuestion))
            abrir_planilha(caminho);
    } catch (const std::exception &error) {
        // The reason goes under the message: a full disk is no missing program.
        siLang_F_Print_Form5->messageDlg(workbookFailedMessage + QStringLiteral("\r\n\r\n") + QString::fromUtf8(error.what()),
                                         ui::MessageIcon::Information, ui::MessageButton::Ok);
    }
}

// Row 1 takes the headings and record j goes to row j + 1. NumeroTotalColunas limits the export to
// the first fields, and 0 means all of them. Unlike exportar_excel2, errors pass through to the
// caller.
void TF_Print_Form5::exportar_excel(data::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    using spreadsheet::SpreadsheetApplication;
    if (!sobrescreve(caminho))
        return;
    const std::unique_ptr<SpreadsheetApplication> excel = spreadsheet::startSpreadsheetApplication();
    const int book = excel->addWorkbook(SpreadsheetApplication::xlWBATWorksheet);
    // The template asked for above gives a workbook of a single worksheet, and sheets are counted
    // from 1.
    const int sheet = 1;
    const int columns = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    // Field i - 1 feeds column i, so more columns than fields would read past the last field. With
    // 5 fields, 3 exports the first three and 7 throws.
    if (columns > Q_Registro.fieldCount())
        throw std::out_of_range(QStringLiteral("A consulta tem %1 campos; não é possível exportar %2 colunas.")
                                    .arg(Q_Registro.fieldCount())
                                    .arg(columns)
                                    .toStdString());

    // The export covers the whole query wherever it stood before, and leaves it at its end.
    Q_Registro.first();
    setCursor(Qt::BusyCursor);
    {
        // The inner block ends the busy cursor before the closing message, and also when a cell or
        // a field throws.
        const auto restoreCursor = qScopeGuard([this] { unsetCursor(); });
        // Headings are written along with the first record, so a query without records leaves the
        // sheet empty.
        for (int j = 1; !Q_Registro.eof(); ++j, Q_Registro.next()) {
            for (int i = 1; i <= columns; ++i) {
                const data::Field &field = Q_Registro.field(i - 1);
                if (j == 1) {
                    const QString name = field.displayName();
                    // Widths count characters and only grow: a heading of 20 characters in a
                    // column of width 8 makes it 23.
                    if (excel->columnWidth(book, sheet, i) < name.size())
                        excel->setColumnWidth(book, sheet, i, name.size() + 3);
                    excel->setCell(book, sheet, 1, i, name);
                }
                const QString text = field.asString();
                // A null field does not widen its column, but its cell is still written.
                if (!field.isNull() && excel->columnWidth(book, sheet, i) < text.size())
                    excel->setColumnWidth(book, sheet, i, text.size() + 10);
                excel->setCell(book, sheet, j + 1, i, cellValue(text));
            }
        }
    }
    // Saving has to come before quit, which ends the application holding the workbook.
    excel->saveAs(book, caminho);
    excel->quit();
    siLang_F_Print_Form5->messageDlg(exportedMessage, ui::MessageIcon::Information, ui::MessageButton::Ok);
}

// The overwrite question is about the path exactly as given, so a caller that adds an extension
// must do so first. The device is a temporary, destroyed before the success message appears.
void TF_Print_Form5::exportar_pdf(report::Report &ppRelatorio, const QString &caminho)
{
    if (!sobrescreve(caminho))
        return;
    // The window is the report's: its title names the document.
    report::PdfDevice(caminho, windowTitle()).write(ppRelatorio);
    siLang_F_Print_Form5->messageDlg(exportedMessage, ui::MessageIcon::Information, ui::MessageButton::Ok);
}

// Query and report are borrowed and must outlive the modal exec. Either may be null as long as the
// user does not choose the format that needs it.
void TF_Print_Form5::exportar_relatorio(data::Query *Q_Registro, report::Report *ppRelatorio, int NumeroTotalColunas)
{
    const std::unique_ptr<TF_RelatorioExportar> dialog(new TF_RelatorioExportar(this));
    F_RelatorioExportar = dialog.get();
    // Declared after the dialog, so it runs first: the global is cleared before the dialog is
    // deleted.
    const auto forget = qScopeGuard([] { F_RelatorioExportar = nullptr; });
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->exec();
}

// An exception from one opener is the signal to try the next. The warning appears only when both
// have thrown, and the return keeps a successful first try from opening the file twice.
void TF_Print_Form5::abrir_planilha(const QString &caminho)
{
    try {
        abrir_excel(caminho);
        return;
    } catch (const std::exception &) {
    }
    try {
        abrir_openoffice(caminho);
    } catch (const std::exception &) {
        ui::showWarning(noSpreadsheetProgramCaption, noSpreadsheetProgramMessage);
    }
}

void TF_Print_Form5::abrir_excel(const QString &caminho)
{
    spreadsheet::openInConfiguredProgram(caminho);
}

void TF_Print_Form5::abrir_openoffice(const QString &caminho)
{
    spreadsheet::openInLibreOffice(caminho);
}

} // namespace korva::framework
