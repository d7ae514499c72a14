// Expressions, one function per node kind: each translates its operands,
// applies Oracle's implicit conversions and gives its result's Oracle type.
// Column references are resolved here, through the enclosing scopes, and
// record which sources a WHERE conjunct marks with (+).
#include "platform/sql/error.h"
#include "platform/sql/routines.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/translator_p.h"

#include "platform/invariant/invariant.h"

#include <algorithm>
#include <cmath>

namespace korva::sql {

using namespace ast;

// Central step of the recursion: each node function calls back here for its operands and combines
// their SQL and types. Conditions come back as Type::Number, like computed numbers.
Bound Translator::expr(const Expr &e, Scope &scope)
{
    // Counts one level for the whole call; the destructor takes it back on a throw as well.
    Nesting nesting(*this);
    switch (e.kind) {
    // NULL has no type of its own, so the context decides: caseExpression(), for one, passes over
    // it when it looks for the result type.
    case ExprKind::Null: return Bound{QStringLiteral("NULL"), Type::Unknown};
    case ExprKind::Number: return number(e);
    case ExprKind::String: return Bound{textLiteral(e.text), Type::Text};
    case ExprKind::Bind: return bindReference(e);
    case ExprKind::Column: return column(e, scope);
    case ExprKind::Call: return call(e, scope);
    case ExprKind::Unary: return unary(e, scope);
    case ExprKind::Binary: return chain(e, scope);
    case ExprKind::Compare: return compare(e, scope);
    case ExprKind::And:
    case ExprKind::Or: return logical(e, scope);
    case ExprKind::Not: return Bound{QStringLiteral("(NOT %1)").arg(expr(*e.args[0], scope).sql), Type::Number};
    case ExprKind::IsNull: return isNull(e, scope);
    case ExprKind::Between: return between(e, scope);
    case ExprKind::InList: return inList(e, scope);
    case ExprKind::InSelect: return inSelect(e, scope);
    case ExprKind::Like: return like(e, scope);
    // Not scalar, so the subquery may select more than one column.
    case ExprKind::Exists: return Bound{QStringLiteral("EXISTS (%1)").arg(subquery(*e.subquery, scope, false).sql), Type::Number};
    case ExprKind::Subquery: return subquery(*e.subquery, scope, true);
    case ExprKind::Case: return caseExpression(e, scope);
    case ExprKind::Trim: return trim(e, scope);
    case ExprKind::Extract: return extract(e, scope);
    }
    unsupported(QStringLiteral("expression"));
}

Bound Translator::number(const Expr &e)
{
    // NUMBER holds less than 1E126; SQLite would read a larger literal as infinity.
    const double value = e.text.toDouble();
    if (!std::isfinite(value) || std::fabs(value) >= 1e126)
        throw SqlError(1426, QStringLiteral("numeric overflow"));
    return Bound{e.text, Type::Number};
}

Bound Translator::bindReference(const Expr &e)
{
    const Type type = m_context.bindType ? m_context.bindType(e.text) : Type::Unknown;
    return Bound{m_emit->parameter(bind(e.text), type), type};
}

// Sources come first, so a real column wins over a word such as USER, and both win over a function
// called without parentheses.
Bound Translator::column(const Expr &e, Scope &scope)
{
    if (auto found = findColumn(e.name, scope, e.outerJoin))
        return *found;
    // (+) applies to columns only; without this test USER(+) would pass as plain USER.
    if (e.outerJoin)
        invalidIdentifier(e.name);
    if (e.name.size() == 1 && !e.name[0].quoted) {
        const QString &word = e.name[0].text;
        if (word == QLatin1String("USER"))
            return Bound{m_emit->user(), Type::Text};
        if (word == QLatin1String("SYSDATE")) {
            // The bind is used only if the dialect takes the clock from one and the session has a
            // fixed clock; otherwise the emitter's own expression for the current time is used.
            if (m_emit->clockIsBind() && m_context.session && m_context.session->clock)
                return Bound{m_emit->parameter(bind(sysdateBind), Type::Date), Type::Date};
            return Bound{m_emit->sysdate(), Type::Date};
        }
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("LEVEL"))
            unsupported(word);
    }
    if (const Routine *routine = findRoutine(e.name))
        return routineCall(*routine, e, scope);
    invalidIdentifier(e.name);
}

