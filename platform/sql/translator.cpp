// Resolver and SQLite code generator.
//
// Every FROM item gets a generated alias (s1, s2, ...) and every select item
// a positional name (c1, c2, ...), so Oracle's case rules for names never
// meet SQLite's: names are matched here, and SQLite only sees the generated
// ones. Types travel with each expression so that implicit conversions,
// date arithmetic and TO_CHAR pick Oracle's behaviour. (+) conjuncts of a
// query block become LEFT JOIN ... ON clauses, ordered so that each ON only
// refers to sources already joined.
#include "platform/sql/translator.h"

#include "platform/sql/columntype.h"
#include "platform/sql/error.h"
#include "platform/sql/outerjoin.h"
#include "platform/sql/parser.h"
#include "platform/sql/routines.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korva::sql {

using namespace ast;

namespace {

struct Bound {
    QString sql;
    Type type = Type::Unknown;
};

struct Source {
    QString alias;          // the name the statement uses for it: its alias, or the table's name
    QString schema;         // tables and views: their schema (matches S.T.C references)
    bool hasAlias = false;
    QString emitted;        // generated alias
    QString fromSql;        // what stands in FROM before the alias
    std::vector<ColumnInfo> columns;
    bool positional = false; // inline views: columns are c1..cN
    bool isTable = false;
};

// Tracks the sources one WHERE conjunct touches, for the (+) planner.
struct ConjunctTracker {
    QSet<int> marked;
    QSet<int> referenced;
};

struct Scope {
    std::vector<Source> sources;
    const Scope *parent = nullptr;
    ConjunctTracker *tracker = nullptr;
    bool outerMarkerAllowed = false;
    int orDepth = 0;
    // Group functions belong to a query's select list, HAVING and ORDER BY only.
    bool aggregatesAllowed = false;
    bool grouped = false;         // the block has a GROUP BY
    bool insideAggregate = false; // translating a group function's argument
};

QString quoted(const QString &name)
{
    QString escaped = name;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

QString literal(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

[[noreturn]] void unsupported(const QString &construct)
{
    throw SqlError(600, QStringLiteral("internal error code, arguments: [unsupported construct: %1]").arg(construct));
}

[[noreturn]] void invalidIdentifier(const QualifiedName &name)
{
    QStringList parts;
    for (const auto &part : name)
        parts << quoted(part.text);
    throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(parts.join(u'.')));
}

[[noreturn]] void inconsistentTypes(Type expected, Type got)
{
    auto oracleName = [](Type t) {
        switch (t) {
        case Type::Number: return QStringLiteral("NUMBER");
        case Type::Text: return QStringLiteral("CHAR");
        case Type::Date: return QStringLiteral("DATE");
        case Type::Blob: return QStringLiteral("BLOB");
        case Type::Unknown: break;
        }
        return QStringLiteral("-");
    };
    throw SqlError(932, QStringLiteral("inconsistent datatypes: expected %1 got %2").arg(oracleName(expected), oracleName(got)));
}

QString asNumber(const Bound &b)
{
    if (b.type == Type::Text)
        return QStringLiteral("ora_to_number(%1)").arg(b.sql);
    if (b.type == Type::Date)
        inconsistentTypes(Type::Number, Type::Date);
    return b.sql;
}

QString asText(const Bound &b)
{
    if (b.type == Type::Date)
        return QStringLiteral("ora_date_text(%1)").arg(b.sql);
    return b.sql;
}

QString asDate(const Bound &b)
{
    if (b.type == Type::Text)
        return QStringLiteral("ora_to_date(%1)").arg(b.sql);
    if (b.type == Type::Number)
        inconsistentTypes(Type::Date, Type::Number);
    return b.sql;
}

QString convert(const Bound &b, Type target)
{
    switch (target) {
    case Type::Number: return asNumber(b);
    case Type::Text:
        if (b.type == Type::Number)
            return QStringLiteral("ora_num_to_char(%1)").arg(b.sql);
        return asText(b);
    case Type::Date: return asDate(b);
    case Type::Blob:
    case Type::Unknown: break;
    }
    return b.sql;
}

// Oracle converts text to the other side's type when comparing with a number or a date.
std::pair<QString, QString> comparable(const Bound &a, const Bound &b)
{
    if (a.type == b.type || a.type == Type::Unknown || b.type == Type::Unknown)
        return {a.sql, b.sql};
    if (a.type == Type::Text)
        return {convert(a, b.type), b.sql};
    if (b.type == Type::Text)
        return {a.sql, convert(b, a.type)};
    inconsistentTypes(a.type, b.type);
}

// Column heading Oracle gives an unaliased expression: its text, upper case
// outside quotes, without blanks.
QString headingOf(const QString &source)
{
    QString result;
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

// SQLite nests a chain of AND or OR one level per term and refuses a
// statement nested 1000 deep: long chains are grouped into short ones.
QString balancedJoin(QStringList parts, const QString &separator)
{
    constexpr qsizetype group = 64;
    while (parts.size() > group) {
        QStringList grouped;
        for (qsizetype i = 0; i < parts.size(); i += group)
            grouped << u'(' + parts.mid(i, group).join(separator) + u')';
        parts = grouped;
    }
    return u'(' + parts.join(separator) + u')';
}

// One call of a function whose arguments may be grouped, f(a, b, c, d) being
// f(f(a, b), f(c, d)): calls of at most 100 arguments, as SQLite takes 127.
QString variadicCall(const QString &function, QStringList parts)
{
    constexpr qsizetype group = 100;
    while (parts.size() > group) {
        QStringList grouped;
        for (qsizetype i = 0; i < parts.size(); i += group)
            grouped << QStringLiteral("%1(%2)").arg(function, parts.mid(i, group).join(QStringLiteral(", ")));
        parts = grouped;
    }
    return QStringLiteral("%1(%2)").arg(function, parts.join(QStringLiteral(", ")));
}

class Translator
{
public:
    Translator(const TranslationContext &context, const QString &text)
        : m_context(context), m_text(text), m_schema(context.currentSchema)
    {
        if (!context.definingView.isEmpty()) {
            m_views << context.definingView;
            m_depth = 1; // as deep as the view will be when a query reads it
        }
    }

    struct Query {
        QString sql;
        std::vector<ResultColumn> columns;
    };

    Query select(const Select &select, const Scope *parent);
    Translation finish(Query query)
    {
        return Translation{std::move(query.sql), std::move(query.columns), m_binds};
    }
    Translation dml(const Statement &statement);
    Translation expressions(const std::vector<ExprPtr> &expressions);

private:
    // The ORDER BY of a set operation is parsed onto its first block but belongs to the whole.
    Query block(const Select &select, const Scope *parent, bool withOrderBy = true);
    Query compound(const Select &select, const Scope *parent);
    void addSource(Scope &scope, const FromItem &item);
    Source tableSource(const QualifiedName &name, const std::optional<Name> &alias);
    QString orderBy(const std::vector<OrderItem> &items, Scope *scope, const std::vector<QString> &names);
    Bound expr(const Expr &e, Scope &scope);
    Bound column(const Expr &e, Scope &scope);
    Bound chain(const Expr &e, Scope &scope);
    Bound call(const Expr &e, Scope &scope);
    Bound routineCall(const Routine &routine, const Expr &e, Scope &scope);
    Bound subquery(const Select &select, Scope &scope, bool scalar);
    std::optional<Bound> findColumn(const QualifiedName &name, Scope &scope, bool outerMarked);
    const Routine *findRoutine(const QualifiedName &name) const;
    QString bind(const QString &name);
    QString nextAlias() { return QStringLiteral("s%1").arg(++m_aliasCounter); }
    QString valueForColumn(const Bound &value, const ColumnInfo &column);
    void checkGrouping(const Select &select, Scope &scope, const QStringList &groups);
    void checkGrouped(const Expr &e, Scope &scope, const QStringList &groups, bool singleGroup);

    // Views bring their own nesting: the translator counts it again.
    class Nesting
    {
    public:
        explicit Nesting(Translator &translator) : m_translator(translator)
        {
            if (++m_translator.m_depth > maximumNesting) {
                --m_translator.m_depth;
                throwTooDeep();
            }
        }
        ~Nesting() { --m_translator.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Translator &m_translator;
    };

    const TranslationContext &m_context;
    QString m_text;
    QString m_schema;
    bool m_definerRights = false; // inside a view: its owner's rights apply
    QString m_table;              // DML: the target table
    QStringList m_views;          // views being expanded, outermost first
    std::vector<QString> m_binds;
    QHash<QString, int> m_bindNumbers; // bind name -> its SQLite parameter number
    int m_aliasCounter = 0;
    int m_depth = 0;
};

QString Translator::bind(const QString &name)
{
    // A repeated name takes one value: it is one SQLite parameter.
    auto it = m_bindNumbers.constFind(name);
    if (it == m_bindNumbers.constEnd()) {
        m_binds.push_back(name);
        it = m_bindNumbers.insert(name, int(m_binds.size()));
    }
    return QStringLiteral("?%1").arg(*it);
}

Translator::Query Translator::select(const Select &select, const Scope *parent)
{
    Nesting nesting(*this);
    if (!select.setOperations.empty())
        return compound(select, parent);
    return block(select, parent);
}

Source Translator::tableSource(const QualifiedName &name, const std::optional<Name> &alias)
{
    if (name.size() > 2)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    const QString schema = name.size() == 2 ? name[0].text : m_schema;
    const QString table = name.back().text;
    std::optional<TableInfo> info = m_context.catalog.find(schema, table);
    if (!info && name.size() == 1)
        info = m_context.catalog.find(QStringLiteral("SYS"), table); // public objects such as DUAL
    if (!info)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    if (!m_definerRights && m_context.checkTableAccess)
        m_context.checkTableAccess(*info, QStringLiteral("SELECT"));

    Source source;
    source.alias = alias ? alias->text : info->name;
    source.hasAlias = alias.has_value();
    source.schema = info->schema;
    source.emitted = nextAlias();
    if (!info->isView) {
        source.fromSql = quoted(info->qualifiedName());
        source.columns = info->columns;
        source.isTable = true;
        return source;
    }
    // A view is its query, bound with its owner's names and rights.
    if (m_views.contains(info->qualifiedName()))
        throw SqlError(1731, QStringLiteral("circular view definition encountered"));
    const auto query = parseQuery(info->viewText);
    const QString savedSchema = m_schema;
    const QString savedText = m_text;
    const bool savedRights = m_definerRights;
    m_schema = info->schema;
    m_text = info->viewText;
    m_definerRights = true;
    m_views << info->qualifiedName();
    Query bound = select(*query, nullptr);
    m_views.removeLast();
    m_schema = savedSchema;
    m_text = savedText;
    m_definerRights = savedRights;
    if (!info->viewColumnNames.isEmpty()) {
        if (info->viewColumnNames.size() != qsizetype(bound.columns.size()))
            throw SqlError(1730, QStringLiteral("invalid number of column names specified"));
        for (size_t i = 0; i < bound.columns.size(); ++i)
            bound.columns[i].name = info->viewColumnNames[qsizetype(i)];
    }
    source.fromSql = u'(' + bound.sql + u')';
    source.positional = true;
    for (const auto &c : bound.columns)
        source.columns.push_back(ColumnInfo{c.name, c.type, {}});
    return source;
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
        for (const auto &c : bound.columns)
            source.columns.push_back(ColumnInfo{c.name, c.type, {}});
        scope.sources.push_back(std::move(source));
        return;
    }
    scope.sources.push_back(tableSource(item.table, item.alias));
}

static void flattenAnd(const Expr &e, std::vector<const Expr *> &out)
{
    if (e.kind == ExprKind::And) {
        for (const auto &arg : e.args)
            flattenAnd(*arg, out);
        return;
    }
    out.push_back(&e);
}

Translator::Query Translator::block(const Select &select, const Scope *parent, bool withOrderBy)
{
    Scope scope;
    scope.parent = parent;
    scope.grouped = !select.groupBy.empty();
    for (const auto &item : select.from)
        addSource(scope, item);

    // WHERE first: its (+) conjuncts decide how the sources are joined.
    OuterJoinPlanner planner(int(scope.sources.size()));
    QStringList whereParts;
    if (select.where) {
        std::vector<const Expr *> conjuncts;
        flattenAnd(*select.where, conjuncts);
        for (const Expr *conjunct : conjuncts) {
            ConjunctTracker tracker;
            scope.tracker = &tracker;
            scope.outerMarkerAllowed = true;
            const Bound b = expr(*conjunct, scope);
            scope.tracker = nullptr;
            scope.outerMarkerAllowed = false;
            if (tracker.marked.isEmpty()) {
                whereParts << b.sql;
                continue;
            }
            if (tracker.marked.size() > 1)
                throw SqlError(1468, QStringLiteral("a predicate may reference only one outer-joined table"));
            const int outer = *tracker.marked.begin();
            QSet<int> dependencies = tracker.referenced;
            dependencies.remove(outer);
            planner.addCondition(outer, b.sql, dependencies);
        }
    }

    scope.aggregatesAllowed = true;
    std::vector<ResultColumn> columns;
    QStringList items;
    auto addItem = [&](const QString &sql, const QString &name, Type type) {
        items << QStringLiteral("%1 AS c%2").arg(sql, QString::number(items.size() + 1));
        columns.push_back(ResultColumn{name, type});
    };
    for (const auto &item : select.items) {
        if (item.star) {
            bool matched = false;
            for (const auto &source : scope.sources) {
                if (!item.starQualifier.empty()) {
                    const bool schemaMatches = item.starQualifier.size() == 1
                        || (!source.hasAlias && source.schema == item.starQualifier[0].text);
                    if (!schemaMatches || source.alias != item.starQualifier.back().text)
                        continue;
                }
                matched = true;
                for (size_t i = 0; i < source.columns.size(); ++i) {
                    const auto &c = source.columns[i];
                    const QString ref = source.positional ? QStringLiteral("%1.c%2").arg(source.emitted, QString::number(i + 1))
                                                          : source.emitted + u'.' + quoted(c.name);
                    addItem(ref, c.name, c.type);
                }
            }
            if (!matched)
                invalidIdentifier(item.starQualifier);
            continue;
        }
        const Bound b = expr(*item.expr, scope);
        QString name;
        if (item.alias)
            name = item.alias->text;
        else if (item.expr->kind == ExprKind::Column)
            name = item.expr->name.back().text;
        else
            name = headingOf(m_text.mid(item.expr->offset, item.expr->length));
        addItem(b.sql, name, b.type);
    }

    QString sql = QStringLiteral("SELECT ");
    if (select.distinct)
        sql += QStringLiteral("DISTINCT ");
    sql += items.join(QStringLiteral(", "));

    std::vector<OuterJoinPlanner::Step> order = planner.plan();
    QString from;
    for (const auto &step : order) {
        const Source &source = scope.sources[size_t(step.source)];
        const QString item = source.fromSql + u' ' + source.emitted;
        if (from.isEmpty()) {
            // A driving table marked with (+) has nothing to be joined to: its conditions filter.
            from = item;
            whereParts << step.conditions;
        } else if (step.conditions.isEmpty())
            from += QStringLiteral(", ") + item;
        else
            from += QStringLiteral(" LEFT JOIN %1 ON %2").arg(item, step.conditions.join(QStringLiteral(" AND ")));
    }
    if (!from.isEmpty())
        sql += QStringLiteral(" FROM ") + from;
    if (!whereParts.isEmpty())
        sql += QStringLiteral(" WHERE ") + balancedJoin(whereParts, QStringLiteral(" AND "));
    QStringList groups;
    scope.aggregatesAllowed = false;
    for (const auto &g : select.groupBy)
        groups << expr(*g, scope).sql;
    scope.aggregatesAllowed = true;
    if (!groups.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    if (select.having)
        sql += QStringLiteral(" HAVING ") + expr(*select.having, scope).sql;
    checkGrouping(select, scope, groups);
    if (withOrderBy && !select.orderBy.empty()) {
        std::vector<QString> names;
        for (const auto &c : columns)
            names.push_back(c.name);
        sql += orderBy(select.orderBy, &scope, names);
    }
    return Query{sql, columns};
}

static bool isAggregate(const Expr &e)
{
    static const QSet<QString> aggregates = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    return e.kind == ExprKind::Call && !e.over && e.name.size() == 1 && !e.name[0].quoted
        && aggregates.contains(e.name[0].text) && (e.star || e.args.size() == 1);
}

static bool containsAggregate(const Expr &e)
{
    if (isAggregate(e))
        return true;
    for (const auto &arg : e.args)
        if (containsAggregate(*arg))
            return true;
    return false;
}

// Oracle refuses a grouped query whose select list, HAVING or ORDER BY reads a
// column that is neither grouped nor aggregated (ORA-00979, ORA-00937); SQLite
// would pick a value from any row of the group.
void Translator::checkGrouping(const Select &select, Scope &scope, const QStringList &groups)
{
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
    if (e.kind == ExprKind::InSelect) {
        checkGrouped(*e.args[0], scope, groups, singleGroup);
        return;
    }
    const QString sql = expr(e, scope).sql;
    if (groups.contains(sql))
        return;
    if (e.kind == ExprKind::Column) {
        for (const Source &source : scope.sources) {
            if (sql.startsWith(source.emitted + u'.') || sql.startsWith(QStringLiteral("CAST(") + source.emitted + u'.'))
                throw SqlError(singleGroup ? 937 : 979, singleGroup ? QStringLiteral("not a single-group group function")
                                                                    : QStringLiteral("not a GROUP BY expression"));
        }
        return; // an outer query's column, USER, SYSDATE or a routine
    }
    for (const auto &arg : e.args)
        checkGrouped(*arg, scope, groups, singleGroup);
    if (e.over) {
        for (const auto &p : e.over->partitionBy)
            checkGrouped(*p, scope, groups, singleGroup);
        for (const auto &o : e.over->orderBy)
            checkGrouped(*o.expr, scope, groups, singleGroup);
    }
}

Translator::Query Translator::compound(const Select &select, const Scope *parent)
{
    Query first = block(select, parent, false);
    QString sql = first.sql;
    for (const auto &[op, branch] : select.setOperations) {
        if (!branch->setOperations.empty() || !branch->orderBy.empty())
            unsupported(QStringLiteral("nested set operation"));
        Query next = block(*branch, parent);
        if (next.columns.size() != first.columns.size())
            throw SqlError(1789, QStringLiteral("query block has incorrect number of result columns"));
        for (size_t i = 0; i < first.columns.size(); ++i) {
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
            if (!ok || position < 1 || size_t(position) > names.size())
                throw SqlError(1785, QStringLiteral("ORDER BY item must be the number of a SELECT-list expression"));
            target = QString::number(position);
        } else if (e.kind == ExprKind::Column && e.name.size() == 1 && !e.outerJoin) {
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
        parts << QStringLiteral("%1%2 NULLS %3")
                     .arg(target, item.descending ? QStringLiteral(" DESC") : QString(),
                          nullsFirst ? QStringLiteral("FIRST") : QStringLiteral("LAST"));
    }
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

std::optional<Bound> Translator::findColumn(const QualifiedName &name, Scope &scope, bool outerMarked)
{
    const QString columnName = name.back().text;
    for (const Scope *s = &scope; s; s = s->parent) {
        int foundSource = -1;
        Bound found;
        for (size_t i = 0; i < s->sources.size(); ++i) {
            const Source &source = s->sources[i];
            if (name.size() == 2 && source.alias != name[0].text)
                continue;
            if (name.size() == 3 && (source.hasAlias || source.schema != name[0].text || source.alias != name[1].text))
                continue;
            if (name.size() > 3)
                continue;
            std::optional<Bound> match;
            for (size_t c = 0; c < source.columns.size(); ++c) {
                if (source.columns[c].name != columnName)
                    continue;
                if (match)
                    throw SqlError(918, QStringLiteral("column ambiguously defined"));
                match = Bound{source.positional ? QStringLiteral("%1.c%2").arg(source.emitted, QString::number(c + 1))
                                                : source.emitted + u'.' + quoted(columnName),
                              source.columns[c].type};
            }
            if (!match && source.isTable && columnName == QLatin1String("ROWID") && !name.back().quoted)
                match = Bound{QStringLiteral("CAST(%1.rowid AS TEXT)").arg(source.emitted), Type::Text};
            if (!match)
                continue;
            if (foundSource >= 0)
                throw SqlError(918, QStringLiteral("column ambiguously defined"));
            foundSource = int(i);
            found = *match;
        }
        if (foundSource < 0)
            continue;
        if (outerMarked) {
            if (s != &scope)
                throw SqlError(1705, QStringLiteral("an outer join cannot be specified on a correlation column"));
            if (!scope.outerMarkerAllowed)
                throw SqlError(30563, QStringLiteral("outer join operator (+) is not allowed here"));
            if (scope.orDepth > 0)
                throw SqlError(1719, QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"));
            scope.tracker->marked.insert(foundSource);
        } else if (s->tracker) {
            s->tracker->referenced.insert(foundSource);
        }
        return found;
    }
    return std::nullopt;
}

const Routine *Translator::findRoutine(const QualifiedName &name) const
{
    const QString joinedName = joined(name);
    if (const Routine *r = m_context.routines.find(joinedName))
        return r;
    return m_context.routines.find(m_schema + u'.' + joinedName);
}

Bound Translator::column(const Expr &e, Scope &scope)
{
    if (auto found = findColumn(e.name, scope, e.outerJoin))
        return *found;
    if (e.outerJoin)
        invalidIdentifier(e.name);
    if (e.name.size() == 1 && !e.name[0].quoted) {
        const QString &word = e.name[0].text;
        if (word == QLatin1String("USER"))
            return Bound{QStringLiteral("ora_user()"), Type::Text};
        if (word == QLatin1String("SYSDATE"))
            return Bound{QStringLiteral("ora_sysdate()"), Type::Date};
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("LEVEL"))
            unsupported(word);
    }
    if (const Routine *routine = findRoutine(e.name))
        return routineCall(*routine, e, scope);
    invalidIdentifier(e.name);
}

Bound Translator::routineCall(const Routine &routine, const Expr &e, Scope &scope)
{
    if (!routine.isFunction)
        throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(quoted(routine.name)));
    if (int(e.args.size()) < routine.minArguments || int(e.args.size()) > routine.maxArguments)
        throw SqlError(6553, QStringLiteral("PLS-306: wrong number or types of arguments in call to '%1'")
                                 .arg(routine.name.section(u'.', -1)));
    if (m_context.checkExecute && !m_definerRights)
        m_context.checkExecute(routine);
    QString sql = QStringLiteral("ora_routine(%1").arg(m_context.routines.idOf(routine.name));
    for (const auto &arg : e.args) {
        const Bound b = expr(*arg, scope);
        // Dates reach routines as dates: tag them so the call can tell them from numbers.
        sql += QStringLiteral(", ") + (b.type == Type::Date ? QStringLiteral("ora_tag_date(%1)").arg(b.sql) : b.sql);
    }
    sql += u')';
    return Bound{sql, routine.returnType};
}

// Folds the chain left to right, as Oracle evaluates it. A run of + and - on
// numbers stays one flat SQLite sum, a run of * one product and a run of || one
// call, so that a long chain costs SQLite no nesting.
Bound Translator::chain(const Expr &e, Scope &scope)
{
    enum class Run { None, Sum, Product, Concat };
    Bound result = expr(*e.args[0], scope);
    Run run = Run::None;
    QStringList terms; // the open run: operands, and for sums and products the operators between them
    auto close = [&] {
        if (run == Run::Concat)
            result = Bound{variadicCall(QStringLiteral("ora_concat"), terms), Type::Text};
        else if (run != Run::None)
            result = Bound{u'(' + terms.join(u' ') + u')', Type::Number};
        run = Run::None;
        terms.clear();
    };
    for (size_t i = 0; i < e.operators.size(); ++i) {
        const QString &op = e.operators[i];
        const Bound b = expr(*e.args[i + 1], scope);
        if (op == QLatin1String("||")) {
            if (run != Run::Concat) {
                close();
                terms << asText(result);
                run = Run::Concat;
            }
            terms << asText(b);
            continue;
        }
        const bool additive = op == QLatin1String("+") || op == QLatin1String("-");
        const Run wanted = additive ? Run::Sum : op == QLatin1String("*") ? Run::Product : Run::None;
        if (run == wanted && wanted != Run::None && b.type != Type::Date) {
            terms << op << asNumber(b);
            continue;
        }
        close();
        const Bound &a = result;
        if (additive && (a.type == Type::Date || b.type == Type::Date)) {
            const bool plus = op == QLatin1String("+");
            if (a.type == Type::Date && b.type == Type::Date) {
                if (plus)
                    throw SqlError(975, QStringLiteral("date + date not allowed"));
                result = Bound{QStringLiteral("(%1 - %2)").arg(a.sql, b.sql), Type::Number};
            } else if (a.type == Type::Date) {
                result = Bound{QStringLiteral("ora_date_add(%1, %2%3)").arg(a.sql, plus ? QString() : QStringLiteral("-"), asNumber(b)), Type::Date};
            } else {
                if (!plus)
                    inconsistentTypes(Type::Number, Type::Date);
                result = Bound{QStringLiteral("ora_date_add(%1, %2)").arg(b.sql, asNumber(a)), Type::Date};
            }
            continue;
        }
        if (op == QLatin1String("/")) {
            result = Bound{QStringLiteral("ora_div(%1, %2)").arg(asNumber(a), asNumber(b)), Type::Number};
            continue;
        }
        terms << asNumber(a) << op << asNumber(b);
        run = wanted;
    }
    close();
    return result;
}

Bound Translator::subquery(const Select &select, Scope &scope, bool scalar)
{
    Query q = this->select(select, &scope);
    if (q.columns.size() != 1 && scalar)
        throw SqlError(913, QStringLiteral("too many values"));
    if (!scalar)
        return Bound{q.sql, q.columns.empty() ? Type::Unknown : q.columns[0].type};
    // Oracle refuses a scalar subquery that returns more than one row.
    return Bound{QStringLiteral("(SELECT CASE WHEN COUNT(*) > 1 THEN ora_error(1427) ELSE MAX(c1) END FROM (%1))").arg(q.sql),
                 q.columns[0].type};
}

Bound Translator::expr(const Expr &e, Scope &scope)
{
    Nesting nesting(*this);
    switch (e.kind) {
    case ExprKind::Null:
        return Bound{QStringLiteral("NULL"), Type::Unknown};
    case ExprKind::Number: {
        // NUMBER holds less than 1E126; SQLite would read a larger literal as infinity.
        const double value = e.text.toDouble();
        if (!std::isfinite(value) || std::fabs(value) >= 1e126)
            throw SqlError(1426, QStringLiteral("numeric overflow"));
        return Bound{e.text, Type::Number};
    }
    case ExprKind::String:
        return Bound{literal(e.text), Type::Text};
    case ExprKind::Bind: {
        const Type type = m_context.bindType ? m_context.bindType(e.text) : Type::Unknown;
        return Bound{bind(e.text), type};
    }
    case ExprKind::Column:
        return column(e, scope);
    case ExprKind::Call:
        return call(e, scope);
    case ExprKind::Unary: {
        const Bound operand = expr(*e.args[0], scope);
        if (e.text == QLatin1String("+"))
            return Bound{asNumber(operand), Type::Number};
        return Bound{QStringLiteral("(-%1)").arg(asNumber(operand)), Type::Number};
    }
    case ExprKind::Binary:
        return chain(e, scope);
    case ExprKind::Compare: {
        const Bound a = expr(*e.args[0], scope);
        const Bound b = expr(*e.args[1], scope);
        const auto [l, r] = comparable(a, b);
        return Bound{QStringLiteral("(%1 %2 %3)").arg(l, e.text, r), Type::Number};
    }
    case ExprKind::And:
    case ExprKind::Or: {
        const bool isOr = e.kind == ExprKind::Or;
        if (isOr)
            ++scope.orDepth;
        QStringList parts;
        for (const auto &arg : e.args)
            parts << expr(*arg, scope).sql;
        if (isOr)
            --scope.orDepth;
        return Bound{balancedJoin(parts, isOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")), Type::Number};
    }
    case ExprKind::Not:
        return Bound{QStringLiteral("(NOT %1)").arg(expr(*e.args[0], scope).sql), Type::Number};
    case ExprKind::IsNull:
        return Bound{QStringLiteral("(%1 IS %2NULL)").arg(expr(*e.args[0], scope).sql, e.negated ? QStringLiteral("NOT ") : QString()),
                     Type::Number};
    case ExprKind::Between: {
        const Bound v = expr(*e.args[0], scope);
        const Bound low = expr(*e.args[1], scope);
        const Bound high = expr(*e.args[2], scope);
        const auto [v1, l] = comparable(v, low);
        const auto [v2, h] = comparable(v, high);
        return Bound{QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(v1 == v2 ? v1 : v.sql, e.negated ? QStringLiteral("NOT ") : QString(), l, h),
                     Type::Number};
    }
    case ExprKind::InList: {
        ++scope.orDepth;
        const Bound v = expr(*e.args[0], scope);
        QStringList items;
        QString left = v.sql;
        for (size_t i = 1; i < e.args.size(); ++i) {
            const Bound item = expr(*e.args[i], scope);
            const auto [l, r] = comparable(v, item);
            left = l;
            items << r;
        }
        --scope.orDepth;
        return Bound{QStringLiteral("(%1 %2IN (%3))").arg(left, e.negated ? QStringLiteral("NOT ") : QString(), items.join(u", ")),
                     Type::Number};
    }
    case ExprKind::InSelect: {
        ++scope.orDepth;
        const Bound v = expr(*e.args[0], scope);
        --scope.orDepth;
        const Bound sub = subquery(*e.subquery, scope, false);
        const auto [l, r] = comparable(v, Bound{QStringLiteral("x"), sub.type});
        Q_UNUSED(r);
        return Bound{QStringLiteral("(%1 %2IN (%3))").arg(l, e.negated ? QStringLiteral("NOT ") : QString(), sub.sql), Type::Number};
    }
    case ExprKind::Like: {
        const Bound v = expr(*e.args[0], scope);
        const Bound pattern = expr(*e.args[1], scope);
        QString sql = QStringLiteral("ora_like(%1, %2").arg(asText(v), asText(pattern));
        if (e.args.size() > 2)
            sql += QStringLiteral(", ") + asText(expr(*e.args[2], scope));
        sql += u')';
        if (e.negated)
            sql = QStringLiteral("(NOT %1)").arg(sql);
        return Bound{sql, Type::Number};
    }
    case ExprKind::Exists:
        return Bound{QStringLiteral("EXISTS (%1)").arg(subquery(*e.subquery, scope, false).sql), Type::Number};
    case ExprKind::Subquery:
        return subquery(*e.subquery, scope, true);
    case ExprKind::Case: {
        size_t i = 0;
        std::optional<Bound> operand;
        if (e.hasOperand)
            operand = expr(*e.args[i++], scope);
        const size_t end = e.args.size() - (e.hasElse ? 1 : 0);
        std::vector<std::pair<QString, Bound>> branches;
        for (; i < end; i += 2) {
            const Bound when = expr(*e.args[i], scope);
            QString condition = when.sql;
            if (operand) {
                const auto [l, r] = comparable(*operand, when);
                condition = QStringLiteral("%1 = %2").arg(l, r);
            }
            branches.emplace_back(condition, expr(*e.args[i + 1], scope));
        }
        std::optional<Bound> otherwise;
        if (e.hasElse)
            otherwise = expr(*e.args.back(), scope);
        Type type = Type::Unknown;
        for (const auto &b : branches)
            if (type == Type::Unknown)
                type = b.second.type;
        if (type == Type::Unknown && otherwise)
            type = otherwise->type;
        QString sql = QStringLiteral("CASE");
        for (const auto &[condition, result] : branches)
            sql += QStringLiteral(" WHEN %1 THEN %2").arg(condition, convert(result, type));
        if (otherwise)
            sql += QStringLiteral(" ELSE ") + convert(*otherwise, type);
        sql += QStringLiteral(" END");
        return Bound{sql, type};
    }
    case ExprKind::Trim: {
        const Bound character = expr(*e.args[0], scope);
        const Bound source = expr(*e.args[1], scope);
        return Bound{QStringLiteral("ora_trim('%1', %2, %3)").arg(e.text, asText(character), asText(source)), Type::Text};
    }
    case ExprKind::Extract: {
        const Bound source = expr(*e.args[0], scope);
        static const QHash<QString, QString> formats = {
            {QStringLiteral("YEAR"), QStringLiteral("YYYY")}, {QStringLiteral("MONTH"), QStringLiteral("MM")},
            {QStringLiteral("DAY"), QStringLiteral("DD")}, {QStringLiteral("HOUR"), QStringLiteral("HH24")},
            {QStringLiteral("MINUTE"), QStringLiteral("MI")}, {QStringLiteral("SECOND"), QStringLiteral("SS")}};
        if (!formats.contains(e.text))
            throw SqlError(907, QStringLiteral("missing right parenthesis"));
        return Bound{QStringLiteral("ora_to_number(ora_date_to_char(%1, '%2'))").arg(asDate(source), formats.value(e.text)),
                     Type::Number};
    }
    }
    unsupported(QStringLiteral("expression"));
}

Bound Translator::call(const Expr &e, Scope &scope)
{
    const bool builtinName = e.name.size() == 1 && !e.name[0].quoted;
    const QString name = builtinName ? e.name[0].text : QString();
    auto args = [&]() {
        std::vector<Bound> result;
        for (const auto &arg : e.args)
            result.push_back(expr(*arg, scope));
        return result;
    };
    auto arity = [&](size_t minimum, size_t maximum) {
        if (e.args.size() < minimum || e.args.size() > maximum)
            throw SqlError(909, QStringLiteral("invalid number of arguments"));
    };
    auto textCall = [&](const char *function, std::initializer_list<Type> kinds, size_t minimum) -> Bound {
        arity(minimum, kinds.size());
        const std::vector<Bound> a = args();
        QStringList parts;
        auto kind = kinds.begin();
        for (const Bound &b : a)
            parts << convert(b, *kind++);
        return Bound{QStringLiteral("%1(%2)").arg(QLatin1String(function), parts.join(u", ")), Type::Text};
    };
    auto numberCall = [&](const char *function, size_t minimum, size_t maximum) -> Bound {
        arity(minimum, maximum);
        QStringList parts;
        for (const Bound &b : args())
            parts << asNumber(b);
        return Bound{QStringLiteral("%1(%2)").arg(QLatin1String(function), parts.join(u", ")), Type::Number};
    };

    static const QSet<QString> groupFunctions = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    if (builtinName && e.over && !scope.aggregatesAllowed)
        throw SqlError(30483, QStringLiteral("window functions are not allowed here"));
    if (builtinName && !e.over && groupFunctions.contains(name)) {
        if (!scope.aggregatesAllowed)
            throw SqlError(934, QStringLiteral("group function is not allowed here"));
        if (scope.insideAggregate) {
            if (!scope.grouped)
                throw SqlError(978, QStringLiteral("nested group function without GROUP BY"));
            unsupported(QStringLiteral("nested group function"));
        }
        if (e.star && name != QLatin1String("COUNT"))
            throw SqlError(936, QStringLiteral("missing expression"));
        arity(e.star ? 0 : 1, e.star ? 0 : 1);
    }
    // A group function's argument is read row by row: no group function inside it.
    struct AggregateArgument {
        Scope &scope;
        bool saved;
        AggregateArgument(Scope &s, bool aggregate) : scope(s), saved(s.insideAggregate) { scope.insideAggregate = saved || aggregate; }
        ~AggregateArgument() { scope.insideAggregate = saved; }
    } aggregateArgument(scope, builtinName && !e.over && groupFunctions.contains(name));

    if (builtinName && e.over) {
        static const QSet<QString> analytic = {"MIN", "MAX", "SUM", "COUNT", "AVG", "ROW_NUMBER", "RANK", "DENSE_RANK"};
        if (!analytic.contains(name))
            unsupported(name + QStringLiteral(" OVER"));
        QString inner;
        Type type = Type::Number;
        if (e.star) {
            inner = QStringLiteral("*");
        } else if (!e.args.empty()) {
            const Bound a = expr(*e.args[0], scope);
            inner = (name == QLatin1String("SUM") || name == QLatin1String("AVG")) ? asNumber(a) : a.sql;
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
        if (!e.over->orderBy.empty())
            window << orderBy(e.over->orderBy, &scope, {}).mid(1);
        return Bound{QStringLiteral("%1(%2%3) OVER (%4)").arg(name, e.distinct ? QStringLiteral("DISTINCT ") : QString(), inner, window.join(u' ')),
                     type};
    }

    if (builtinName) {
        if (name == QLatin1String("COUNT")) {
            if (e.star)
                return Bound{QStringLiteral("COUNT(*)"), Type::Number};
            arity(1, 1);
            return Bound{QStringLiteral("COUNT(%1%2)").arg(e.distinct ? QStringLiteral("DISTINCT ") : QString(), expr(*e.args[0], scope).sql),
                         Type::Number};
        }
        if (name == QLatin1String("SUM") || name == QLatin1String("AVG")) {
            arity(1, 1);
            return Bound{QStringLiteral("%1(%2%3)").arg(name, e.distinct ? QStringLiteral("DISTINCT ") : QString(), asNumber(expr(*e.args[0], scope))),
                         Type::Number};
        }
        if (name == QLatin1String("MIN") || name == QLatin1String("MAX")) {
            const Bound a = expr(*e.args[0], scope);
            return Bound{QStringLiteral("%1(%2)").arg(name, a.sql), a.type};
        }
        if (name == QLatin1String("NVL") || name == QLatin1String("COALESCE")) {
            // NVL(NVL(a, b), c) is COALESCE(a, b, c): a chain of fallbacks becomes
            // one call, which costs SQLite no nesting.
            auto isFallback = [](const Expr &call) {
                return call.kind == ExprKind::Call && !call.over && call.name.size() == 1 && !call.name[0].quoted
                    && (call.name[0].text == QLatin1String("NVL") || call.name[0].text == QLatin1String("COALESCE"));
            };
            std::vector<const Expr *> levels; // outermost first
            for (const Expr *level = &e;; level = level->args[0].get()) {
                const bool nvl = level->name[0].text == QLatin1String("NVL");
                if (level->args.size() < (nvl ? 2u : 1u) || level->args.size() > (nvl ? 2u : 1000u))
                    throw SqlError(909, QStringLiteral("invalid number of arguments"));
                levels.push_back(level);
                if (!isFallback(*level->args[0]))
                    break;
            }
            std::vector<Bound> a{expr(*levels.back()->args[0], scope)};
            for (auto level = levels.rbegin(); level != levels.rend(); ++level)
                for (size_t i = 1; i < (*level)->args.size(); ++i)
                    a.push_back(expr(*(*level)->args[i], scope));
            Type type = Type::Unknown;
            for (const Bound &b : a)
                if (type == Type::Unknown)
                    type = b.type;
            QStringList parts;
            for (const Bound &b : a)
                parts << convert(b, type);
            if (parts.size() == 1)
                return Bound{parts[0], type};
            return Bound{variadicCall(QStringLiteral("COALESCE"), parts), type};
        }
        if (name == QLatin1String("NVL2")) {
            arity(3, 3);
            const std::vector<Bound> a = args();
            const Type type = a[1].type != Type::Unknown ? a[1].type : a[2].type;
            return Bound{QStringLiteral("CASE WHEN %1 IS NOT NULL THEN %2 ELSE %3 END").arg(a[0].sql, convert(a[1], type), convert(a[2], type)),
                         type};
        }
        if (name == QLatin1String("DECODE")) {
            if (e.args.size() < 3)
                throw SqlError(938, QStringLiteral("not enough arguments for function"));
            const std::vector<Bound> a = args();
            const Bound &subject = a[0];
            const Type searchType = a[1].type != Type::Unknown ? a[1].type : subject.type;
            Type resultType = Type::Unknown;
            for (size_t i = 2; i < a.size(); i += 2)
                if (resultType == Type::Unknown)
                    resultType = a[i].type;
            const bool hasDefault = a.size() % 2 == 0;
            if (resultType == Type::Unknown && hasDefault)
                resultType = a.back().type;
            // DECODE matches NULL to NULL, which SQLite's IS does.
            QString sql = QStringLiteral("CASE");
            const QString subjectSql = convert(subject, searchType);
            for (size_t i = 1; i + 1 < a.size(); i += 2)
                sql += QStringLiteral(" WHEN %1 IS %2 THEN %3").arg(subjectSql, convert(a[i], searchType), convert(a[i + 1], resultType));
            if (hasDefault)
                sql += QStringLiteral(" ELSE ") + convert(a.back(), resultType);
            sql += QStringLiteral(" END");
            return Bound{sql, resultType};
        }
        if (name == QLatin1String("TO_CHAR")) {
            arity(1, 2);
            const std::vector<Bound> a = args();
            const QString format = a.size() > 1 ? QStringLiteral(", ") + asText(a[1]) : QString();
            if (a[0].type == Type::Date)
                return Bound{QStringLiteral("ora_date_to_char(%1%2)").arg(a[0].sql, format), Type::Text};
            if (a[0].type == Type::Text && a.size() == 1)
                return Bound{a[0].sql, Type::Text};
            return Bound{QStringLiteral("ora_num_to_char(%1%2)").arg(asNumber(a[0]), format), Type::Text};
        }
        if (name == QLatin1String("TO_DATE")) {
            arity(1, 2);
            const std::vector<Bound> a = args();
            QString source = a[0].type == Type::Text || a[0].type == Type::Unknown ? a[0].sql : convert(a[0], Type::Text);
            const QString format = a.size() > 1 ? QStringLiteral(", ") + asText(a[1]) : QString();
            return Bound{QStringLiteral("ora_to_date(%1%2)").arg(source, format), Type::Date};
        }
        if (name == QLatin1String("TO_NUMBER")) {
            arity(1, 2);
            const std::vector<Bound> a = args();
            if (a[0].type == Type::Date)
                inconsistentTypes(Type::Number, Type::Date);
            const QString format = a.size() > 1 ? QStringLiteral(", ") + asText(a[1]) : QString();
            return Bound{QStringLiteral("ora_to_number(%1%2)").arg(a[0].sql, format), Type::Number};
        }
        if (name == QLatin1String("TRUNC") || name == QLatin1String("ROUND")) {
            arity(1, 2);
            const std::vector<Bound> a = args();
            const bool trunc = name == QLatin1String("TRUNC");
            if (a[0].type == Type::Date) {
                const QString format = a.size() > 1 ? QStringLiteral(", ") + asText(a[1]) : QString();
                return Bound{QStringLiteral("%1(%2%3)").arg(trunc ? QStringLiteral("ora_trunc_date") : QStringLiteral("ora_round_date"), a[0].sql, format),
                             Type::Date};
            }
            const QString digits = a.size() > 1 ? QStringLiteral(", ") + asNumber(a[1]) : QString();
            return Bound{QStringLiteral("%1(%2%3)").arg(trunc ? QStringLiteral("ora_trunc_num") : QStringLiteral("ora_round_num"), asNumber(a[0]), digits),
                         Type::Number};
        }
        if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST")) {
            arity(1, 1000);
            const std::vector<Bound> a = args();
            const Type type = a[0].type;
            QStringList parts;
            for (const Bound &b : a)
                parts << convert(b, type);
            if (parts.size() == 1)
                return Bound{parts[0], type};
            return Bound{variadicCall(name == QLatin1String("GREATEST") ? QStringLiteral("max") : QStringLiteral("min"), parts), type};
        }
        if (name == QLatin1String("SYSDATE") && e.args.empty())
            unsupported(QStringLiteral("SYSDATE()"));
        if (name == QLatin1String("ADD_MONTHS")) {
            arity(2, 2);
            const std::vector<Bound> a = args();
            return Bound{QStringLiteral("ora_add_months(%1, %2)").arg(asDate(a[0]), asNumber(a[1])), Type::Date};
        }
        if (name == QLatin1String("LAST_DAY")) {
            arity(1, 1);
            return Bound{QStringLiteral("ora_last_day(%1)").arg(asDate(expr(*e.args[0], scope))), Type::Date};
        }
        if (name == QLatin1String("MONTHS_BETWEEN")) {
            arity(2, 2);
            const std::vector<Bound> a = args();
            return Bound{QStringLiteral("ora_months_between(%1, %2)").arg(asDate(a[0]), asDate(a[1])), Type::Number};
        }
        if (name == QLatin1String("UPPER"))
            return textCall("ora_upper", {Type::Text}, 1);
        if (name == QLatin1String("LOWER"))
            return textCall("ora_lower", {Type::Text}, 1);
        if (name == QLatin1String("INITCAP"))
            return textCall("ora_initcap", {Type::Text}, 1);
        if (name == QLatin1String("SUBSTR"))
            return textCall("ora_substr", {Type::Text, Type::Number, Type::Number}, 2);
        if (name == QLatin1String("LTRIM"))
            return textCall("ora_ltrim", {Type::Text, Type::Text}, 1);
        if (name == QLatin1String("RTRIM"))
            return textCall("ora_rtrim", {Type::Text, Type::Text}, 1);
        if (name == QLatin1String("REPLACE"))
            return textCall("ora_replace", {Type::Text, Type::Text, Type::Text}, 2);
        if (name == QLatin1String("LPAD"))
            return textCall("ora_lpad", {Type::Text, Type::Number, Type::Text}, 2);
        if (name == QLatin1String("RPAD"))
            return textCall("ora_rpad", {Type::Text, Type::Number, Type::Text}, 2);
        if (name == QLatin1String("CHR"))
            return textCall("ora_chr", {Type::Number}, 1);
        if (name == QLatin1String("LENGTH")) {
            Bound b = textCall("ora_length", {Type::Text}, 1);
            b.type = Type::Number;
            return b;
        }
        if (name == QLatin1String("INSTR")) {
            Bound b = textCall("ora_instr", {Type::Text, Type::Text, Type::Number, Type::Number}, 2);
            b.type = Type::Number;
            return b;
        }
        if (name == QLatin1String("ASCII")) {
            Bound b = textCall("ora_ascii", {Type::Text}, 1);
            b.type = Type::Number;
            return b;
        }
        if (name == QLatin1String("ABS"))
            return numberCall("abs", 1, 1);
        if (name == QLatin1String("MOD"))
            return numberCall("ora_mod", 2, 2);
        if (name == QLatin1String("FLOOR"))
            return numberCall("ora_floor", 1, 1);
        if (name == QLatin1String("CEIL"))
            return numberCall("ora_ceil", 1, 1);
        if (name == QLatin1String("SIGN"))
            return numberCall("ora_sign", 1, 1);
        if (name == QLatin1String("POWER"))
            return numberCall("ora_power", 2, 2);
        if (name == QLatin1String("SQRT"))
            return numberCall("ora_sqrt", 1, 1);
    }
    if (const Routine *routine = findRoutine(e.name))
        return routineCall(*routine, e, scope);
    if (builtinName && e.name.size() == 1)
        throw SqlError(904, QStringLiteral("%1: invalid identifier").arg(quoted(name)));
    invalidIdentifier(e.name);
}

QString Translator::valueForColumn(const Bound &value, const ColumnInfo &column)
{
    QString sql = convert(value, column.type);
    if (column.rowidKey) {
        // SQLite would invent a row id for NULL; Oracle refuses it.
        return QStringLiteral("ora_not_null(ora_round_num(%1, 0), %2)").arg(sql, literal(m_table + u'.' + column.name));
    }
    // NUMBER(p,s) keeps s decimals, NUMBER(p) none: Oracle rounds on the way in
    // (and the column's constraint refuses what still has too many digits).
    if (const auto limits = numberLimits(column.declaredType); limits && column.type == Type::Number)
        sql = QStringLiteral("ora_round_num(%1, %2)").arg(sql, QString::number(limits->scale));
    return sql;
}

Translation Translator::dml(const Statement &statement)
{
    const QualifiedName &name = statement.object;
    if (name.size() > 2)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    const QString schema = name.size() == 2 ? name[0].text : m_schema;
    const std::optional<TableInfo> info = m_context.catalog.find(schema, name.back().text);
    if (!info)
        throw SqlError(942, QStringLiteral("table or view does not exist"));
    if (info->isView)
        throw SqlError(1732, QStringLiteral("data manipulation operation not legal on this view"));
    const QString privilege = statement.kind == StatementKind::Insert ? QStringLiteral("INSERT")
        : statement.kind == StatementKind::Update                     ? QStringLiteral("UPDATE")
                                                                      : QStringLiteral("DELETE");
    if (m_context.checkTableAccess)
        m_context.checkTableAccess(*info, privilege);

    const QString table = quoted(info->qualifiedName());
    m_table = info->qualifiedName();
    Scope scope;
    Source self;
    self.alias = statement.alias ? statement.alias->text : info->name;
    self.hasAlias = statement.alias.has_value();
    self.schema = info->schema;
    self.emitted = table;
    self.columns = info->columns;
    self.isTable = true;
    scope.sources.push_back(self);

    auto columnNamed = [&](const Name &column) -> const ColumnInfo & {
        for (const auto &c : info->columns)
            if (c.name == column.text)
                return c;
        invalidIdentifier({column});
    };

    QString sql;
    if (statement.kind == StatementKind::Insert) {
        std::vector<const ColumnInfo *> targets;
        if (statement.columns.empty())
            for (const auto &c : info->columns)
                targets.push_back(&c);
        else
            for (const auto &c : statement.columns)
                targets.push_back(&columnNamed(c));
        const size_t given = targets.size();
        for (const auto &c : info->columns)
            if (c.rowidKey && std::find(targets.begin(), targets.end(), &c) == targets.end())
                targets.push_back(&c); // an omitted key is NULL, which Oracle refuses
        QStringList names;
        for (const auto *c : targets)
            names << quoted(c->name);
        sql = QStringLiteral("INSERT INTO %1 (%2) ").arg(table, names.join(u", "));
        auto checkCount = [given](size_t values) {
            if (values != given)
                throw SqlError(values > given ? 913 : 947, values > given ? QStringLiteral("too many values") : QStringLiteral("not enough values"));
        };
        const Bound null{QStringLiteral("NULL"), Type::Unknown};
        Scope empty;
        if (statement.select) {
            Query q = select(*statement.select, nullptr);
            checkCount(q.columns.size());
            QStringList values;
            for (size_t i = 0; i < targets.size(); ++i)
                values << valueForColumn(i < given ? Bound{QStringLiteral("c%1").arg(i + 1), q.columns[i].type} : null, *targets[i]);
            sql += QStringLiteral("SELECT %1 FROM (%2)").arg(values.join(u", "), q.sql);
        } else {
            QStringList rows;
            for (const auto &row : statement.rows) {
                checkCount(row.size());
                QStringList values;
                for (size_t i = 0; i < targets.size(); ++i)
                    values << valueForColumn(i < given ? expr(*row[i], empty) : null, *targets[i]);
                rows << u'(' + values.join(u", ") + u')';
            }
            sql += QStringLiteral("VALUES ") + rows.join(u", ");
        }
    } else if (statement.kind == StatementKind::Update) {
        QStringList sets;
        for (const auto &a : statement.assignments)
            sets << QStringLiteral("%1 = %2").arg(quoted(columnNamed(a.column).name), valueForColumn(expr(*a.value, scope), columnNamed(a.column)));
        sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(u", "));
        if (statement.where)
            sql += QStringLiteral(" WHERE ") + expr(*statement.where, scope).sql;
    } else {
        sql = QStringLiteral("DELETE FROM %1").arg(table);
        if (statement.where)
            sql += QStringLiteral(" WHERE ") + expr(*statement.where, scope).sql;
    }
    return Translation{sql, {}, m_binds};
}

Translation Translator::expressions(const std::vector<ExprPtr> &expressions)
{
    Scope scope;
    QStringList parts;
    std::vector<ResultColumn> columns;
    for (const auto &e : expressions) {
        const Bound b = expr(*e, scope);
        parts << b.sql;
        columns.push_back(ResultColumn{QString(), b.type});
    }
    return Translation{QStringLiteral("SELECT ") + parts.join(u", "), columns, m_binds};
}

} // namespace

Translation translateQuery(const Select &select, const QString &text, const TranslationContext &context)
{
    Translator translator(context, text);
    return translator.finish(translator.select(select, nullptr));
}

Translation translateDml(const Statement &statement, const TranslationContext &context)
{
    Translator translator(context, QString());
    return translator.dml(statement);
}

Translation translateExpressions(const std::vector<ExprPtr> &expressions, const TranslationContext &context)
{
    Translator translator(context, QString());
    return translator.expressions(expressions);
}

} // namespace korva::sql
