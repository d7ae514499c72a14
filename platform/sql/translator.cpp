// Query blocks: every FROM item gets a generated alias (s1, s2, ...) and
// every select item a positional name (c1, c2, ...), so Oracle's case rules
// for names never meet SQLite's: names are matched here, and SQLite only sees
// the generated ones. A view is its query, bound with its owner's names and
// rights, unless the database runs views itself (a server). The (+) conjuncts of a block become LEFT JOIN ... ON clauses,
// ordered so that each ON only refers to sources already joined.
#include "platform/sql/translator.h"

#include "platform/sql/error.h"
#include "platform/sql/outerjoin.h"
#include "platform/sql/parser.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/translator_p.h"

#include "platform/invariant/invariant.h"

#include <algorithm>

namespace korva::sql {

using namespace ast;

namespace {

// Column heading Oracle gives an unaliased expression: its text, upper case
// outside quotes, without blanks.
QString headingOf(const QString &source)
{
    QString result;
    // Holds the quote that is open, null outside quotes. A doubled quote closes and reopens at
    // once, so it needs no case of its own. For example, max( sal ) || 'a b' gives MAX(SAL)||'a
    // b'.
    QChar quote;
    for (QChar c : source) {
        if (!quote.isNull()) {
            result += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            result += c;
        } else if (!c.isSpace()) {
            result += c.toUpper();
        }
    }
    return result;
}

// Collects the conjuncts from left to right, so a AND (b AND c) gives a, b, c while an OR stays
// whole. The pointers lead into the parsed tree, which must outlive the list.
void flattenAnd(const Expr &e, std::vector<const Expr *> &out)
{
    if (e.kind == ExprKind::And) {
        for (const auto &arg : e.args)
            flattenAnd(*arg, out);
        return;
    }
    out.push_back(&e);
}

// True for a plain group function call: MAX(a) or COUNT(*), but not MAX(a) OVER (...), a quoted or
// qualified name, or a call of two arguments.
bool isAggregate(const Expr &e)
{
    return e.kind == ExprKind::Call && !e.over && e.name.size() == 1 && !e.name[0].quoted
        && Translator::groupFunctions().contains(e.name[0].text) && (e.star || e.args.size() == 1);
}

bool containsAggregate(const Expr &e)
{
    if (isAggregate(e))
        return true;
    // A window call is no aggregate itself, but its arguments are searched: SUM(SUM(x)) OVER ()
    // counts because of the inner SUM.
    for (const auto &arg : e.args)
        if (containsAggregate(*arg))
            return true;
    return false;
}

} // namespace

Translator::Translator(const TranslationContext &context, const QString &text)
    : m_context(context), m_emit(Emitter::create(context)), m_text(text), m_schema(context.currentSchema)
{
    // With the view being defined already on the list, a query that reads that same view ends in
    // viewQuery's ORA-01731 instead of expanding without end.
    if (!context.definingView.isEmpty()) {
        m_views << context.definingView;
        m_depth = 1; // as deep as the view will be when a query reads it
    }
}

Translator::Nesting::Nesting(Translator &translator) : m_translator(translator)
{
    // The count is taken back by hand before the throw, because no destructor runs for an object
    // whose constructor throws.
    if (++m_translator.m_depth > maximumNesting) {
        --m_translator.m_depth;
        throwTooDeep();
    }
}

void Translator::unsupported(const QString &construct)
{
    throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: %1]").arg(construct));
}

void Translator::invalidIdentifier(const QualifiedName &name)
{
    QStringList parts;
    for (const auto &part : name)
        parts << quotedName(part.text);
    throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(parts.join(u'.')));
}

// Gives the placeholder for a named bind: :a, :b, :a become ?1, ?2, ?1 with two entries in
// m_binds. The same name giving the same text also matters to checkGrouped, which compares
// expressions by their SQL.
QString Translator::bind(const QString &name)
{
    // A repeated name takes one value: one number until numbered() gives each occurrence its own.
    auto it = m_bindNumbers.constFind(name);
    if (it == m_bindNumbers.constEnd()) {
        m_binds.push_back(name);
        it = m_bindNumbers.insert(name, int(m_binds.size()));
    }
    return QStringLiteral("?%1").arg(*it);
}