// Searches from the innermost scope outwards and stops at the first one that has the column, so an
// inner column hides an outer one and ambiguity is judged within one scope. No match gives
// nullopt, which leaves the other meanings of the name to column().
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
            // S.T.C matches a table by schema and name only while it has no alias.
            if (name.size() == 3 && (source.hasAlias || source.schema != name[0].text || source.alias != name[1].text))
                continue;
            if (name.size() > 3)
                continue;
            std::optional<Bound> match;
            for (size_t c = 0; c < source.columns.size(); ++c) {
                if (source.columns[c].name != columnName)
                    continue;
                // An inline view may hold the same name twice; that is an error only when the name
                // is used.
                if (match)
                    throw SqlError(918, QStringLiteral("column ambiguously defined"));
                // The position in the column list gives the name: the second column of an inline
                // view emitted as s3 is s3.c2.
                match = Bound{source.positional ? QStringLiteral("%1.c%2").arg(source.emitted, QString::number(c + 1))
                                                : source.emitted + u'.' + m_emit->columnName(columnName),
                              source.columns[c].type};
            }
            // Tried only after the declared columns, and only for an unquoted ROWID on a table; an
            // inline view has none unless it selects a column of that name.
            if (!match && source.isTable && columnName == QLatin1String("ROWID") && !name.back().quoted)
                match = Bound{m_emit->rowid(source.emitted), Type::Text};
            if (!match)
                continue;
            if (foundSource >= 0)
                throw SqlError(918, QStringLiteral("column ambiguously defined"));
            foundSource = int(i);
            found = *match;
        }
        if (foundSource < 0)
            continue;
        // The planner needs to know which sources a conjunct marks and which it merely reads. With
        // a at index 0 and b at index 1, a.id = b.id(+) leaves referenced {0} and marked {1}.
        if (outerMarked) {
            if (s != &scope)
                throw SqlError(1705, QStringLiteral("an outer join cannot be specified on a correlation column"));
            if (!scope.outerMarkerAllowed)
                throw SqlError(30563, QStringLiteral("outer join operator (+) is not allowed here"));
            if (scope.orDepth > 0)
                throw SqlError(1719, QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"));
            KORVA_ASSERT(scope.tracker); // (+) is allowed only where a conjunct is tracked
            scope.tracker->marked.insert(foundSource);
        } else if (s->tracker) {
            // The tracker of the scope where the column was found, not of the one searched from: a
            // correlated subquery thus counts as reading the outer source for the outer conjunct
            // that contains it.
            s->tracker->referenced.insert(foundSource);
        }
        return found;
    }
    return std::nullopt;
}

Bound Translator::unary(const Expr &e, Scope &scope)
{
    const Bound operand = expr(*e.args[0], scope);
    if (e.text == QLatin1String("+"))
        return Bound{m_emit->asNumber(operand), Type::Number};
    // The parentheses keep two minus signs apart: a doubled negation gives (-(-5)), where --5
    // would start an SQL comment.
    return Bound{QStringLiteral("(-%1)").arg(m_emit->asNumber(operand)), Type::Number};
}

namespace {

// date + days, days + date, date - days and date - date (days between).
Bound dateArithmetic(const Emitter &emitter, bool plus, const Bound &a, const Bound &b)
{
    if (a.type == Type::Date && b.type == Type::Date) {
        if (plus)
            throw SqlError(975, QStringLiteral("date + date not allowed"));
        return Bound{emitter.daysBetween(a.sql, b.sql), Type::Number};
    }
    // Subtraction adds the negated number: for d - 3 the days passed are -3.
    if (a.type == Type::Date)
        return Bound{emitter.addDays(a.sql, (plus ? QString() : QStringLiteral("-")) + emitter.asNumber(b)), Type::Date};
    // Only b is a date from here on, since chain() calls this with at least one. 3 + d is d moved
    // by three days; 3 - d has no meaning.
    if (!plus)
        inconsistentTypes(Type::Number, Type::Date);
    return Bound{emitter.addDays(b.sql, emitter.asNumber(a)), Type::Date};
}

} // namespace

