// INSERT, UPDATE and DELETE on one table: values are converted to the
// column's type and rounded to its scale on the way in, as Oracle stores them.
// Also the argument list of a procedure call, which is a row of expressions.
#include "platform/sql/columntype.h"
#include "platform/sql/error.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/translator_p.h"

#include <algorithm>

namespace korva::sql {

using namespace ast;

// Used for each value INSERT and UPDATE store. dml() must have set m_table first, because the name
// given to keyValue() is built from it.
QString Translator::valueForColumn(const Bound &value, const ColumnInfo &column)
{
    // Conversion comes first, so that the key check and the rounding work on a value of the
    // column's type.
    QString sql = m_emit->convert(value, column.type);
    if (column.rowidKey)
        return m_emit->keyValue(sql, m_table + u'.' + column.name);
    // NUMBER(p,s) keeps s decimals, NUMBER(p) none: Oracle rounds on the way in
    // (and the column's constraint refuses what still has too many digits).
    if (const auto limits = numberLimits(column.declaredType); limits && column.type == Type::Number)
        sql = m_emit->roundedToScale(sql, limits->scale);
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
    // Tested before the privilege, so a view gives ORA-01732 whatever the session may do with it.
    if (info->isView)
        throw SqlError(1732, QStringLiteral("data manipulation operation not legal on this view"));
    const QString privilege = statement.kind == StatementKind::Insert ? QStringLiteral("INSERT")
        : statement.kind == StatementKind::Update                     ? QStringLiteral("UPDATE")
                                                                      : QStringLiteral("DELETE");
    // The callback throws to refuse; it runs before any expression of the statement is translated.
    if (m_context.checkTableAccess)
        m_context.checkTableAccess(*info, privilege);

    m_table = info->qualifiedName();
    // The scope has no tracker and leaves outerMarkerAllowed false, so a (+) on a column of the
    // target table raises ORA-30563.
    Scope scope;
    scope.sources.push_back(target(statement, *info));
    QString sql;
    if (statement.kind == StatementKind::Insert) {
        sql = insert(statement, *info);
    } else if (statement.kind == StatementKind::Update) {
        sql = update(statement, *info, scope);
    } else {
        sql = QStringLiteral("DELETE FROM %1").arg(m_emit->tableName(*info));
        if (statement.where)
            sql += QStringLiteral(" WHERE ") + expr(*statement.where, scope).sql;
    }
    return Translation{sql, {}, m_binds};
}

// The table a DML statement changes, as the source its expressions read.
Translator::Source Translator::target(const Statement &statement, const TableInfo &table)
{
    Source self;
    // findColumn() matches qualifiers against this name, so an alias hides the table's own: in
    // UPDATE t x, X.A resolves and T.A does not.
    self.alias = statement.alias ? statement.alias->text : table.name;
    self.hasAlias = statement.alias.has_value();
    self.schema = table.schema;
    self.emitted = m_emit->targetName(table);
    self.columns = table.columns;
    self.isTable = true;
    return self;
}

// Returns a reference into table.columns, not a copy: insert() compares these addresses, and the
// table must outlive them.
static const ColumnInfo &columnNamed(const TableInfo &table, const Name &column)
{
    for (const auto &c : table.columns)
        if (c.name == column.text)
            return c;
    Translator::invalidIdentifier({column});
}

QString Translator::insert(const Statement &statement, const TableInfo &table)
{
    std::vector<const ColumnInfo *> targets;
    if (statement.columns.empty())
        for (const auto &c : table.columns)
            targets.push_back(&c);
    else
        for (const auto &c : statement.columns)
            targets.push_back(&columnNamed(table, c));
    // Taken before the keys are added, since the statement supplies only these. For a table (ID
    // key, A, B), INSERT (A, B) VALUES (1, 2) has given 2 and three targets; the row passes the
    // count and ID receives NULL.
    const size_t given = targets.size();
    for (const auto &c : table.columns)
        if (c.rowidKey && std::find(targets.begin(), targets.end(), &c) == targets.end())
            targets.push_back(&c); // an omitted key is NULL, which Oracle refuses
    QStringList names;
    for (const auto *c : targets)
        names << m_emit->columnName(c->name);
    QString sql = QStringLiteral("INSERT INTO %1 (%2) ").arg(m_emit->tableName(table), names.join(u", "));
    auto checkCount = [given](size_t values) {
        // Three values for two columns raise ORA-00913, one value ORA-00947.
        if (values != given)
            throw SqlError(values > given ? 913 : 947, values > given ? QStringLiteral("too many values") : QStringLiteral("not enough values"));
    };
    const Bound null{QStringLiteral("NULL"), Type::Unknown};
    if (statement.select) {
        // No parent scope: the query cannot refer to the target table's columns.
        Query q = select(*statement.select, nullptr);
        checkCount(q.columns.size());
        QStringList values;
        // The query becomes a derived table whose columns are read as c1..cN, so each can be
        // converted by its own type. Targets past given take NULL.
        for (size_t i = 0; i < targets.size(); ++i)
            values << valueForColumn(i < given ? Bound{QStringLiteral("c%1").arg(i + 1), q.columns[i].type} : null, *targets[i]);
        return sql + QStringLiteral("SELECT %1 FROM %2").arg(values.join(u", "), m_emit->derivedTable(q.sql));
    }
    // Without sources, a name in VALUES can only be a word such as USER or SYSDATE or a function;
    // a column name ends as ORA-00904.
    Scope empty;
    QStringList rows;
    for (const auto &row : statement.rows) {
        checkCount(row.size());
        QStringList values;
        for (size_t i = 0; i < targets.size(); ++i)
            values << valueForColumn(i < given ? expr(*row[i], empty) : null, *targets[i]);
        rows << u'(' + values.join(u", ") + u')';
    }
    return sql + QStringLiteral("VALUES ") + rows.join(u", ");
}

QString Translator::update(const Statement &statement, const TableInfo &table, Scope &scope)
{
    QStringList sets;
    for (const auto &a : statement.assignments) {
        const ColumnInfo &column = columnNamed(table, a.column);
        // The assigned column stands without a qualifier, while the value is translated in scope
        // and may use the alias.
        sets << QStringLiteral("%1 = %2").arg(m_emit->columnName(column.name), valueForColumn(expr(*a.value, scope), column));
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_emit->tableName(table), sets.join(u", "));
    if (statement.where)
        sql += QStringLiteral(" WHERE ") + expr(*statement.where, scope).sql;
    return sql;
}

Translation Translator::expressions(const std::vector<ExprPtr> &expressions)
{
    // The arguments have no sources to read columns from, just like VALUES.
    Scope scope;
    QStringList parts;
    std::vector<ResultColumn> columns;
    for (const auto &e : expressions) {
        const Bound b = expr(*e, scope);
        parts << b.sql;
        // The name stays empty; the caller gets one type per argument, in argument order.
        columns.push_back(ResultColumn{QString(), b.type});
    }
    return Translation{QStringLiteral("SELECT ") + parts.join(u", "), columns, m_binds};
}

} // namespace korva::sql
