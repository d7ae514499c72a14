// Oracle's names mapped to the server's (see servername.h).
#include "platform/sql/servername.h"

#include "platform/sql/sqltext.h"

#include <QStringList>

namespace korva::sql {

QString serverName(const QString &oracleName)
{
    for (QChar c : oracleName)
        if (c.isLower())
            return oracleName;
    return oracleName.toLower();
}

QString oracleName(const QString &serverName)
{
    for (QChar c : serverName)
        if (c.isUpper())
            return serverName;
    return serverName.toUpper();
}

QString serverIdentifier(const QString &oracleName)
{
    return quotedName(serverName(oracleName));
}

QString serverObject(const QString &schema, const QString &name)
{
    return serverIdentifier(schema) + u'.' + serverIdentifier(name);
}

QString serverSessionTable(const QString &schema, const QString &name)
{
    return QStringLiteral("pg_temp.") + quotedName(serverName(schema) + u'.' + serverName(name));
}

QString serverSessionSetting(const QString &variable)
{
    QString name = variable.toLower();
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = u'_';
    return QStringLiteral("korva.") + name;
}

QString serverRoutineName(const QString &qualifiedName)
{
    const QStringList parts = qualifiedName.split(u'.');
    if (parts.size() == 1)
        return serverIdentifier(qualifiedName);
    return serverIdentifier(parts.first()) + u'.' + serverIdentifier(parts.mid(1).join(u'_'));
}

} // namespace korva::sql
