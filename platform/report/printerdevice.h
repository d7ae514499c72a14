// Sends a generated report to a QPrinter: the paper of the report, the
// pages and copies the print dialog chose.
#pragma once

class QPrinter;
class QWidget;

namespace korva::report {

class Document;

class PrinterDevice
{
public:
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    void setDialogParent(QWidget *parent) { m_parent = parent; }

    // False when the user cancelled the print dialog. Throws ReportError when the printer fails.
    bool print(const Document &document);
    // Prints on a printer set up by the caller, honouring its page range and copies.
    static void printOn(QPrinter &printer, const Document &document);

private:
    bool m_showPrintDialog = true;
    QWidget *m_parent = nullptr;
};

} // namespace korva::report
