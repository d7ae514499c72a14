// A query's rows as korva-sql prints them: tab-separated lines after a header
// line for programs reading its output, or an aligned table with a row count
// for a person at a terminal.
#pragma once

#include "platform/sql/connection.h"

#include <QTextStream>

namespace korva::host {

enum class RowLayout { Tabs, Table };

// Reads the cursor to its end.
void printRows(sql::Cursor &cursor, const sql::SessionState &session, RowLayout layout, QTextStream &out);

} // namespace korva::host
