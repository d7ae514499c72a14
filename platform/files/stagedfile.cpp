#include "platform/files/stagedfile.h"

#include "platform/files/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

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
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            throw writeFailure(m_target, QStringLiteral("outro programa está gravando este arquivo agora"));
        throw writeFailure(m_target, QStringLiteral("a pasta \"%1\" não aceita arquivos").arg(QDir::toNativeSeparators(info.absolutePath())));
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
