/*
 * Turns the diagnostics of a failed server call into an SqlError with an Oracle code and message.
 * Errors raised by server routines are taken from their message text; the others are looked up by
 * SQLSTATE in an ordered table, whose first matching row supplies the code, the message and the
 * name to put into it. A state that no row covers becomes error 600 with the state and the
 * server's words, so every failure yields some SqlError.
 */
#include "platform/sql/servererror.h"

#include "platform/sql/servername.h"

#include <QRegularExpression>

#include <array>

namespace korva::sql {

namespace {

// What fills the "%1" of Oracle's message.
enum class Subject {
    None,
    Constraint, // SCHEMA.NAME
    Column,     // "SCHEMA"."TABLE"."COLUMN"
    Identifier, // the first quoted name of the server's message
};

// One row of the translation table. A row whose subject is not None needs a "%1" in its text, and
// a row with Subject::None must have none, since nothing would fill it.
struct ErrorCase {
    const char *sqlState; // two characters name a whole class
    int code;
    const char *text;
    Subject subject;
    bool withServerText; // the server's message and detail follow in parentheses
    // An extra condition for states that stand for more than one Oracle error; null means the
    // state alone decides.
    bool (*applies)(const ServerDiagnostics &) = nullptr;
};

// Counts pairs of quotation marks, so a message with "dept", "emp_fk" and "emp" has six marks and
// gives 3.
int quotedNames(const QString &text)
{
    return int(text.count(u'"') / 2);
}

// A foreign key's parent going away names three objects (parent, constraint,
// child); a child without its parent names two. Quoted names survive the
// server's translations of its messages.
bool parentRowGoes(const ServerDiagnostics &d)
{
    return quotedNames(d.message) >= 3;
}

// The engine names the check that keeps a NUMBER below Oracle's largest number "num$...".
bool beyondAnyNumber(const ServerDiagnostics &d)
{
    return d.constraint.startsWith(QLatin1String("num$"));
}

// Order matters, as the search stops at the first match. A row with a condition must stand before
// the plain row of the same state: 2292 before 2291 for 23503, and 1426 before 2290 for 23514.
// Likewise "08P01" must precede the class row "08", which would otherwise take it and report 3113
// instead of 1008.
const std::array errorCases{
    ErrorCase{"23505", 1, "unique constraint (%1) violated", Subject::Constraint, true},
    ErrorCase{"23503", 2292, "integrity constraint (%1) violated - child record found", Subject::Constraint, true,
              parentRowGoes},
    ErrorCase{"23503", 2291, "integrity constraint (%1) violated - parent key not found", Subject::Constraint, true},
    ErrorCase{"23514", 1426, "numeric overflow", Subject::None, false, beyondAnyNumber},
    ErrorCase{"23514", 2290, "check constraint (%1) violated", Subject::Constraint, false},
    ErrorCase{"23502", 1400, "cannot insert NULL into (%1)", Subject::Column, false},
    ErrorCase{"22001", 12899, "value too large for column", Subject::None, true},
    ErrorCase{"22003", 1438, "value larger than specified precision allowed for this column", Subject::None, true},
    ErrorCase{"21000", 1427, "single-row subquery returns more than one row", Subject::None, false},
    ErrorCase{"22012", 1476, "divisor is equal to zero", Subject::None, false},
    ErrorCase{"22008", 1847, "day of month must be between 1 and last day of month", Subject::None, true},
    ErrorCase{"22007", 1858, "a non-numeric character was found where a numeric was expected", Subject::None, true},
    ErrorCase{"22P02", 1722, "invalid number", Subject::None, true},
    ErrorCase{"42501", 1031, "insufficient privileges", Subject::None, true},
    ErrorCase{"42P01", 942, "table or view does not exist", Subject::None, true},
    ErrorCase{"42P07", 955, "name is already used by an existing object", Subject::None, true},
    ErrorCase{"42710", 955, "name is already used by an existing object", Subject::None, true},
    ErrorCase{"42701", 957, "duplicate column name", Subject::None, true},
    ErrorCase{"42702", 918, "column ambiguously defined", Subject::None, true},
    ErrorCase{"42803", 979, "not a GROUP BY expression", Subject::None, true},
    ErrorCase{"42622", 972, "identifier is too long", Subject::None, true},
    ErrorCase{"54000", 1489, "result of string concatenation is too long", Subject::None, true},
    ErrorCase{"2201E", 1428, "argument is out of range", Subject::None, true},
    ErrorCase{"2201F", 1428, "argument is out of range", Subject::None, true},
    ErrorCase{"2BP01", 2449, "unique/primary keys in table referenced by foreign keys", Subject::None, true},
    ErrorCase{"42703", 904, "%1: invalid identifier", Subject::Identifier, false},
    ErrorCase{"42883", 904, "invalid identifier", Subject::None, true},
    ErrorCase{"42804", 932, "inconsistent datatypes", Subject::None, true},
    ErrorCase{"42601", 900, "invalid SQL statement", Subject::None, true},
    ErrorCase{"28P01", 1017, "invalid username/password; logon denied", Subject::None, false},
    ErrorCase{"28000", 1017, "invalid username/password; logon denied", Subject::None, false},
    ErrorCase{"40001", 8177, "can't serialize access for this transaction", Subject::None, false},
    ErrorCase{"40P01", 60, "deadlock detected while waiting for resource", Subject::None, false},
    ErrorCase{"55P03", 54, "resource busy and acquire with NOWAIT specified or timeout expired", Subject::None, false},
    ErrorCase{"57014", 1013, "user requested cancel of current operation", Subject::None, false},
    ErrorCase{"57P01", 1089, "immediate shutdown or close in progress - no operations are permitted", Subject::None,
              false},
    ErrorCase{"08P01", 1008, "not all variables bound", Subject::None, true},
    ErrorCase{"08", 3113, "end-of-file on communication channel", Subject::None, true},
};

// The length of the row's state picks the comparison: "08" matches by prefix, so 08006 and 08001
// both fit, while a five-character state must be equal. The condition is asked only once the state
// fits.
bool matches(const ErrorCase &errorCase, const ServerDiagnostics &d)
{
    const QByteArrayView state(errorCase.sqlState);
    const bool sameState = state.size() == 2 ? d.sqlState.startsWith(state) : d.sqlState == state;
    return sameState && (!errorCase.applies || errorCase.applies(d));
}

// Builds the name from the diagnostic fields, in Oracle's spelling through oracleName. An empty
// result tells serverError that the server's own words are needed.
QString subjectOf(Subject subject, const ServerDiagnostics &d)
{
    switch (subject) {
    case Subject::None:
        return {};
    case Subject::Constraint:
        // Without a schema the constraint stands alone, with no leading dot.
        return d.schema.isEmpty() ? oracleName(d.constraint) : oracleName(d.schema) + u'.' + oracleName(d.constraint);
    case Subject::Column: {
        QStringList parts;
        // Empty parts are skipped, so a missing schema leaves "TABLE"."COLUMN"; with all three
        // missing the result is empty.
        for (const QString &part : {d.schema, d.table, d.column})
            if (!part.isEmpty())
                parts << u'"' + oracleName(part) + u'"';
        return parts.join(u'.');
    }
    case Subject::Identifier: {
        static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
        // The captured text keeps its quotation marks and the server's spelling. A message with no
        // quoted name gives an empty string.
        return quoted.match(d.message).captured();
    }
    }
    return {};
}

QString serverText(const ServerDiagnostics &d)
{
    return d.detail.isEmpty() ? d.message : d.message + u' ' + d.detail;
}

// A server routine raises Oracle's errors as "ORA-nnnnn: text"; any other
// text it raises is an application error.
SqlError raisedError(const ServerDiagnostics &d)
{
    // The prefix must open the message and have exactly five digits, a colon and a blank:
    // "ORA-20001: no stock" keeps its own code, while "ORA-942: x" is raised as 20000 with the
    // whole message as its text.
    static const QRegularExpression oraPrefix(QStringLiteral("^ORA-(\\d{5}): "));
    if (oraPrefix.match(d.message).hasMatch())
        return SqlError::fromText(d.message);
    return SqlError(20000, d.message);
}

} // namespace

SqlError serverError(const ServerDiagnostics &d)
{
    // P0001 is the state PostgreSQL gives to a plain RAISE EXCEPTION. It says nothing of the
    // cause, so it is settled by the message before the table is searched.
    if (d.sqlState == "P0001")
        return raisedError(d);
    for (const ErrorCase &errorCase : errorCases) {
        if (!matches(errorCase, d))
            continue;
        QString text = QString::fromLatin1(errorCase.text);
        const QString subject = subjectOf(errorCase.subject, d);
        // Filled in even when the subject is empty, so that no "%1" is left in the message; the
        // server's text added below then makes up for the missing name.
        if (errorCase.subject != Subject::None)
            text = text.arg(subject);
        // Without the name Oracle's message would give, the server's words say which.
        if (errorCase.withServerText || (errorCase.subject != Subject::None && subject.isEmpty()))
            text += QStringLiteral(" (%1)").arg(serverText(d));
        return SqlError(errorCase.code, text);
    }
    // An empty state is shown as "client", so the first argument of the 600 message is never
    // blank.
    const QString state = d.sqlState.isEmpty() ? QStringLiteral("client") : QString::fromLatin1(d.sqlState);
    return SqlError(600, QStringLiteral("internal error code, arguments: [%1], [%2]").arg(state, serverText(d)));
}

} // namespace korva::sql
