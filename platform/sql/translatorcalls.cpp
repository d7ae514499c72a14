// Function calls: group functions and their placement rules, analytic
// functions (OVER), Oracle's scalar built-ins through their table entries
// (functiontranslation.h), and the server routines of the registry.
#include "platform/sql/error.h"
#include "platform/sql/functiontranslation.h"
#include "platform/sql/routines.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/translator_p.h"

#include "platform/invariant/invariant.h"

namespace korva::sql {

using namespace ast;

// The lookup is exact, so it relies on names arriving in upper case. call() sends a name found
// here to aggregate() only when no OVER follows it.
const QSet<QString> &Translator::groupFunctions()
{
    static const QSet<QString> names = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    return names;
}

// Only an unquoted name of one part can be a built-in: a quoted "SUM"(x) or S.SUM(x) goes straight
// to the routine registry. For plain names, built-ins win over a routine of the same name.
Bound Translator::call(const Expr &e, Scope &scope)
{
    if (e.name.size() == 1 && !e.name[0].quoted) {
        const QString &name = e.name[0].text;
        // Tested before the group functions, because SUM and its like are in both groups and
        // aggregate() would drop the window.
        if (e.over)
            return analytic(e, scope);
        if (groupFunctions().contains(name))
            return aggregate(e, scope);
        if (const FunctionTranslation *function = findFunction(name))
            return builtin(*function, e, scope);
        // SYSDATE without parentheses is a column node and is handled in column().
        if (name == QLatin1String("SYSDATE") && e.args.empty())
            unsupported(QStringLiteral("SYSDATE()"));
    }
    if (const Routine *routine = findRoutine(e.name))
        return routineCall(*routine, e, scope);
    invalidIdentifier(e.name);
}

Bound Translator::builtin(const FunctionTranslation &function, const Expr &e, Scope &scope)
{
    checkArgumentCount(function, e.args.size());
    FunctionCall call{function, {}, *m_emit};
    // An entry with unfold chooses which argument expressions are translated and in what order;
    // otherwise they go in as written.
    if (function.unfold) {
        for (const Expr *argument : function.unfold(e))
            call.arguments.push_back(expr(*argument, scope));
    } else {
        for (const auto &argument : e.args)
            call.arguments.push_back(expr(*argument, scope));
    }
    Bound result = m_emit->function(call);
    // typeOfArguments marks entries whose result type depends on the call; the type worked out by
    // the emitter then stands.
    if (function.result != typeOfArguments)
        result.type = function.result;
    return result;
}

// COUNT, SUM, AVG, MIN and MAX of a group: allowed in a select list, HAVING
// and ORDER BY only, and not inside one another.
Bound Translator::aggregate(const Expr &e, Scope &scope)
{
    const QString &name = e.name[0].text;
    // The flag is false in a new Scope, so UPDATE t SET a = MAX(b) ends here: dml() never sets it.
    if (!scope.aggregatesAllowed)
        throw SqlError(934, QStringLiteral("group function is not allowed here"));
    // SUM(MAX(x)) is an error in Oracle without GROUP BY but legal with one, so the second case is
    // reported as unsupported instead of as an Oracle error.
    if (scope.insideAggregate) {
        if (!scope.grouped)
            throw SqlError(978, QStringLiteral("nested group function without GROUP BY"));
        unsupported(QStringLiteral("nested group function"));
    }
    if (e.star && name != QLatin1String("COUNT"))
        throw SqlError(936, QStringLiteral("missing expression"));
    // COUNT(*) carries the star and no arguments; COUNT() and SUM(a, b) both fail here.
    if (e.args.size() != (e.star ? 0u : 1u))
        throw SqlError(909, QStringLiteral("invalid number of arguments"));
    if (e.star)
        return Bound{QStringLiteral("COUNT(*)"), Type::Number};

    // The argument is read row by row: no group function inside it.
    scope.insideAggregate = true;
    const Bound argument = expr(*e.args[0], scope);
    // Cleared at once, or the second SUM in SUM(a) + SUM(b) would count as nested.
    scope.insideAggregate = false;
    const QString distinct = e.distinct ? QStringLiteral("DISTINCT ") : QString();
    if (name == QLatin1String("COUNT"))
        return Bound{QStringLiteral("COUNT(%1%2)").arg(distinct, argument.sql), Type::Number};
    if (name == QLatin1String("SUM") || name == QLatin1String("AVG"))
        return Bound{QStringLiteral("%1(%2%3)").arg(name, distinct, m_emit->asNumber(argument)), Type::Number};
    KORVA_ASSERT(name == QLatin1String("MIN") || name == QLatin1String("MAX"));
    // DISTINCT is left out because duplicates cannot change a minimum or maximum.
    return Bound{QStringLiteral("%1(%2)").arg(name, argument.sql), argument.type};
}

Bound Translator::analytic(const Expr &e, Scope &scope)
{
    const QString &name = e.name[0].text;
    if (!scope.aggregatesAllowed)
        throw SqlError(30483, QStringLiteral("window functions are not allowed here"));
    static const QSet<QString> analytic = {"MIN", "MAX", "SUM", "COUNT", "AVG", "ROW_NUMBER", "RANK", "DENSE_RANK"};
    // A name nobody knows is an invalid identifier; a known function that has no window form here
    // is unsupported.
    if (!analytic.contains(name) && !findFunction(name) && !findRoutine(e.name))
        invalidIdentifier(e.name);
    if (!analytic.contains(name))
        unsupported(name + QStringLiteral(" OVER"));
    QString inner;
    Type type = Type::Number;
    if (e.star) {
        inner = QStringLiteral("*");
    } else if (!e.args.empty()) {
        const Bound a = expr(*e.args[0], scope);
        inner = (name == QLatin1String("SUM") || name == QLatin1String("AVG")) ? m_emit->asNumber(a) : a.sql;
        if (name == QLatin1String("MIN") || name == QLatin1String("MAX"))
            type = a.type;
    }
    QStringList window;
    if (!e.over->partitionBy.empty()) {
        QStringList parts;
        for (const auto &p : e.over->partitionBy)
            parts << expr(*p, scope).sql;
        window << QStringLiteral("PARTITION BY ") + parts.join(u", ");
    }
    // mid(1) drops the first character of the clause, since the join below puts the blank between
    // the window's parts.
    if (!e.over->orderBy.empty())
        window << orderBy(e.over->orderBy, &scope, {}).mid(1);
    return Bound{QStringLiteral("%1(%2%3) OVER (%4)").arg(name, e.distinct ? QStringLiteral("DISTINCT ") : QString(), inner, window.join(u' ')),
                 type};
}

// column() also comes here for a function named without parentheses. e.args is then empty, so the
// routine must accept zero arguments.
Bound Translator::routineCall(const Routine &routine, const Expr &e, Scope &scope)
{
    if (!routine.isFunction)
        throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(quotedName(routine.name)));
    if (int(e.args.size()) < routine.minArguments || int(e.args.size()) > routine.maxArguments)
        throw SqlError(6553, QStringLiteral("PLS-306: wrong number or types of arguments in call to '%1'")
                                 .arg(routine.name.section(u'.', -1)));
    // Inside a view its owner's rights apply, so the session's own right to execute is not asked
    // for.
    if (m_context.checkExecute && !m_definerRights)
        m_context.checkExecute(routine);
    const int id = m_context.routines.idOf(routine.name);
    KORVA_ASSERT(id >= 0); // found in the same registry
    std::vector<Bound> arguments;
    for (const auto &arg : e.args)
        arguments.push_back(expr(*arg, scope));
    return Bound{m_emit->routineCall(routine, id, arguments), routine.returnType};
}

// The name is tried as written, then within the current schema: with m_schema S, P.F is looked up
// as P.F and then as S.P.F.
const Routine *Translator::findRoutine(const QualifiedName &name) const
{
    const QString joinedName = joined(name);
    if (const Routine *r = m_context.routines.find(joinedName))
        return r;
    return m_context.routines.find(m_schema + u'.' + joinedName);
}

} // namespace korva::sql
