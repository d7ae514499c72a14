// The SQL scripts the engine carries for a server database (pgengine.sql,
// pgsecurity.sql), compiled into the library.
#pragma once

#include <QString>

namespace korva::sql {

QString engineScript(const QString &name);

} // namespace korva::sql
