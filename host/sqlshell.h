// The statement runner behind korva-sql: runs a statement on a connection and
// writes query results as tab-separated lines.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <QTextStream>

namespace korva::host {

// Runs one statement; queries print a header line and one line per row.
void runAndPrint(sql::Connection &connection, const QString &statement, const sql::Binds &binds, QTextStream &out);

} // namespace korva::host
