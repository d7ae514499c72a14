// A grouped query ordered by its groups. SQLite sorts the rows to group them
// and sorts the groups again for ORDER BY; on a month of boxes each sort
// spills hundreds of MB to temporary files. When every ORDER BY term is made
// of the groups alone, SQLite groups by those terms first and by the other
// groups after them, and orders by that same list: the groups are the same
// and it skips its second sort. A server keeps its grouping and only orders
// by the other groups after the terms. Either way rows that tie on ORDER BY
// come in the order of the other groups, alike on a file and on a server,
// instead of in whatever order each database's sort left them.
#include "platform/sql/emitter.h"
#include "platform/sql/translator_p.h"

#include <algorithm>

namespace korva::sql {

using namespace ast;

namespace {

// The expression an ORDER BY item orders by: the select item it names by
// position or by name, or itself; none where a star hides the positions.
const Expr *orderedExpression(const OrderItem &item, const Select &select, const std::vector<QString> &names)
{
    const Expr &e = *item.expr;
    qsizetype named = -1;
    if (e.kind == ExprKind::Number)
        named = e.text.toInt() - 1;
    else if (e.kind == ExprKind::Column && e.name.size() == 1 && !e.outerJoin)
        named = std::find(names.begin(), names.end(), e.name[0].text) - names.begin();
    if (named < 0 || size_t(named) >= names.size())
        return e.kind == ExprKind::Number ? nullptr : &e;
    if (std::any_of(select.items.begin(), select.items.end(), [](const SelectItem &s) { return s.star; }))
        return nullptr;
    return select.items[size_t(named)].expr.get();
}

bool holdsSubquery(const Expr &e)
{
    return e.kind == ExprKind::Subquery
           || std::any_of(e.args.begin(), e.args.end(), [](const ExprPtr &arg) { return holdsSubquery(*arg); });
}

} // namespace

bool Translator::selectsSubquery(const Select &select)
{
    const auto itemHolds = [](const SelectItem &item) { return item.expr && holdsSubquery(*item.expr); };
    return std::any_of(select.items.begin(), select.items.end(), itemHolds)
           || std::any_of(select.setOperations.begin(), select.setOperations.end(),
                          [](const auto &operation) { return selectsSubquery(*operation.second); });
}

// True when e is built only of groups, constants and built-in functions of
// them; usesGroup tells whether it reads a group at all.
bool Translator::madeOfGroups(const Expr &e, Scope &scope, const QStringList &groups, bool &usesGroup)
{
    switch (e.kind) {
    case ExprKind::Null:
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Bind:
        return true;
    case ExprKind::Subquery:
    case ExprKind::Exists:
    case ExprKind::InSelect:
        return false;
    default:
        break;
    }
    if (e.over || (e.kind == ExprKind::Call && (groupFunctions().contains(e.name.back().text) || findRoutine(e.name))))
        return false;
    if (groups.contains(expr(e, scope).sql)) {
        usesGroup = true;
        return true;
    }
    if (e.kind == ExprKind::Column)
        return false; // another column, USER, SYSDATE or a routine
    for (const auto &arg : e.args)
        if (!madeOfGroups(*arg, scope, groups, usesGroup))
            return false;
    return true;
}

std::optional<Translator::GroupOrder> Translator::groupsInOrder(const Select &select, Scope &scope, const QStringList &groups,
                                                                const std::vector<QString> &names)
{
    if (groups.isEmpty() || select.orderBy.empty() || select.distinct)
        return std::nullopt;
    const bool groupedInOrder = m_emit->sortsGroupsOnceInOrder();
    GroupOrder result;
    QStringList orderedTerms;
    for (const OrderItem &item : select.orderBy) {
        const Expr *ordered = orderedExpression(item, select, names);
        bool usesGroup = false;
        if (!ordered || !madeOfGroups(*ordered, scope, groups, usesGroup) || !usesGroup)
            return std::nullopt;
        const QString term = expr(*ordered, scope).sql;
        const QString direction = item.descending ? QStringLiteral(" DESC") : QString();
        const bool nullsFirst = item.nullsFirst.value_or(item.descending);
        orderedTerms << term;
        if (!groupedInOrder) {
            result.orderBy << term + direction + (nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
            continue;
        }
        // A GROUP BY term takes no NULLS clause: where Oracle places NULLs
        // otherwise than the database's ascending order (first), a key of its
        // own places them.
        if (nullsFirst != !item.descending) {
            result.groups << QStringLiteral("(%1) IS NULL").arg(term);
            result.orderBy << QStringLiteral("(%1) IS NULL%2").arg(term, direction);
        }
        result.groups << term;
        result.orderBy << term + direction;
    }
    if (!groupedInOrder)
        result.groups = groups;
    // The ties' order is the engine's own, not Oracle's: NULLs first on every database.
    for (const QString &group : groups) {
        if (orderedTerms.contains(group))
            continue;
        if (groupedInOrder)
            result.groups << group;
        result.orderBy << group + QStringLiteral(" NULLS FIRST");
    }
    return result;
}

// Only a derived table that selects a scalar subquery is kept apart: kept
// apart, a table takes none of the outer query's conditions, and a view read
// for a month would be read whole.
void Translator::keepDerivedTablesApart(Scope &scope) const
{
    for (Source &source : scope.sources)
        if (source.positional && source.selectsSubquery && source.fromSql.startsWith(u'(') && source.fromSql.endsWith(u')'))
            source.fromSql = m_emit->keptApart(source.fromSql);
}

} // namespace korva::sql
