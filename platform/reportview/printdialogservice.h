// The print dialog (printer, pages, copies) goes through a replaceable
// service, so tests print without a modal dialog.
#pragma once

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

// The process-wide service; the modal print dialog unless one was installed.
PrintDialogService &printDialogService();
// Does not take ownership; nullptr restores the print dialog. Returns the previous one.
PrintDialogService *setPrintDialogService(PrintDialogService *service);

} // namespace korva::report