// Folds the chain left to right, as Oracle evaluates it. A run of + and - on
// numbers stays one flat sum, a run of * one product and a run of || one
// call, so that a long chain costs SQLite no nesting.
Bound Translator::chain(const Expr &e, Scope &scope)
{
    enum class Run { None, Sum, Product, Concat };
    KORVA_ASSERT(e.args.size() == e.operators.size() + 1);
    // While a run is open, result is out of date: the value so far is in terms, and close() must
    // run before result is read.
    Bound result = expr(*e.args[0], scope);
    Run run = Run::None;
    QStringList terms; // the open run: operands, and for sums and products the operators between them
    // Folds the open run into result, and leaves result alone when there is none. A sum or product
    // is put in parentheses so that the next operator applies to all of it.
    auto close = [&] {
        if (run == Run::Concat)
            result = Bound{m_emit->concat(terms), Type::Text};
        else if (run != Run::None)
            result = Bound{u'(' + terms.join(u' ') + u')', Type::Number};
        run = Run::None;
        terms.clear();
    };
    for (size_t i = 0; i < e.operators.size(); ++i) {
        const QString &op = e.operators[i];
        const Bound b = expr(*e.args[i + 1], scope);
        if (op == QLatin1String("||")) {
            // The value so far becomes the first operand of the new run, so a || b || c ends as
            // one concat() of three terms.
            if (run != Run::Concat) {
                close();
                terms << m_emit->asText(result);
                run = Run::Concat;
            }
            terms << m_emit->asText(b);
            continue;
        }
        const bool additive = op == QLatin1String("+") || op == QLatin1String("-");
        const Run wanted = additive ? Run::Sum : op == QLatin1String("*") ? Run::Product : Run::None;
        // Extends the run only with the same kind of operator and no date. In 1 + 2 + d the date
        // ends the sum: close() makes (1 + 2) the result, and dateArithmetic() then adds that many
        // days to d.
        if (run == wanted && wanted != Run::None && b.type != Type::Date) {
            terms << op << m_emit->asNumber(b);
            continue;
        }
        close();
        const Bound &a = result;
        if (additive && (a.type == Type::Date || b.type == Type::Date)) {
            result = dateArithmetic(*m_emit, op == QLatin1String("+"), a, b);
            continue;
        }
        // Division never forms a run, as the emitter writes it from two finished operands: a * b /
        // c closes (a * b) first and divides that by c.
        if (op == QLatin1String("/")) {
            result = Bound{m_emit->divide(m_emit->asNumber(a), m_emit->asNumber(b)), Type::Number};
            continue;
        }
        // Opens a run with the value so far as its first operand. 1 - 2 - 3 starts as 1 - 2, takes
        // - 3 in the next round and closes as (1 - 2 - 3).
        terms << m_emit->asNumber(a) << op << m_emit->asNumber(b);
        run = wanted;
    }
    // The last run has no following operator to close it.
    close();
    return result;
}

// Whether the database's own arithmetic computes the expression's value or a
// value it passes on (NVL(a + b, 0)); a subquery's is its own business.
static bool holdsArithmetic(const Expr &e)
{
    // A chain of || alone does not count, but its operands are still searched, so (a + b) || c
    // does. A unary minus alone does not count either.
    if (e.kind == ExprKind::Binary)
        for (const QString &op : e.operators)
            if (op != QLatin1String("||"))
                return true;
    return std::any_of(e.args.begin(), e.args.end(), [](const ExprPtr &arg) { return holdsArithmetic(*arg); });
}

// One side of a comparison. A number computed by arithmetic is compared as
// Oracle's decimal holds it; columns, literals and binds stay as they are, so
// that indexes still serve them.
Bound Translator::comparand(const Expr &e, Scope &scope)
{
    Bound b = expr(e, scope);
    // In binary floating point 0.1 + 0.2 is not equal to 0.3, while in Oracle it is. The type test
    // leaves date arithmetic such as d + 1 as it is.
    if (b.type == Type::Number && holdsArithmetic(e))
        b.sql = m_emit->comparedNumber(b.sql);
    return b;
}

