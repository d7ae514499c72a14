// The state Oracle keeps per database session: who is connected, the current
// company, NLS settings and enabled roles. Server routines read and change it.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

namespace korva::sql {

struct SessionState {
    QString user;                       // upper case, as USER returns it
    QString nlsDateFormat = QStringLiteral("DD-MON-RR");
    QString nlsNumericCharacters = QStringLiteral(".,"); // decimal, group
    QSet<QString> enabledRoles;         // upper case
    QHash<QString, QVariant> variables; // package state of the server routines, keyed by routine
    // What a routine reads once per statement (a company's parameters), keyed by
    // routine and arguments; emptied when the session starts a statement.
    QHash<QString, QVariant> statementCache;
    std::function<double()> clock;      // SYSDATE as a day count; local time when empty
};

} // namespace korva::sql
