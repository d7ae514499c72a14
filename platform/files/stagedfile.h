// A file written beside its target and moved over it only when complete, so
// a write that fails midway never leaves a damaged file under the target's
// name, and an existing file stays as it was until the new one is whole.
//
// The writer writes to ".NAME.part" in the target's folder (same disk, so the
// move is a rename), guarded by a lock file ".NAME.part.lock" that holds the
// writing process's id. A run killed midway leaves both; the next run for the
// same target finds the lock's process gone, or no process named in it, and
// removes what it left. While another live process writes the same target,
// the target is refused.
//
// A symbolic link at the target is replaced by the new file; whatever the
// link pointed to stays as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace korva::files {

class StagedFile
{
public:
    // sideSuffixes name files the writer keeps beside its own (a database's
    // "-wal"): they go with the staged file. Throws FileError when the
    // target's folder does not exist or does not take files, when the target
    // is a folder, or while another process writes the same target.
    explicit StagedFile(const QString &target, const QStringList &sideSuffixes = {});
    // Without a commit, removes everything staged.
    ~StagedFile();

    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    QString target() const { return m_target; }
    // Where the writer writes.
    QString path() const { return m_path; }

    // Moves the written file over the target, keeping an existing file's
    // permissions. Throws FileError when nothing was written or the move
    // fails; the target is then untouched.
    void commit();

    // The staged file's name for a target, as a rerun looks for it.
    static QString stagingPath(const QString &target);

private:
    void removeStaged() const;

    QString m_target;
    QString m_path;
    QStringList m_sideSuffixes;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace korva::files
