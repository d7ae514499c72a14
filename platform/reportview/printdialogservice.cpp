// The print dialog service: the real dialog, and the hook tests replace.
#include "platform/reportview/printdialogservice.h"

#include "platform/ui/modulewindow.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>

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
        // The dialog fills in its own suggestion as it shows: ours follows it.
        QTimer::singleShot(0, &dialog, [&dialog, &printer] { suggestDocumentsFile(dialog, printer); });
        return dialog.exec() == QDialog::Accepted;
    }
};

ModalPrintDialog modalDialog;
PrintDialogService *installed = nullptr;

} // namespace

void suggestDocumentsFile(QPrintDialog &dialog, const QPrinter &printer)
{
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!field || !printer.outputFileName().isEmpty())
        return;
    const QString name = printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName();
    field->setText(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name + QStringLiteral(".pdf")));
}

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
