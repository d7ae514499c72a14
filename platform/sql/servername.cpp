// Oracle's names mapped to the server's (see servername.h).
#include "platform/sql/servername.h"

#include "platform/sql/error.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

namespace korva::sql {

namespace {

// Names of one case change to the other; names of both cases, or of none,
// stay. Its own inverse, so every name goes there and back unchanged.
QString swapSingleCase(const QString &name)
{
    bool lower = false;
    bool upper = false;
    for (QChar c : name) {
        lower = lower || c.isLower();
        upper = upper || c.isUpper();
    }
    if (lower == upper)
        return name;
    return lower ? name.toUpper() : name.toLower();
}

// The server cuts longer names (63 bytes), so two names that differ only past that would be one.
QString keptApart(QString name)
{
    if (name.toUtf8().size() > 63)
        throw SqlError(972, QStringLiteral("identifier is too long"));
    return name;
}

} // namespace

QString serverName(const QString &oracleName)
{
    return keptApart(swapSingleCase(oracleName));
}

QString oracleName(const QString &serverName)
{
    return swapSingleCase(serverName);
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
    return QStringLiteral("pg_temp.") + quotedName(keptApart(serverName(schema) + u'.' + serverName(name)));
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
