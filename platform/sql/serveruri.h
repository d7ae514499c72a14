// Whether a database name is a PostgreSQL server's URI rather than a file.
#pragma once

#include <QString>

namespace korva::sql {

// True for "postgresql://..." and "postgres://...", the scheme in any case.
bool isServerUri(const QString &name);

// The URI with its scheme in lower case, the only case libpq reads as a URI.
QString withLowerCaseScheme(const QString &uri);

// True for libpq's "host=... dbname=..." form, which names a server the way
// no file is named: the engine takes servers by URI only.
bool isConnectionString(const QString &name);

} // namespace korva::sql
