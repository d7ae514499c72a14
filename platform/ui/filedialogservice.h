// File dialogs go through a replaceable service, so tests choose the file
// instead of blocking on a modal dialog.
#pragma once

#include <QString>

class QWidget;

namespace korva::ui {

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // Asks for a file to save to. A name typed without an extension gets
    // defaultSuffix (given without the dot); an existing file is not asked
    // about here. Empty when the user cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &defaultSuffix) = 0;
};

// The process-wide service; the toolkit's file dialog unless one was installed.
FileDialogService &fileDialogService();
// Does not take ownership; nullptr restores the file dialog. Returns the
// previous one (nullptr when it was the default).
FileDialogService *setFileDialogService(FileDialogService *service);

} // namespace korva::ui
