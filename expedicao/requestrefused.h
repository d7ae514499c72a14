// A report request refused before any statement runs; the text is the
// user's message, in Portuguese.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::expedicao {

class RequestRefused : public std::runtime_error
{
public:
    explicit RequestRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korva::expedicao
