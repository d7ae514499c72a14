#include "platform/files/stagedfile.h"

#include "platform/files/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace korva::files {

static std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

QString StagedFile::stagingPath(const QString &target)
{
    const QFileInfo info(QFileInfo(target).absoluteFilePath());
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// Takes the lock, or takes over one left behind. Qt takes over a lock whose
// process has gone; one that names no process (empty or cut short: its
// writer was killed as it wrote it) would block the name for good, so it is
// taken over too. A live writer holds a system lock on its lock file from
// before it writes its name in, which keeps its lock from being taken.
static bool takeLock(QLockFile &lock)
{
    if (lock.tryLock(0))
        return true;
    qint64 process = 0;
    QString host;
    QString application;
    if (lock.error() != QLockFile::LockFailedError || lock.getLockInfo(&process, &host, &application))
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

StagedFile::StagedFile(const QString &target, const QStringList &sideSuffixes)
    : m_target(QFileInfo(target).absoluteFilePath()), m_path(stagingPath(target)), m_sideSuffixes(sideSuffixes)
{
    const QFileInfo info(m_target);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw writeFailure(m_target, QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.isDir())
        throw writeFailure(m_target, QStringLiteral("é uma pasta"));
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    errno = 0;
    if (!takeLock(*m_lock)) {
        const int systemError = errno; // left by the lock file's failed creation or write
        if (m_lock->error() == QLockFile::LockFailedError)
            throw writeFailure(m_target, QStringLiteral("outro programa está gravando este arquivo agora"));
        throw writeFailure(m_target, QStringLiteral("a pasta \"%1\" não aceita arquivos: %2")
                                         .arg(QDir::toNativeSeparators(info.absolutePath()), systemReason(systemError)));
    }
    // What a killed run left under this name.
    removeStaged();
}

StagedFile::~StagedFile()
{
    removeStaged();
}

void StagedFile::removeStaged() const
{
    QFile::remove(m_path);
    for (const QString &suffix : m_sideSuffixes)
        QFile::remove(m_path + suffix);
}

void StagedFile::commit()
{
    const QFileInfo staged(m_path);
    if (!staged.isFile() || staged.isSymLink())
        throw writeFailure(m_target, QStringLiteral("nada foi gravado"));
    const QFileInfo existing(m_target);
    if (existing.isFile() && !existing.isSymLink())
        QFile::setPermissions(m_path, QFile::permissions(m_target));
    // A rename replaces a link at the target itself, never what it points to.
    std::error_code error;
    std::filesystem::rename(nativePath(m_path), nativePath(m_target), error);
    if (error)
        throw writeFailure(m_target, error.value());
}

} // namespace korva::files
