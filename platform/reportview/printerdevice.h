// Sends a report to a QPrinter: the paper of the report, the pages and
// copies the print dialog chose. The pages are spooled first, so the dialog
// knows how many there are.
#pragma once

#include "platform/report/report.h"

#include <QString>

class QPrinter;
class QWidget;

namespace korva::report {

class PageSpool;

class PrinterDevice
{
public:
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    void setDialogParent(QWidget *parent) { m_parent = parent; }
    // What the print job and a file printed to are named after.
    QString documentName() const { return m_documentName; }
    void setDocumentName(const QString &name);

    // False when the user cancelled the generation or the print dialog.
    // Throws ReportError when the printer fails, and whatever the generation throws.
    bool print(Report &report, const ProgressCallback &progress = {});
    // Prints pages already laid out; false when the user cancelled the dialog.
    bool print(PageSpool &pages);
    // Prints on a printer set up by the caller, honouring its page range and copies.
    static void printOn(QPrinter &printer, PageSpool &pages);

private:
    bool m_showPrintDialog = true;
    QWidget *m_parent = nullptr;
    QString m_documentName = QStringLiteral("Relatório");
};

} // namespace korva::report
