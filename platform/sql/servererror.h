// A PostgreSQL server's error as the engine reports it: an Oracle error code
// chosen by the SQLSTATE, Oracle's message, and the server's words where they
// name what Oracle's message leaves out.
#pragma once

#include "platform/sql/error.h"

#include <QByteArray>
#include <QString>

namespace korva::sql {

// The fields of a server's error report.
struct ServerDiagnostics {
    QByteArray sqlState; // empty for a failure on the client's side
    QString message;
    QString detail;
    QString schema;
    QString table;
    QString column;
    QString constraint;
};

SqlError serverError(const ServerDiagnostics &diagnostics);

} // namespace korva::sql
