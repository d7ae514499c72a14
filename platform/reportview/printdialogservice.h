// The print dialog (printer, pages, copies) goes through a replaceable
// service, so tests print without a modal dialog.
#pragma once

class QPrintDialog;
class QPrinter;
class QWidget;

namespace korva::report {

class PrintDialogService
{
public:
    virtual ~PrintDialogService() = default;
    // Lets the user set up printer; false when the user cancelled.
    virtual bool exec(QPrinter &printer, int pageCount, QWidget *parent) = 0;
};

// Points the dialog's print-to-file name at the user's documents folder
// (Qt suggests the home or current folder), or at the home folder where
// there is no documents folder, named after the document; a file the
// printer already names stays.
void suggestDocumentsFile(QPrintDialog &dialog, const QPrinter &printer);

// The process-wide service; the modal print dialog unless one was installed.
PrintDialogService &printDialogService();
// Does not take ownership; nullptr restores the print dialog. Returns the previous one.
PrintDialogService *setPrintDialogService(PrintDialogService *service);

} // namespace korva::report
