// The one exception the embedded database throws: an Oracle-style error.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::sql {

class SqlError : public std::runtime_error
{
public:
    // code is Oracle's error number; the text reads "ORA-nnnnn: message".
    SqlError(int code, const QString &message);

    int code() const { return m_code; }
    QString text() const { return QString::fromUtf8(what()); }

    // Builds the error from a text that may already start with "ORA-nnnnn: ".
    static SqlError fromText(const QString &text);

private:
    int m_code;
};

} // namespace korva::sql
