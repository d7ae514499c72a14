/*
 * Sorts database names by plain text tests and lowers a URI's scheme, without parsing further or
 * contacting a server.
 */
#include "platform/sql/serveruri.h"

#include <QRegularExpression>

namespace korva::sql {

bool isServerUri(const QString &name)
{
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString withLowerCaseScheme(const QString &uri)
{
    const qsizetype scheme = uri.indexOf(QLatin1String("://"));
    return scheme < 0 ? uri : uri.left(scheme).toLower() + uri.mid(scheme);
}

bool isConnectionString(const QString &name)
{
    static const QRegularExpression keyword(
        QStringLiteral("(^|\\s)(host|hostaddr|port|dbname|user|password|passfile|service|options|sslmode|connect_timeout"
                       "|application_name|target_session_attrs)\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    return keyword.match(name).hasMatch();
}

} // namespace korva::sql
