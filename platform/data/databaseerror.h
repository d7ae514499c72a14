// The one exception of the database components: the server's text, as the
// user's error dialog shows and translates it.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::data {

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace korva::data
