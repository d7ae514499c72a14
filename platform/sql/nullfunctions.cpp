// Null handling and DECODE: NVL, COALESCE, NVL2 and DECODE. Oracle's NULL
// rules meet SQLite's here: DECODE matches NULL to NULL, and every branch is
// converted to the type of the first one that has a type.
#include "platform/sql/functiontranslation.h"

#include "platform/sql/sqltext.h"

namespace korva::sql {

using namespace ast;

namespace {

Type firstKnownType(const std::vector<Bound> &bounds, std::size_t first = 0, std::size_t step = 1)
{
    for (std::size_t i = first; i < bounds.size(); i += step)
        if (bounds[i].type != Type::Unknown)
            return bounds[i].type;
    return Type::Unknown;
}

bool isFallback(const Expr &e)
{
    return e.kind == ExprKind::Call && !e.over && e.name.size() == 1 && !e.name[0].quoted
        && (e.name[0].text == QLatin1String("NVL") || e.name[0].text == QLatin1String("COALESCE"));
}

// NVL(NVL(a, b), c) is COALESCE(a, b, c): a chain of fallbacks becomes one
// call, which costs SQLite no nesting.
std::vector<const Expr *> fallbackChain(const Expr &call)
{
    std::vector<const Expr *> levels; // outermost first
    for (const Expr *level = &call;; level = level->args[0].get()) {
        checkArgumentCount(*findFunction(level->name[0].text), level->args.size());
        levels.push_back(level);
        if (!isFallback(*level->args[0]))
            break;
    }
    std::vector<const Expr *> arguments{levels.back()->args[0].get()};
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        for (std::size_t i = 1; i < (*level)->args.size(); ++i)
            arguments.push_back((*level)->args[i].get());
    return arguments;
}

// A NULL argument is skipped anyway; left out, it cannot give a group of
// arguments the server sees as all NULL, and so of another type.
Bound coalesce(const FunctionCall &call)
{
    const Type type = firstKnownType(call.arguments);
    QStringList parts;
    for (const Bound &b : call.arguments)
        if (!isNullLiteral(b))
            parts << call.emitter.convert(b, type);
    if (parts.isEmpty())
        parts << call.emitter.convert(call.arguments.back(), type);
    if (parts.size() == 1)
        return Bound{parts[0], type};
    return Bound{variadicCall(QStringLiteral("COALESCE"), parts), type};
}

Bound nvl2(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const Type type = a[1].type != Type::Unknown ? a[1].type : a[2].type;
    const Emitter &emitter = call.emitter;
    return Bound{QStringLiteral("CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END").arg(a[0].sql, emitter.convert(a[1], type), emitter.convert(a[2], type)),
                 type};
}

// DECODE(subject, search, result, ..., default): searches take the type of
// the first search (or the subject's), results that of the first typed result.
Bound decode(const FunctionCall &call)
{
    const auto &a = call.arguments;
    const Bound &subject = a[0];
    const Type searchType = a[1].type != Type::Unknown ? a[1].type : subject.type;
    const bool hasDefault = a.size() % 2 == 0;
    Type resultType = firstKnownType(a, 2, 2);
    if (resultType == Type::Unknown && hasDefault)
        resultType = a.back().type;
    // DECODE matches NULL to NULL.
    const Emitter &emitter = call.emitter;
    QString sql = QStringLiteral("CASE");
    const QString subjectSql = emitter.convert(subject, searchType);
    for (std::size_t i = 1; i + 1 < a.size(); i += 2)
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(emitter.isNotDistinct(subjectSql, emitter.convert(a[i], searchType)), emitter.convert(a[i + 1], resultType));
    if (hasDefault)
        sql += QStringLiteral(" ELSE ") + emitter.convert(a.back(), resultType);
    sql += QStringLiteral(" END");
    return Bound{sql, resultType};
}

const FunctionTranslation table[] = {
    // The same text on both, through the emitter's conversions and NULL matching.
    {.name = "NVL", .minimum = 2, .maximum = 2, .result = typeOfArguments, .translate = coalesce, .postgres = coalesce, .unfold = fallbackChain},
    {.name = "COALESCE", .minimum = 1, .maximum = 1000, .result = typeOfArguments, .translate = coalesce, .postgres = coalesce,
     .unfold = fallbackChain},
    {.name = "NVL2", .minimum = 3, .maximum = 3, .result = typeOfArguments, .translate = nvl2, .postgres = nvl2},
    {.name = "DECODE", .minimum = 3, .maximum = unlimited, .result = typeOfArguments, .translate = decode, .postgres = decode,
     .tooFewIsNotEnough = true},
};

} // namespace

std::span<const FunctionTranslation> nullFunctions()
{
    return table;
}

} // namespace korva::sql
