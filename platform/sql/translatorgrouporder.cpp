// A grouped query ordered by its groups, sorted once. SQLite sorts the rows to
// group them and sorts the groups again for ORDER BY; on a month of boxes each
// sort spills hundreds of MB to temporary files. When every ORDER BY term is
// made of the groups alone, the block groups by those terms first and by the
// other groups after them, and orders by that same list: the groups are the
// same, SQLite skips its second sort, and rows that tie on ORDER BY come in
// the order of the other groups instead of in whatever order the sort left.
#include "platform/sql/emitter.h"
#include "platform/sql/translator_p.h"

namespace korva::sql {

using namespace ast;

namespace {

bool namesSelectItem(const OrderItem &item, const std::vector<QString> &names)
{
    const Expr &e = *item.expr;
    if (e.kind == ExprKind::Number)
        return true;
    return e.kind == ExprKind::Column && e.name.size() == 1 && std::find(names.begin(), names.end(), e.name[0].text) != names.end();
}

} // namespace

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
    if (m_emit->dialect() != Dialect::Sqlite || groups.isEmpty() || select.orderBy.empty() || select.distinct)
        return std::nullopt;
    GroupOrder result;
    QStringList ordered;
    for (const OrderItem &item : select.orderBy) {
        bool usesGroup = false;
        if (namesSelectItem(item, names) || !madeOfGroups(*item.expr, scope, groups, usesGroup) || !usesGroup)
            return std::nullopt;
        const QString term = expr(*item.expr, scope).sql;
        const QString direction = item.descending ? QStringLiteral(" DESC") : QString();
        // SQLite puts NULLs first when ascending, Oracle last; a key of its own
        // places them as Oracle does where the two differ.
        if (item.nullsFirst.value_or(item.descending) != !item.descending) {
            result.groups << QStringLiteral("(%1) IS NULL").arg(term);
            result.orderBy << QStringLiteral("(%1) IS NULL%2").arg(term, direction);
        }
        result.groups << term;
        result.orderBy << term + direction;
        ordered << term;
    }
    for (const QString &group : groups) {
        if (!ordered.contains(group)) {
            result.groups << group;
            result.orderBy << group;
        }
    }
    return result;
}

// Flattened into the block, a derived table's expressions would stand in its
// GROUP BY and ORDER BY, where SQLite cannot tell two scalar subqueries alike
// and sorts again; an OFFSET keeps the table apart, read as its rows come.
void Translator::keepDerivedTablesApart(Scope &scope)
{
    for (Source &source : scope.sources)
        if (source.positional && source.fromSql.startsWith(u'(') && source.fromSql.endsWith(u')'))
            source.fromSql.insert(source.fromSql.size() - 1, QStringLiteral(" LIMIT -1 OFFSET 0"));
}

} // namespace korva::sql
