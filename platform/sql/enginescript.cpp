/*
 * Loads a named SQL script whole from the Qt resources under :/korva/sql/, decoded as UTF-8; a
 * name that cannot be opened throws ORA-00600.
 */
#include "platform/sql/enginescript.h"

#include "platform/sql/error.h"

#include <QFile>

namespace korva::sql {

QString engineScript(const QString &name)
{
    QFile script(QStringLiteral(":/korva/sql/") + name);
    if (!script.open(QIODevice::ReadOnly))
        throw SqlError(600, QStringLiteral("internal error code, arguments: [missing script %1]").arg(name));
    return QString::fromUtf8(script.readAll());
}

} // namespace korva::sql
