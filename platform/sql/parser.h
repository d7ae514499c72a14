// Recursive-descent parser for the Oracle subset the module speaks: queries,
// DML, the DDL the database scripts use, SET ROLE, ALTER SESSION and anonymous
// blocks of calls and DML.
#pragma once

#include "platform/sql/ast.h"

#include <QString>

#include <memory>

namespace korva::sql {

// How deep parentheses, subqueries, function calls, NOT and signs may nest:
// deeper than statements people write, shallow enough for any thread's stack.
inline constexpr int maximumNesting = 200;
// ORA-03095: expression level is too deep.
[[noreturn]] void throwTooDeep();

// Parses one statement; a trailing ';' is allowed (and required inside blocks).
// Throws SqlError with Oracle's parse errors (ORA-00900, 00905, 00907, 00933, 00936, ...).
std::unique_ptr<ast::Statement> parseStatement(const QString &text);

// Parses a query alone, as the text of a view.
std::unique_ptr<ast::Select> parseQuery(const QString &text);

} // namespace korva::sql
