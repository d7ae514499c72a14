// Oracle's scalar built-in functions as the translator writes them: one table
// entry per function, saying how many arguments it takes, the type of its
// result and how a call becomes SQLite text and PostgreSQL text. The entries
// live in one file per family (null handling and DECODE, strings, numbers,
// dates); adding or fixing a function touches its entry only.
#pragma once

#include "platform/sql/ast.h"
#include "platform/sql/emitter.h"

#include <QString>

#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace korva::sql {

struct FunctionTranslation;

// A call being translated: its entry, its arguments, already translated, and
// the emitter of the statement.
struct FunctionCall {
    const FunctionTranslation &function;
    std::vector<Bound> arguments;
    const Emitter &emitter;
};

// Result type of a function whose result follows its arguments (NVL, DECODE, ...).
constexpr Type typeOfArguments = Type::Unknown;
constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

struct FunctionTranslation {
    const char *name;
    std::size_t minimum; // fewer arguments: ORA-00909 (ORA-00938 when tooFewIsNotEnough)
    std::size_t maximum; // more: ORA-00909
    Type result;         // typeOfArguments: the translation gives the type
    Bound (*translate)(const FunctionCall &call); // SQLite
    // PostgreSQL; nullptr where the server cannot give Oracle's result (ORA-03001).
    Bound (*postgres)(const FunctionCall &call) = nullptr;
    // Direct calls of one function: its SQLite and server names, and the type
    // each argument is converted to (directCall, serverCall).
    const char *sqliteName = nullptr;
    const char *postgresName = nullptr;
    std::array<Type, 4> parameters{};
    bool wholeNumbers = false; // the server function takes integers, which Oracle truncates to
    // The expressions to translate as arguments, when they are not the call's
    // own (NVL(NVL(a, b), c) takes a, b and c); it checks what it unfolds.
    std::vector<const ast::Expr *> (*unfold)(const ast::Expr &call) = nullptr;
    bool tooFewIsNotEnough = false;
};

// sqliteName(converted arguments).
Bound directCall(const FunctionCall &call);
// postgresName(converted arguments), numbers as numeric (or integer for
// wholeNumbers); a text result of '' is NULL.
Bound serverCall(const FunctionCall &call);
// An entry for directCall and serverCall (none when postgresName is nullptr):
// parameters.size() arguments, the first `required` of them required.
FunctionTranslation direct(const char *name, const char *sqliteName, const char *postgresName,
                           std::initializer_list<Type> parameters, std::size_t required, Type result);

// entry with postgres as its server form.
FunctionTranslation withServerForm(FunctionTranslation entry, Bound (*postgres)(const FunctionCall &call));

// A number argument as the server's numeric, and as a whole number (truncated).
QString serverNumeric(const QString &sql);
QString serverWholeNumber(const QString &sql);
// NULLIF(sql, ''): Oracle has no empty text.
QString serverText(const QString &sql);

// The entry of an unquoted function name; nullptr for names that are not scalar built-ins.
const FunctionTranslation *findFunction(const QString &name);
// Throws when count arguments do not fit the function.
void checkArgumentCount(const FunctionTranslation &function, std::size_t count);

// The families, one file each.
std::span<const FunctionTranslation> nullFunctions();
std::span<const FunctionTranslation> stringFunctions();
std::span<const FunctionTranslation> numberFunctions();
std::span<const FunctionTranslation> dateFunctions();

} // namespace korva::sql
