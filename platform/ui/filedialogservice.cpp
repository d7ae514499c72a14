/*
 * Hands out the installed file dialog service or, while there is none, a built-in one over
 * QFileDialog. One static pointer holds the choice: setFileDialogService swaps it and
 * fileDialogService reads it on each call. A reference kept by a caller therefore does not follow
 * a later swap.
 */
#include "platform/ui/filedialogservice.h"

#include "platform/ui/modulewindow.h"

#include <QFileDialog>

#include <utility>

namespace korva::ui {

namespace {

class ToolkitFileDialog : public FileDialogService
{
public:
    QString saveFileName(QWidget *parent, const QString &defaultSuffix) override
    {
        QFileDialog dialog(parent);
        prepareModuleWindow(&dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
        // Whether an existing file is replaced is for the caller to ask.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

// Returns the pointer itself by reference, so that std::exchange can replace it and hand back the
// old one.
FileDialogService *&installedService()
{
    static FileDialogService *service = nullptr;
    return service;
}

} // namespace

FileDialogService &fileDialogService()
{
    if (FileDialogService *service = installedService())
        return *service;
    // Built on the first call that finds no installed service.
    static ToolkitFileDialog toolkitDialog;
    return toolkitDialog;
}

FileDialogService *setFileDialogService(FileDialogService *service)
{
    return std::exchange(installedService(), service);
}

} // namespace korva::ui
