// A file written beside its target and moved over it only when complete, so
// a write that fails midway never leaves a damaged file under the target's
// name, and an existing file stays as it was until the new one is whole.
//
// The file is written under the target's own name inside a hidden folder
// next to the target (same disk, so the move is a rename; same name, so a
// writer that records its file's name records the right one). The folder
// goes with the object.
#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace korva::spreadsheet {

class StagedFile
{
public:
    // Throws SpreadsheetError when the target's folder does not take files.
    explicit StagedFile(const QString &target);
    ~StagedFile();

    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    QString target() const { return m_target; }
    // Where the writer writes.
    QString path() const { return m_path; }

    // Moves the written file over the target, keeping an existing target's
    // permissions. Throws SpreadsheetError when nothing was written or the
    // move fails; the target is then untouched.
    void commit();

private:
    QString m_target;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace korva::spreadsheet
