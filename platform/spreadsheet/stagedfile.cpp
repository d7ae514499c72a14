/*
 * Gives a writer a private path beside the target and later renames what was written over the
 * target. The constructor fixes both paths and makes the folder, the caller writes to path(), and
 * commit() does the swap. An object destroyed without commit() takes the folder and its contents
 * with it.
 */
#include "platform/spreadsheet/stagedfile.h"

#include "platform/spreadsheet/spreadsheeterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace korva::spreadsheet {

static std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

StagedFile::StagedFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so two writers
    // of one target get separate folders.
    m_folder = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                               + QStringLiteral("-XXXXXX"));
    if (!m_folder->isValid())
        throw SpreadsheetError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": a pasta \"%2\" não existe "
                                              "ou não aceita arquivos.")
                                   .arg(QDir::toNativeSeparators(m_target), QDir::toNativeSeparators(info.absolutePath())));
    m_path = m_folder->filePath(info.fileName());
}

StagedFile::~StagedFile() = default;

void StagedFile::commit()
{
    if (!QFileInfo(m_path).isFile())
        throw SpreadsheetError(QStringLiteral("O arquivo \"%1\" não foi gravado.").arg(QDir::toNativeSeparators(m_target)));
    // Copied before the rename, so the new file already has the old permissions when it appears
    // under the target's name.
    if (QFileInfo::exists(m_target))
        QFile::setPermissions(m_path, QFile::permissions(m_target));
    std::error_code error;
    // QFile::rename() refuses an existing target; this one replaces it.
    std::filesystem::rename(nativePath(m_path), nativePath(m_target), error);
    if (error)
        throw SpreadsheetError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(m_target), QString::fromLocal8Bit(error.message())));
}

} // namespace korva::spreadsheet
