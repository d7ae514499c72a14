// Oracle's error text ("ORA-nnnnn: ...") built from a code, and read back from
// the text SQLite hands over when one of our functions raised it.
#include "platform/sql/error.h"

#include <QRegularExpression>

namespace korva::sql {

static QString formatOracleText(int code, const QString &message)
{
    return QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(message);
}

SqlError::SqlError(int code, const QString &message)
    : std::runtime_error(formatOracleText(code, message).toStdString())
    , m_code(code)
{
}

SqlError SqlError::fromText(const QString &text)
{
    static const QRegularExpression oraPrefix(QStringLiteral("^ORA-(\\d{5}): (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto match = oraPrefix.match(text);
    if (match.hasMatch())
        return SqlError(match.captured(1).toInt(), match.captured(2));
    // An engine failure with no Oracle counterpart: reported under the generic internal error.
    return SqlError(600, QStringLiteral("internal error code, arguments: [%1]").arg(text));
}

} // namespace korva::sql
