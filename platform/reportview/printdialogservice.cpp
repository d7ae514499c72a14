// The print dialog service: the real dialog, and the hook tests replace.
#include "platform/reportview/printdialogservice.h"

#include "platform/ui/modulewindow.h"

#include <QPrintDialog>
#include <QPrinter>

namespace korva::report {

namespace {

class ModalPrintDialog : public PrintDialogService
{
public:
    bool exec(QPrinter &printer, int pageCount, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        ui::prepareModuleWindow(&dialog);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        dialog.setMinMax(1, std::max(1, pageCount));
        return dialog.exec() == QDialog::Accepted;
    }
};

ModalPrintDialog modalDialog;
PrintDialogService *installed = nullptr;

} // namespace

PrintDialogService &printDialogService()
{
    return installed ? *installed : static_cast<PrintDialogService &>(modalDialog);
}

PrintDialogService *setPrintDialogService(PrintDialogService *service)
{
    PrintDialogService *previous = installed;
    installed = service;
    return previous;
}

} // namespace korva::report
