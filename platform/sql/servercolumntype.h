// Column types on a PostgreSQL server: the server's type a declared Oracle type
// becomes, and the Oracle type a server column reads as. Tables made by hand
// on the server read back as the nearest Oracle type.
#pragma once

#include <QString>

namespace korva::sql {

// declaredType as checkedColumnType returns it ("NUMBER(10,3)", "VARCHAR2(60)", "DATE").
QString serverColumnType(const QString &declaredType);

// formattedType as the server's format_type() writes it ("numeric(10,3)",
// "character varying(60)", "timestamp(0) without time zone").
QString declaredTypeOfServerType(const QString &formattedType);

} // namespace korva::sql
