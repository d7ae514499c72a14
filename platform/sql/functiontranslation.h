// Oracle's scalar built-in functions as the translator writes them for
// SQLite: one table entry per function, saying how many arguments it takes,
// the type of its result and how a call becomes SQLite text. The entries live
// in one file per family (null handling and DECODE, strings, numbers, dates);
// adding or fixing a function touches its entry only.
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
    Bound (*translate)(const FunctionCall &call);
    // Direct calls of one SQLite function: its name, and the type each
    // argument is converted to (directCall).
    const char *sqliteName = nullptr;
    std::array<Type, 4> parameters{};
    // The expressions to translate as arguments, when they are not the call's
    // own (NVL(NVL(a, b), c) takes a, b and c); it checks what it unfolds.
    std::vector<const ast::Expr *> (*unfold)(const ast::Expr &call) = nullptr;
    bool tooFewIsNotEnough = false;
};

// sqliteName(converted arguments).
Bound directCall(const FunctionCall &call);
// An entry for directCall: parameters.size() arguments, the first `required` of them required.
FunctionTranslation direct(const char *name, const char *sqliteName, std::initializer_list<Type> parameters,
                           std::size_t required, Type result);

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
