// String functions: each is one call of an ora_* SQLite function (see
// oraclefunctions.h) that keeps Oracle's rules, such as '' being NULL and
// SUBSTR counting from the end for a negative start.
#include "platform/sql/functiontranslation.h"

namespace korva::sql {

namespace {

constexpr Type text = Type::Text;
constexpr Type number = Type::Number;

const FunctionTranslation table[] = {
    //     name       SQLite function  argument types (the last ones optional)  required  result
    direct("UPPER",   "ora_upper",   {text},                                1, text),
    direct("LOWER",   "ora_lower",   {text},                                1, text),
    direct("INITCAP", "ora_initcap", {text},                                1, text),
    direct("SUBSTR",  "ora_substr",  {text, number, number},                2, text),
    direct("LTRIM",   "ora_ltrim",   {text, text},                          1, text),
    direct("RTRIM",   "ora_rtrim",   {text, text},                          1, text),
    direct("REPLACE", "ora_replace", {text, text, text},                    2, text),
    direct("LPAD",    "ora_lpad",    {text, number, text},                  2, text),
    direct("RPAD",    "ora_rpad",    {text, number, text},                  2, text),
    direct("CHR",     "ora_chr",     {number},                              1, text),
    direct("LENGTH",  "ora_length",  {text},                                1, number),
    direct("INSTR",   "ora_instr",   {text, text, number, number},          2, number),
    direct("ASCII",   "ora_ascii",   {text},                                1, number),
};

} // namespace

std::span<const FunctionTranslation> stringFunctions()
{
    return table;
}

} // namespace korva::sql
