/*
 * Turns a path and a reason, given as text or as an errno value, into the message of a FileError.
 */
#include "platform/files/fileerror.h"

#include <QDir>

#include <system_error>

namespace korva::files {

QString systemReason(int systemError)
{
    if (systemError == 0)
        return QStringLiteral("erro desconhecido");
    return QString::fromLocal8Bit(std::generic_category().message(systemError));
}

FileError writeFailure(const QString &file, const QString &reason)
{
    // Both arguments go in at once, so a "%2" in a file name stays as it is.
    return FileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(file), reason));
}

FileError writeFailure(const QString &file, int systemError)
{
    return writeFailure(file, systemReason(systemError));
}

} // namespace korva::files
