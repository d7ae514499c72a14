// A registration that contradicts an earlier one, or XML that does not fit
// the data class it is read into.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::soap {

class SoapError : public std::runtime_error
{
public:
    explicit SoapError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace korva::soap
