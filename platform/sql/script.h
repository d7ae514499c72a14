// SQL scripts: texts of several statements, as korva-sql reads them and the
// database files are written.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::sql {

class Connection;

// Splits a script into statements: each ends with ';' at the end of a line; a
// block (BEGIN ... END;) keeps its inner semicolons. Lines starting with "--"
// outside statements are skipped.
QStringList splitStatements(const QString &text);

// Runs every statement of a script, stopping at the first error (SqlError).
void runScript(Connection &connection, const QString &text);

} // namespace korva::sql