Translator::Query Translator::select(const Select &select, const Scope *parent)
{
    // Inline views and view queries come back through this method, so the depth is counted here,
    // before either kind of query is translated.
    Nesting nesting(*this);
    if (!select.setOperations.empty())
        return compound(select, parent);
    return block(select, parent);
}

Translator::Source Translator::tableSource(const QualifiedName &name, const std::optional<Name> &alias)
{
    if (name.size() > 2)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    const QString schema = name.size() == 2 ? name[0].text : m_schema;
    const QString table = name.back().text;
    // An unqualified name is looked up in the current schema first and in SYS only when that
    // fails, so a user's own table hides a public one. A name with a schema gets no second lookup.
    std::optional<TableInfo> info = m_context.catalog.find(schema, table);
    if (!info && name.size() == 1)
        info = m_context.catalog.find(QStringLiteral("SYS"), table); // public objects such as DUAL
    if (!info)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    // While a view's query is being bound, m_definerRights is set and its tables are not checked
    // against the caller. The view itself was checked here before viewQuery set the flag.
    if (!m_definerRights && m_context.checkTableAccess)
        m_context.checkTableAccess(*info, QStringLiteral("SELECT"));

    Source source;
    source.alias = alias ? alias->text : info->name;
    source.hasAlias = alias.has_value();
    source.schema = info->schema;
    source.emitted = nextAlias();
    // A table, or a view the database runs itself, is read by its real column names and needs no
    // expansion.
    if (!info->isView || !m_emit->expandsViews()) {
        source.fromSql = m_emit->tableName(*info);
        source.columns = info->columns;
        source.isTable = !info->isView;
        return source;
    }
    const Query bound = viewQuery(*info);
    source.fromSql = u'(' + bound.sql + u')';
    // The expanded query calls its columns c1, c2, ..., so references to this source must go by
    // position. The names kept in columns serve only to match what the statement says.
    source.positional = true;
    source.selectsSubquery = bound.selectsSubquery;
    for (const auto &c : bound.columns)
        source.columns.push_back(ColumnInfo{c.name, c.type, {}});
    return source;
}

// A view is its query, bound with its owner's names and rights.
Translator::Query Translator::viewQuery(const TableInfo &view)
{
    // m_views holds the views being expanded at this moment, not every view seen: a view read
    // twice side by side is fine, one that reaches itself is not.
    if (m_views.contains(view.qualifiedName()))
        throw SqlError(1731, QStringLiteral("circular view definition encountered"));
    const auto query = parseQuery(view.viewText);
    const QString savedSchema = m_schema;
    const QString savedText = m_text;
    const bool savedRights = m_definerRights;
    // Names resolve in the owner's schema, and m_text must be the view's own text because
    // selectList cuts column headings out of it by offset. The null parent below keeps the view
    // from seeing columns of the query that reads it.
    m_schema = view.schema;
    m_text = view.viewText;
    m_definerRights = true;
    m_views << view.qualifiedName();
    Query bound = select(*query, nullptr);
    bound.selectsSubquery = selectsSubquery(*query);
    m_views.removeLast();
    m_schema = savedSchema;
    m_text = savedText;
    m_definerRights = savedRights;
    if (!view.viewColumnNames.isEmpty()) {
        // The names given in CREATE VIEW replace the query's own by position, so the counts must
        // agree. The SQL stays as it is, since it refers to columns by number.
        if (view.viewColumnNames.size() != qsizetype(bound.columns.size()))
            throw SqlError(1730, QStringLiteral("invalid number of column names specified"));
        for (size_t i = 0; i < bound.columns.size(); ++i)
            bound.columns[i].name = view.viewColumnNames[qsizetype(i)];
    }
    return bound;
}

void Translator::addSource(Scope &scope, const FromItem &item)
{
    if (item.subquery) {
        Source source;
        // Inline views see the enclosing query's scopes, not their siblings.
        Query bound = select(*item.subquery, scope.parent);
        source.alias = item.alias ? item.alias->text : QString();
        source.hasAlias = item.alias.has_value();
        source.emitted = nextAlias();
        source.fromSql = u'(' + bound.sql + u')';
        source.positional = true;
        source.selectsSubquery = selectsSubquery(*item.subquery);
        for (const auto &c : bound.columns)
            source.columns.push_back(ColumnInfo{c.name, c.type, {}});
        scope.sources.push_back(std::move(source));
        return;
    }
    scope.sources.push_back(tableSource(item.table, item.alias));
}

