// Logging in to a PostgreSQL server named by its URI, with the user and the
// password given apart from it.
#pragma once

#include <QString>

struct pg_conn;

namespace korva::sql {

// An open connection, or SqlError: ORA-12154 for a name that is not a server's
// URI or that holds a password, ORA-01017 for a wrong login, ORA-01034 with the
// reason when the server cannot serve. No message holds the password.
pg_conn *loginToServer(const QString &uri, const QString &user, const QString &password);

} // namespace korva::sql
