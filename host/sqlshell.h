// The statement runner behind korva-sql: runs statements on a connection and
// writes query results as tab-separated lines.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <QTextStream>

namespace korva::host {

// Runs one statement; queries print a header line and one line per row.
void runAndPrint(sql::Connection &connection, const QString &statement, const sql::Binds &binds, QTextStream &out);

// Splits standard-input text into statements: each ends with ';' at the end of
// a line; a block (BEGIN ... END;) keeps its inner semicolons.
QStringList splitStatements(const QString &text);

} // namespace korva::host
