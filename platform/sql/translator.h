// Resolver and code generator: binds the names of a parsed statement against
// the catalog, types every expression as Oracle would, plans Oracle's (+)
// outer joins, and writes the statement that gives Oracle's result in the
// dialect of the database that runs it (emitter.h).
#pragma once

#include "platform/sql/ast.h"
#include "platform/sql/emitter.h"
#include "platform/sql/tablelookup.h"

#include <QString>

#include <functional>
#include <vector>

namespace korva::sql {

class RoutineRegistry;
struct Routine;
struct SessionState;

struct ResultColumn {
    QString name; // as Oracle reports it
    Type type = Type::Unknown;
};

struct Translation {
    QString sql;
    std::vector<ResultColumn> columns; // queries only
    // The N-th parameter of sql (SQLite: the N-th ?; PostgreSQL: $N) takes the bind binds[N-1].
    std::vector<QString> binds;
};

// The bind the connection fills with SessionState::clock (a date) where a
// PostgreSQL statement reads SYSDATE of a session with a fixed clock. No
// Oracle bind can have this name.
inline const QString sysdateBind = QStringLiteral("$SYSDATE");

struct TranslationContext {
    const TableLookup &catalog;
    const RoutineRegistry &routines;
    QString currentSchema;
    // Type of the value bound to a name; Type::Unknown for NULL or a missing bind.
    std::function<Type(const QString &bind)> bindType;
    // Throw ORA-00942 / ORA-01031 when the session may not use the object.
    std::function<void(const TableInfo &, const QString &privilege)> checkTableAccess;
    std::function<void(const Routine &)> checkExecute;
    // CREATE VIEW: the view being defined ("SCHEMA.NAME"), which its query must not read.
    QString definingView;
    Dialect dialect = Dialect::Sqlite;
    // PostgreSQL: the session's NLS settings and clock, which the statement's
    // text depends on there; none means Oracle's defaults and the server's clock.
    const SessionState *session = nullptr;
};

// text is the statement the tree came from: unaliased expressions are named after it.
Translation translateQuery(const ast::Select &select, const QString &text, const TranslationContext &context);
Translation translateDml(const ast::Statement &statement, const TranslationContext &context);
// "SELECT e1, e2, ..." without sources, for the arguments of a procedure call.
Translation translateExpressions(const std::vector<ast::ExprPtr> &expressions, const TranslationContext &context);

} // namespace korva::sql
