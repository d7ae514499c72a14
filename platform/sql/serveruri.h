// Whether a database name is a PostgreSQL server's URI rather than a file.
#pragma once

#include <QString>

namespace korva::sql {

// True for "postgresql://..." and "postgres://...", the scheme in any case.
bool isServerUri(const QString &name);

} // namespace korva::sql
