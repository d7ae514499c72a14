// A file that cannot be written or put in place. The text is the user's: what
// failed, which file, and the system's reason.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::files {

class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The system's text for an errno value; "erro desconhecido" for none.
QString systemReason(int systemError);
// "Não foi possível gravar o arquivo "FILE": REASON".
FileError writeFailure(const QString &file, const QString &reason);
FileError writeFailure(const QString &file, int systemError);

} // namespace korva::files