// Translates one SELECT without its set operations. The clauses are translated in the order their
// results depend on each other, which is not the order they are written in. withOrderBy is false
// for the first block of a set operation, whose ORDER BY belongs to the whole.
Translator::Query Translator::block(const Select &select, const Scope *parent, bool withOrderBy)
{
    Scope scope;
    scope.parent = parent;
    scope.grouped = !select.groupBy.empty();
    for (const auto &item : select.from)
        addSource(scope, item);

    // WHERE first: its (+) conjuncts decide how the sources are joined.
    OuterJoinPlanner planner(int(scope.sources.size()));
    QStringList whereParts = where(select, scope, planner);

    scope.aggregatesAllowed = true;
    QStringList items;
    const std::vector<ResultColumn> columns = selectList(select, scope, items);
    QString sql = QStringLiteral("SELECT ");
    if (select.distinct)
        sql += QStringLiteral("DISTINCT ");
    sql += items.join(QStringLiteral(", "));
    QStringList groups;
    // Aggregates are switched off while GROUP BY is bound and on again for HAVING and ORDER BY,
    // which are translated further down.
    scope.aggregatesAllowed = false;
    for (const auto &g : select.groupBy)
        groups << expr(*g, scope).sql;
    scope.aggregatesAllowed = true;
    // The group texts must exist by now, as the check compares other expressions with them.
    checkGrouping(select, scope, groups);
    std::vector<QString> names;
    for (const auto &c : columns)
        names.push_back(c.name);
    // When this yields a value, its texts replace both the GROUP BY and the ORDER BY written
    // below; otherwise the two clauses are written separately.
    const std::optional<GroupOrder> inOrder = withOrderBy ? groupsInOrder(select, scope, groups, names) : std::nullopt;
    if (inOrder)
        keepDerivedTablesApart(scope);
    // Must come after where(), which fills the planner, and before WHERE is written, because
    // from() can add conditions to whereParts.
    const QString fromSql = from(scope, planner, whereParts);
    if (!fromSql.isEmpty())
        sql += QStringLiteral(" FROM ") + fromSql;
    if (!whereParts.isEmpty())
        sql += QStringLiteral(" WHERE ") + balancedJoin(whereParts, QStringLiteral(" AND "));
    if (!groups.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + (inOrder ? inOrder->groups : groups).join(QStringLiteral(", "));
    if (select.having)
        sql += QStringLiteral(" HAVING ") + expr(*select.having, scope).sql;
    if (inOrder)
        sql += QStringLiteral(" ORDER BY ") + inOrder->orderBy.join(QStringLiteral(", "));
    else if (withOrderBy && !select.orderBy.empty())
        sql += orderBy(select.orderBy, &scope, names);
    return Query{sql, columns};
}

// The conjuncts that stay in WHERE; those marking a source with (+) go to the planner.
QStringList Translator::where(const Select &select, Scope &scope, OuterJoinPlanner &planner)
{
    QStringList whereParts;
    if (!select.where)
        return whereParts;
    std::vector<const Expr *> conjuncts;
    flattenAnd(*select.where, conjuncts);
    for (const Expr *conjunct : conjuncts) {
        // A fresh tracker for each conjunct lets expr() record which sources that conjunct names
        // and which it marks with (+). It lives only for this pass of the loop, so the scope's
        // pointer to it is cleared right after.
        ConjunctTracker tracker;
        scope.tracker = &tracker;
        scope.outerMarkerAllowed = true;
        const Bound b = expr(*conjunct, scope);
        scope.tracker = nullptr;
        scope.outerMarkerAllowed = false;
        // An unmarked conjunct filters the joined rows, so it also drops rows a LEFT JOIN filled
        // with NULLs when it compares one of those columns.
        if (tracker.marked.isEmpty()) {
            whereParts << b.sql;
            continue;
        }
        if (tracker.marked.size() > 1)
            throw SqlError(1468, QStringLiteral("a predicate may reference only one outer-joined table"));
        const int outer = *tracker.marked.begin();
        KORVA_ASSERT(outer >= 0 && size_t(outer) < scope.sources.size());
        // The other sources in the condition must be joined before the marked one. For FROM a, b,
        // a.id = b.id(+) files a condition on source 1 that depends on source 0, while b.kind(+) =
        // 'X' depends on none. The source itself is removed so that it never waits for itself.
        QSet<int> dependencies = tracker.referenced;
        dependencies.remove(outer);
        planner.addCondition(outer, b.sql, dependencies);
    }
    return whereParts;
}

// "expression AS cN" for every item, a star standing for the columns of its sources.
std::vector<ResultColumn> Translator::selectList(const Select &select, Scope &scope, QStringList &items)
{
    std::vector<ResultColumn> columns;
    // Numbers run on across stars: t.*, x with three columns in t gives c1 to c3 and then c4. Both
    // lists grow together, because enclosing queries use a column's index here to form its cN.
    auto addItem = [&](const QString &sql, const QString &name, Type type) {
        items << QStringLiteral("%1 AS c%2").arg(sql, QString::number(items.size() + 1));
        columns.push_back(ResultColumn{name, type});
    };
    for (const auto &item : select.items) {
        if (item.star) {
            bool matched = false;
            for (const auto &source : scope.sources) {
                if (!item.starQualifier.empty()) {
                    // A qualifier with a schema matches only a source without an alias: with FROM
                    // scott.emp e, e.* finds the source and scott.emp.* does not.
                    const bool schemaMatches = item.starQualifier.size() == 1
                        || (!source.hasAlias && source.schema == item.starQualifier[0].text);
                    if (!schemaMatches || source.alias != item.starQualifier.back().text)
                        continue;
                }
                matched = true;
                for (size_t i = 0; i < source.columns.size(); ++i) {
                    const auto &c = source.columns[i];
                    const QString ref = source.positional ? QStringLiteral("%1.c%2").arg(source.emitted, QString::number(i + 1))
                                                          : source.emitted + u'.' + m_emit->columnName(c.name);
                    addItem(ref, c.name, c.type);
                }
            }
            // No source answered to the star, so its qualifier is reported as ORA-00904.
            if (!matched)
                invalidIdentifier(item.starQualifier);
            continue;
        }
        KORVA_ASSERT(item.expr); // every item but a star has its expression
        const Bound b = expr(*item.expr, scope);
        // This name is for the result and for matching in ORDER BY and enclosing queries; the SQL
        // itself carries only cN.
        QString name;
        if (item.alias)
            name = item.alias->text;
        else if (item.expr->kind == ExprKind::Column)
            name = item.expr->name.back().text;
        else
            name = headingOf(m_text.mid(item.expr->offset, item.expr->length));
        addItem(b.sql, name, b.type);
    }
    KORVA_ASSERT(qsizetype(columns.size()) == items.size());
    return columns;
}

// The FROM clause in the planner's order: inner joins, then LEFT JOIN ... ON.
QString Translator::from(const Scope &scope, const OuterJoinPlanner &planner, QStringList &whereParts)
{
    // Being empty marks the first step, whose source drives the joins. A plan without steps leaves
    // it empty, and block() then writes no FROM.
    QString sql;
    for (const auto &step : planner.plan()) {
        KORVA_ASSERT(step.source >= 0 && size_t(step.source) < scope.sources.size());
        const Source &source = scope.sources[size_t(step.source)];
        const QString item = source.fromSql + u' ' + source.emitted;
        if (sql.isEmpty()) {
            // A driving table marked with (+) has nothing to be joined to: its conditions filter.
            sql = item;
            whereParts << step.conditions;
        } else if (step.conditions.isEmpty())
            sql = m_emit->crossJoin(sql, item);
        else
            sql += QStringLiteral(" LEFT JOIN %1 ON %2").arg(item, step.conditions.join(QStringLiteral(" AND ")));
    }
    return sql;
}

// Oracle refuses a grouped query whose select list, HAVING or ORDER BY reads a
// column that is neither grouped nor aggregated (ORA-00979, ORA-00937); SQLite
// would pick a value from any row of the group.
void Translator::checkGrouping(const Select &select, Scope &scope, const QStringList &groups)
{
    // GROUP BY or an aggregate in the select list makes the query a grouped one. Without GROUP BY
    // all rows form a single group, which is why the error changes from ORA-00979 to ORA-00937.
    bool aggregated = !groups.isEmpty();
    for (const auto &item : select.items)
        aggregated = aggregated || (item.expr && containsAggregate(*item.expr));
    if (!aggregated)
        return;
    for (const auto &item : select.items) {
        if (item.star)
            throw SqlError(groups.isEmpty() ? 937 : 979, groups.isEmpty() ? QStringLiteral("not a single-group group function")
                                                                          : QStringLiteral("not a GROUP BY expression"));
        checkGrouped(*item.expr, scope, groups, groups.isEmpty());
    }
    if (select.having)
        checkGrouped(*select.having, scope, groups, groups.isEmpty());
    for (const auto &order : select.orderBy) {
        const Expr &e = *order.expr;
        // An ORDER BY item that is a position or the name of a select item was checked with that
        // item. In SELECT dept AS d ... GROUP BY dept ORDER BY d, looking up d as a source's
        // column would fail.
        const bool selectItem = e.kind == ExprKind::Number
            || (e.kind == ExprKind::Column && e.name.size() == 1
                && std::any_of(select.items.begin(), select.items.end(), [&](const SelectItem &item) {
                       const QString name = item.alias ? item.alias->text
                           : item.expr && item.expr->kind == ExprKind::Column ? item.expr->name.back().text
                                                                               : QString();
                       return name == e.name[0].text;
                   }));
        if (!selectItem)
            checkGrouped(e, scope, groups, groups.isEmpty());
    }
}

// Accepts an expression if it is constant, an aggregate or one of the groups, and otherwise asks
// the same of its parts. With GROUP BY sal + 1, (sal + 1) * 2 passes: the product is no group, but
// sal + 1 is and 2 is a number.
void Translator::checkGrouped(const Expr &e, Scope &scope, const QStringList &groups, bool singleGroup)
{
    switch (e.kind) {
    case ExprKind::Null:
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Bind:
    case ExprKind::Subquery:
    case ExprKind::Exists:
        return;
    default:
        break;
    }
    if (isAggregate(e))
        return;
    // Only the left operand is checked; the query on the right is left alone, as other subqueries
    // are above.
    if (e.kind == ExprKind::InSelect) {
        checkGrouped(*e.args[0], scope, groups, singleGroup);
        return;
    }
    // Comparing generated SQL rather than source text makes different spellings of one column
    // equal: sal and e.sal lead to the same source alias and column. The whole expression is tried
    // before its parts, so UPPER(name) passes when grouped although name alone would not.
    const QString sql = expr(e, scope).sql;
    if (groups.contains(sql))
        return;
    if (e.kind == ExprKind::Column) {
        for (const Source &source : scope.sources) {
            // The dot keeps s1 from matching a column of s10. The second form covers a column that
            // expr() wrapped in a CAST.
            if (sql.startsWith(source.emitted + u'.') || sql.startsWith(QStringLiteral("CAST(") + source.emitted + u'.'))
                throw SqlError(singleGroup ? 937 : 979, singleGroup ? QStringLiteral("not a single-group group function")
                                                                    : QStringLiteral("not a GROUP BY expression"));
        }
        return; // an outer query's column, USER, SYSDATE or a routine
    }
    for (const auto &arg : e.args)
        checkGrouped(*arg, scope, groups, singleGroup);
    // A window function works on the grouped rows, so what it partitions and orders by must pass
    // the same test.
    if (e.over) {
        for (const auto &p : e.over->partitionBy)
            checkGrouped(*p, scope, groups, singleGroup);
        for (const auto &o : e.over->orderBy)
            checkGrouped(*o.expr, scope, groups, singleGroup);
    }
}

Translator::Query Translator::compound(const Select &select, const Scope *parent)
{
    // The first block gives the result its column names; later branches only have to agree in
    // number and type.
    Query first = block(select, parent, false);
    QString sql = first.sql;
    for (const auto &[op, branch] : select.setOperations) {
        if (!branch->setOperations.empty() || !branch->orderBy.empty())
            unsupported(QStringLiteral("nested set operation"));
        Query next = block(*branch, parent);
        if (next.columns.size() != first.columns.size())
            throw SqlError(1789, QStringLiteral("query block has incorrect number of result columns"));
        for (size_t i = 0; i < first.columns.size(); ++i) {
            // A reference, so a type learned from a later branch is kept for the ones after it.
            // Unknown followed by Number becomes Number, and a Text in the third branch then
            // raises ORA-01790.
            auto &type = first.columns[i].type;
            const Type other = next.columns[i].type;
            if (type == Type::Unknown)
                type = other;
            else if (other != Type::Unknown && other != type)
                throw SqlError(1790, QStringLiteral("expression must have same datatype as corresponding expression"));
        }
        switch (op) {
        case SetOperator::UnionAll: sql += QStringLiteral(" UNION ALL "); break;
        case SetOperator::Union: sql += QStringLiteral(" UNION "); break;
        case SetOperator::Intersect: sql += QStringLiteral(" INTERSECT "); break;
        case SetOperator::Minus: sql += QStringLiteral(" EXCEPT "); break;
        }
        sql += next.sql;
    }
    if (!select.orderBy.empty()) {
        std::vector<QString> names;
        for (const auto &c : first.columns)
            names.push_back(c.name);
        // Without a scope, orderBy accepts only a position or a result column's name, since no
        // single block's sources stand for the whole result.
        sql += orderBy(select.orderBy, nullptr, names);
    }
    return Query{sql, first.columns};
}

QString Translator::orderBy(const std::vector<OrderItem> &items, Scope *scope, const std::vector<QString> &names)
{
    QStringList parts;
    for (const auto &item : items) {
        QString target;
        const Expr &e = *item.expr;
        if (e.kind == ExprKind::Number) {
            bool ok = false;
            const int position = e.text.toInt(&ok);
            // A number is a position counted from 1, so 0, 1.5 and anything beyond the last column
            // are refused.
            if (!ok || position < 1 || size_t(position) > names.size())
                throw SqlError(1785, QStringLiteral("ORDER BY item must be the number of a SELECT-list expression"));
            target = QString::number(position);
        } else if (e.kind == ExprKind::Column && e.name.size() == 1 && !e.outerJoin) {
            // A select item's name wins over a source's column, and the first of several equal
            // names is taken. Its position is written because the SQL does not know the item by
            // that name.
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == e.name[0].text) {
                    target = QString::number(i + 1);
                    break;
                }
            }
        }
        if (target.isEmpty()) {
            if (!scope)
                throw SqlError(1785, QStringLiteral("ORDER BY item must be the number of a SELECT-list expression"));
            target = expr(e, *scope).sql;
        }
        // Oracle puts NULLs last when ascending and first when descending.
        const bool nullsFirst = item.nullsFirst.value_or(item.descending);
        // The NULLS part is written every time because SQLite's own default is the reverse, NULLs
        // first when ascending. A plain descending item 2 comes out as 2 DESC NULLS FIRST.
        parts << QStringLiteral("%1%2 NULLS %3")
                     .arg(target, item.descending ? QStringLiteral(" DESC") : QString(),
                          nullsFirst ? QStringLiteral("FIRST") : QStringLiteral("LAST"));
    }
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// Binds are numbered as they are translated, which differs from their order in the text: in SELECT
// :a FROM t WHERE x = :b, WHERE comes first, so b is ?1 and a is ?2. Afterwards the binds read a,
// b, matching the text.
Translation Translator::numbered(Translation translation) const
{
    makeParametersPositional(translation.sql, translation.binds, [this](int position) { return m_emit->positionalParameter(position); });
    return translation;
}

Translation translateQuery(const Select &select, const QString &text, const TranslationContext &context)
{
    Translator translator(context, text);
    // Numbering comes last, when the text is complete, because a position depends on everything
    // written before it.
    return translator.numbered(translator.finish(translator.select(select, nullptr)));
}

Translation translateDml(const Statement &statement, const TranslationContext &context)
{
    // With an empty text, headings cut from it come out empty; names from an alias or a column do
    // not depend on it.
    Translator translator(context, QString());
    return translator.numbered(translator.dml(statement));
}

Translation translateExpressions(const std::vector<ExprPtr> &expressions, const TranslationContext &context)
{
    Translator translator(context, QString());
    // The expressions share one translator, so a bind name used in several of them is numbered
    // once before its occurrences are given positions.
    return translator.numbered(translator.expressions(expressions));
}

} // namespace korva::sql