Bound Translator::compare(const Expr &e, Scope &scope)
{
    KORVA_ASSERT(e.args.size() == 2);
    const Bound a = comparand(*e.args[0], scope);
    const Bound b = comparand(*e.args[1], scope);
    // The emitter sees both operands with their types and returns the pair to compare, since the
    // conversion of one side can depend on the other.
    const auto [l, r] = m_emit->comparable(a, b);
    return Bound{QStringLiteral("(%1 %2 %3)").arg(l, e.text, r), Type::Number};
}

Bound Translator::logical(const Expr &e, Scope &scope)
{
    const bool isOr = e.kind == ExprKind::Or;
    // A depth and not a flag, because ORs nest. While it is above zero, findColumn() refuses (+)
    // with ORA-01719; AND leaves it unchanged.
    if (isOr)
        ++scope.orDepth;
    QStringList parts;
    for (const auto &arg : e.args)
        parts << expr(*arg, scope).sql;
    if (isOr)
        --scope.orDepth;
    KORVA_ASSERT(scope.orDepth >= 0);
    return Bound{balancedJoin(parts, isOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")), Type::Number};
}

Bound Translator::isNull(const Expr &e, Scope &scope)
{
    const Bound v = expr(*e.args[0], scope);
    // A value of unknown type is NULL whatever its type: the server needs one.
    const QString sql = v.type == Type::Unknown ? m_emit->asText(v) : v.sql;
    return Bound{QStringLiteral("(%1 IS %2NULL)").arg(sql, e.negated ? QStringLiteral("NOT ") : QString()), Type::Number};
}

Bound Translator::between(const Expr &e, Scope &scope)
{
    KORVA_ASSERT(e.args.size() == 3);
    const Bound v = comparand(*e.args[0], scope);
    const Bound low = comparand(*e.args[1], scope);
    const Bound high = comparand(*e.args[2], scope);
    const auto [v1, l] = m_emit->comparable(v, low);
    const auto [v2, h] = m_emit->comparable(v, high);
    // BETWEEN has a single left operand, but the value was paired with each bound separately. If
    // both pairings give the same text, that text is used, otherwise the value as first
    // translated.
    return Bound{QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(v1 == v2 ? v1 : v.sql, e.negated ? QStringLiteral("NOT ") : QString(), l, h),
                 Type::Number};
}

// (+) may not appear in an IN list's operands: they count as inside an OR.
Bound Translator::inList(const Expr &e, Scope &scope)
{
    ++scope.orDepth;
    const Bound v = comparand(*e.args[0], scope);
    QStringList items;
    QString left = v.sql;
    for (size_t i = 1; i < e.args.size(); ++i) {
        const Bound item = comparand(*e.args[i], scope);
        const auto [l, r] = m_emit->comparable(v, item);
        left = l;
        items << r;
    }
    --scope.orDepth;
    return Bound{QStringLiteral("(%1 %2IN (%3))").arg(left, e.negated ? QStringLiteral("NOT ") : QString(), items.join(u", ")),
                 Type::Number};
}

Bound Translator::inSelect(const Expr &e, Scope &scope)
{
    ++scope.orDepth;
    const Bound v = comparand(*e.args[0], scope);
    // Only the left operand counts as inside an OR; the subquery is a block of its own and sees
    // this scope as a const parent.
    --scope.orDepth;
    const Bound sub = subquery(*e.subquery, scope, false);
    // Only the left side is wanted here, so x merely stands in for the subquery's column, and its
    // type decides how the left side is converted.
    const QString left = m_emit->comparable(v, Bound{QStringLiteral("x"), sub.type}).first;
    return Bound{QStringLiteral("(%1 %2IN (%3))").arg(left, e.negated ? QStringLiteral("NOT ") : QString(), sub.sql), Type::Number};
}

Bound Translator::like(const Expr &e, Scope &scope)
{
    const Bound v = expr(*e.args[0], scope);
    const Bound pattern = expr(*e.args[1], scope);
    const QString escape = e.args.size() > 2 ? m_emit->asText(expr(*e.args[2], scope)) : QString();
    QString sql = m_emit->like(m_emit->asText(v), m_emit->asText(pattern), escape);
    if (e.negated)
        sql = QStringLiteral("(NOT %1)").arg(sql);
    return Bound{sql, Type::Number};
}

// Every branch takes the type of the first one that has a type.
Bound Translator::caseExpression(const Expr &e, Scope &scope)
{
    // args holds the operand if there is one, then WHEN and THEN in pairs, then the ELSE. CASE x
    // WHEN 1 THEN a ELSE b END has four: i starts at 1, end is 3, and one pair lies between.
    size_t i = 0;
    std::optional<Bound> operand;
    if (e.hasOperand)
        operand = comparand(*e.args[i++], scope);
    const size_t end = e.args.size() - (e.hasElse ? 1 : 0);
    KORVA_ASSERT(end >= i && (end - i) % 2 == 0);
    std::vector<std::pair<QString, Bound>> branches;
    for (; i < end; i += 2) {
        const Bound when = operand ? comparand(*e.args[i], scope) : expr(*e.args[i], scope);
        QString condition = when.sql;
        // With an operand each branch is written as a full comparison, WHEN x = 1, because the
        // operand may need a different conversion for each WHEN value.
        if (operand) {
            const auto [l, r] = m_emit->comparable(*operand, when);
            condition = QStringLiteral("%1 = %2").arg(l, r);
        }
        branches.emplace_back(condition, expr(*e.args[i + 1], scope));
    }
    std::optional<Bound> otherwise;
    if (e.hasElse)
        otherwise = expr(*e.args.back(), scope);
    // Chosen only after all branches are translated, since an early one may be NULL: CASE WHEN c
    // THEN NULL ELSE 5 END is a number. Each result is then converted to this type, so the CASE
    // yields one type throughout.
    Type type = Type::Unknown;
    for (const auto &b : branches)
        if (type == Type::Unknown)
            type = b.second.type;
    if (type == Type::Unknown && otherwise)
        type = otherwise->type;
    QString sql = QStringLiteral("CASE");
    for (const auto &[condition, result] : branches)
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(condition, m_emit->convert(result, type));
    if (otherwise)
        sql += QStringLiteral(" ELSE ") + m_emit->convert(*otherwise, type);
    sql += QStringLiteral(" END");
    return Bound{sql, type};
}

Bound Translator::trim(const Expr &e, Scope &scope)
{
    // Both operands must be in the node: first the character to strip, then the text; e.text says
    // how to trim.
    const Bound character = expr(*e.args[0], scope);
    const Bound source = expr(*e.args[1], scope);
    return Bound{m_emit->trim(e.text, m_emit->asText(character), m_emit->asText(source)), Type::Text};
}

Bound Translator::extract(const Expr &e, Scope &scope)
{
    const Bound source = expr(*e.args[0], scope);
    static const QSet<QString> fields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    // The source is translated first, so an unknown column in it is reported before a wrong field
    // name.
    if (!fields.contains(e.text))
        throw SqlError(907, QStringLiteral("missing right parenthesis"));
    return Bound{m_emit->extract(e.text, m_emit->asDate(source)), Type::Number};
}

Bound Translator::subquery(const Select &select, Scope &scope, bool scalar)
{
    // Passing this scope as the parent is what lets the subquery refer to columns of the enclosing
    // blocks.
    Query q = this->select(select, &scope);
    if (q.columns.size() != 1 && scalar)
        throw SqlError(913, QStringLiteral("too many values"));
    if (!scalar)
        return Bound{q.sql, q.columns.empty() ? Type::Unknown : q.columns[0].type};
    // The check above leaves exactly one column here, whose type becomes the type of the
    // expression.
    return Bound{m_emit->scalarSubquery(q.sql), q.columns[0].type};
}

} // namespace korva::sql
