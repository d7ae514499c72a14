// The print dialog service: the real dialog, and the hook tests replace.
#include "platform/reportview/printdialogservice.h"

#include "platform/ui/messageservice.h"
#include "platform/ui/modulewindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>

namespace korva::report {

namespace {

QLineEdit *fileField(const QPrintDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
}

// Qt's own refusal of a file in a folder that does not exist only says the
// file is not writable: the folder is named first.
class FolderCheckingPrintDialog : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;

    void accept() override
    {
        const QLineEdit *field = fileField(*this);
        if (field && field->isEnabled() && !field->text().isEmpty()) {
            const QString folder = QFileInfo(field->text()).absolutePath();
            if (!QFileInfo(folder).isDir()) {
                ui::showWarning(windowTitle(), QStringLiteral("A pasta %1 não existe.\nEscolha outra pasta para o arquivo.")
                                                   .arg(QDir::toNativeSeparators(folder)));
                return;
            }
        }
        QPrintDialog::accept();
    }
};

class ModalPrintDialog : public PrintDialogService
{
public:
    bool exec(QPrinter &printer, int pageCount, QWidget *parent) override
    {
        FolderCheckingPrintDialog dialog(&printer, parent);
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
    QLineEdit *field = fileField(dialog);
    if (!field || !printer.outputFileName().isEmpty())
        return;
    const QString name = printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName();
    // Without XDG user folders Qt still names ~/Documents, which is not there.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    field->setText(QDir(folder).filePath(name + QStringLiteral(".pdf")));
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
