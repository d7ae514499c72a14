#include "platform/sql/serveruri.h"

namespace korva::sql {

bool isServerUri(const QString &name)
{
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

} // namespace korva::sql
