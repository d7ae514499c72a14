// String functions: each is one call of an ora_* SQLite function (see
// oraclefunctions.h) that keeps Oracle's rules, such as '' being NULL and
// SUBSTR counting from the end for a negative start; on the server, one call
// of its own function or orafce's that keeps them.
#include "platform/sql/functiontranslation.h"

#include <QStringList>

namespace korva::sql {

namespace {

constexpr Type text = Type::Text;
constexpr Type number = Type::Number;

FunctionTranslation wholeNumbers(FunctionTranslation function)
{
    function.wholeNumbers = true;
    return function;
}

// A NULL search text leaves the text as it is, a NULL replacement removes what is found.
Bound serverReplace(const FunctionCall &call)
{
    QStringList parts;
    for (const Bound &b : call.arguments)
        parts << call.emitter.asText(b);
    const QString replacement = parts.size() > 2 ? parts[2] : QStringLiteral("NULL");
    return Bound{serverText(QStringLiteral("replace(%1, COALESCE(%2, ''), COALESCE(%3, ''))").arg(parts[0], parts[1], replacement)),
                 text};
}

const FunctionTranslation table[] = {
    //     name       SQLite function  server function  argument types (the last ones optional)  required  result
    direct("UPPER",   "ora_upper",   "upper",         {text},                       1, text),
    direct("LOWER",   "ora_lower",   "lower",         {text},                       1, text),
    direct("INITCAP", "ora_initcap", "initcap",       {text},                       1, text),
    direct("SUBSTR",  "ora_substr",  "oracle.substr", {text, number, number},       2, text),
    direct("LTRIM",   "ora_ltrim",   "ltrim",         {text, text},                 1, text),
    direct("RTRIM",   "ora_rtrim",   "rtrim",         {text, text},                 1, text),
    withServerForm(direct("REPLACE", "ora_replace", nullptr, {text, text, text}, 2, text), serverReplace),
    wholeNumbers(direct("LPAD",  "ora_lpad",  "lpad",         {text, number, text},         2, text)),
    wholeNumbers(direct("RPAD",  "ora_rpad",  "rpad",         {text, number, text},         2, text)),
    wholeNumbers(direct("CHR",   "ora_chr",   "chr",          {number},                     1, text)),
    direct("LENGTH",  "ora_length",  "length",        {text},                       1, number),
    wholeNumbers(direct("INSTR", "ora_instr", "oracle.instr", {text, text, number, number}, 2, number)),
    direct("ASCII",   "ora_ascii",   "ascii",         {text},                       1, number),
};

} // namespace

std::span<const FunctionTranslation> stringFunctions()
{
    return table;
}

} // namespace korva::sql
