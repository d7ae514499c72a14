// Oracle's names as a PostgreSQL server holds them. Oracle stores an unquoted
// name upper case and the server lower case: a name without lower-case
// letters is the lower-case name there, a quoted name all in lower case is
// the upper-case name there, and a name of both cases stays as it is, so
// every name comes back as it went. Emitted names are always quoted, so no
// name is folded again.
#pragma once

#include <QString>

namespace korva::sql {

// PEDIDO -> pedido, KORVA$USERS -> korva$users, "pedido" -> PEDIDO, "Pedido"
// stays Pedido. ORA-00972 for a name longer than the server keeps apart (63 bytes).
QString serverName(const QString &oracleName);

// The Oracle name of a name the server holds: pedido -> PEDIDO, PEDIDO -> pedido,
// Pedido stays Pedido.
QString oracleName(const QString &serverName);

// serverName, quoted: "pedido".
QString serverIdentifier(const QString &oracleName);

// A schema's object on the server, quoted: "erp"."pedido".
QString serverObject(const QString &schema, const QString &name);

// A session-scoped table's rows on the server: the connection's temporary
// table named after the shared one, pg_temp."schema.table".
QString serverSessionTable(const QString &schema, const QString &name);

// The server's session setting that mirrors one of the session's variables
// (SessionState::variables): KORVA.PKG_KORVA.EMPRESA -> korva.korva_pkg_korva_empresa.
QString serverSessionSetting(const QString &variable);

// A server routine's function on the server: OWNER.PACKAGE.NAME is the
// function "owner"."package_name", OWNER.NAME the function "owner"."name".
QString serverRoutineName(const QString &qualifiedName);

} // namespace korva::sql
