// SQLite functions that need the connection itself: server routine calls,
// USER, raising Oracle errors from inside a statement, and date tags.
#pragma once

struct sqlite3;

namespace korva::sql {

class Connection;

// ora_routine(id, args...)  calls a server routine of the connection's registry
// ora_user()                USER of the session
// ora_error(code)           raises the Oracle error code (ORA-01427, ...)
// ora_tag_date(d)           d, marked as a date for a routine argument
// ora_not_null(v, 'S.T.C')  v, or ORA-01400 for a NULL key column
void registerSessionFunctions(sqlite3 *db, Connection *connection);

// Subtype that marks a real passed to a routine as a date.
inline constexpr unsigned dateSubtype = 'D';

} // namespace korva::sql
