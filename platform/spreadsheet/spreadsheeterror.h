// A workbook that cannot be built or written, or a spreadsheet program that
// cannot be reached. The text is the user's.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::spreadsheet {

class SpreadsheetError : public std::runtime_error
{
public:
    explicit SpreadsheetError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace korva::spreadsheet
