// The report engine's exception: a layout that cannot be generated (a data
// field the result lacks, a pipeline without an open query) or an output
// that cannot be written. The text is the user's.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::report {

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace korva::report
