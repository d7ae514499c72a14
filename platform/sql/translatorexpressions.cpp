// Expressions, one function per node kind: each translates its operands,
// applies Oracle's implicit conversions and gives its result's Oracle type.
// Column references are resolved here, through the enclosing scopes, and
// record which sources a WHERE conjunct marks with (+).
#include "platform/sql/error.h"
#include "platform/sql/routines.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/translator_p.h"

#include "platform/invariant/invariant.h"

#include <cmath>

namespace korva::sql {

using namespace ast;

Bound Translator::expr(const Expr &e, Scope &scope)
{
    Nesting nesting(*this);
    switch (e.kind) {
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
    return Bound{bind(e.text), type};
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
                                                : source.emitted + u'.' + quotedName(columnName),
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
            KORVA_ASSERT(scope.tracker); // (+) is allowed only where a conjunct is tracked
            scope.tracker->marked.insert(foundSource);
        } else if (s->tracker) {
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
        return Bound{asNumber(operand), Type::Number};
    return Bound{QStringLiteral("(-%1)").arg(asNumber(operand)), Type::Number};
}

namespace {

// date + days, days + date, date - days and date - date (days between).
Bound dateArithmetic(bool plus, const Bound &a, const Bound &b)
{
    if (a.type == Type::Date && b.type == Type::Date) {
        if (plus)
            throw SqlError(975, QStringLiteral("date + date not allowed"));
        return Bound{QStringLiteral("(%1 - %2)").arg(a.sql, b.sql), Type::Number};
    }
    if (a.type == Type::Date)
        return Bound{QStringLiteral("ora_date_add(%1, %2%3)").arg(a.sql, plus ? QString() : QStringLiteral("-"), asNumber(b)), Type::Date};
    if (!plus)
        inconsistentTypes(Type::Number, Type::Date);
    return Bound{QStringLiteral("ora_date_add(%1, %2)").arg(b.sql, asNumber(a)), Type::Date};
}

} // namespace

// Folds the chain left to right, as Oracle evaluates it. A run of + and - on
// numbers stays one flat SQLite sum, a run of * one product and a run of || one
// call, so that a long chain costs SQLite no nesting.
Bound Translator::chain(const Expr &e, Scope &scope)
{
    enum class Run { None, Sum, Product, Concat };
    KORVA_ASSERT(e.args.size() == e.operators.size() + 1);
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
            result = dateArithmetic(op == QLatin1String("+"), a, b);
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

Bound Translator::compare(const Expr &e, Scope &scope)
{
    KORVA_ASSERT(e.args.size() == 2);
    const Bound a = expr(*e.args[0], scope);
    const Bound b = expr(*e.args[1], scope);
    const auto [l, r] = comparable(a, b);
    return Bound{QStringLiteral("(%1 %2 %3)").arg(l, e.text, r), Type::Number};
}

Bound Translator::logical(const Expr &e, Scope &scope)
{
    const bool isOr = e.kind == ExprKind::Or;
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
    return Bound{QStringLiteral("(%1 IS %2NULL)").arg(expr(*e.args[0], scope).sql, e.negated ? QStringLiteral("NOT ") : QString()),
                 Type::Number};
}

Bound Translator::between(const Expr &e, Scope &scope)
{
    KORVA_ASSERT(e.args.size() == 3);
    const Bound v = expr(*e.args[0], scope);
    const Bound low = expr(*e.args[1], scope);
    const Bound high = expr(*e.args[2], scope);
    const auto [v1, l] = comparable(v, low);
    const auto [v2, h] = comparable(v, high);
    return Bound{QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(v1 == v2 ? v1 : v.sql, e.negated ? QStringLiteral("NOT ") : QString(), l, h),
                 Type::Number};
}

// (+) may not appear in an IN list's operands: they count as inside an OR.
Bound Translator::inList(const Expr &e, Scope &scope)
{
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

Bound Translator::inSelect(const Expr &e, Scope &scope)
{
    ++scope.orDepth;
    const Bound v = expr(*e.args[0], scope);
    --scope.orDepth;
    const Bound sub = subquery(*e.subquery, scope, false);
    const QString left = comparable(v, Bound{QStringLiteral("x"), sub.type}).first;
    return Bound{QStringLiteral("(%1 %2IN (%3))").arg(left, e.negated ? QStringLiteral("NOT ") : QString(), sub.sql), Type::Number};
}

Bound Translator::like(const Expr &e, Scope &scope)
{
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

// Every branch takes the type of the first one that has a type.
Bound Translator::caseExpression(const Expr &e, Scope &scope)
{
    size_t i = 0;
    std::optional<Bound> operand;
    if (e.hasOperand)
        operand = expr(*e.args[i++], scope);
    const size_t end = e.args.size() - (e.hasElse ? 1 : 0);
    KORVA_ASSERT(end >= i && (end - i) % 2 == 0);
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

Bound Translator::trim(const Expr &e, Scope &scope)
{
    const Bound character = expr(*e.args[0], scope);
    const Bound source = expr(*e.args[1], scope);
    return Bound{QStringLiteral("ora_trim('%1', %2, %3)").arg(e.text, asText(character), asText(source)), Type::Text};
}

Bound Translator::extract(const Expr &e, Scope &scope)
{
    const Bound source = expr(*e.args[0], scope);
    static const QHash<QString, QString> formats = {
        {QStringLiteral("YEAR"), QStringLiteral("YYYY")}, {QStringLiteral("MONTH"), QStringLiteral("MM")},
        {QStringLiteral("DAY"), QStringLiteral("DD")}, {QStringLiteral("HOUR"), QStringLiteral("HH24")},
        {QStringLiteral("MINUTE"), QStringLiteral("MI")}, {QStringLiteral("SECOND"), QStringLiteral("SS")}};
    if (!formats.contains(e.text))
        throw SqlError(907, QStringLiteral("missing right parenthesis"));
    return Bound{QStringLiteral("ora_to_number(ora_date_to_char(%1, '%2'))").arg(asDate(source), formats.value(e.text)), Type::Number};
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

} // namespace korva::sql
