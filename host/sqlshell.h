// The statement runner behind korva-sql: runs a statement on a connection and
// prints what a query gives, or runs the statements of a script or of a
// terminal session as each is read whole.
#pragma once

#include "host/lineinput.h"
#include "host/rowprinter.h"

#include "platform/sql/connection.h"

#include <QString>
#include <QTextStream>

#include <functional>

namespace korva::host {

class InterruptSignal;

// Runs one statement; a query prints its rows.
void runAndPrint(sql::Connection &connection, const QString &statement, const sql::Binds &binds, RowLayout layout, QTextStream &out);

// What korva-sql does with a statement: runs it, or prints its translation.
using StatementRunner = std::function<void(const QString &statement)>;

// Runs each statement of input on connection once its last line is read. An
// error names the line the statement starts on; a script stops there
// (returns 1), a terminal session goes on. With interrupt, Ctrl-C cancels
// the statement running. Returns 0 when every statement of a script ran, or
// when the session ends.
int runLines(sql::Connection &connection, LineInput &input, const StatementRunner &run, QTextStream &out, QTextStream &err,
             InterruptSignal *interrupt = nullptr);

} // namespace korva::host
