// SQLite text for each construct. Numbers and dates are SQLite reals (dates as
// day counts), so Oracle's arithmetic, conversions and text rules are ora_*
// functions over them; USER and SYSDATE are read from the session while the
// statement runs.
#include "platform/sql/sqliteemitter.h"

#include "platform/sql/catalog.h"
#include "platform/sql/functiontranslation.h"
#include "platform/sql/sqltext.h"

#include <QHash>

namespace korva::sql {

QString SqliteEmitter::tableName(const TableInfo &table) const
{
    return storedTableName(table);
}

QString SqliteEmitter::targetName(const TableInfo &table) const
{
    return quotedName(table.qualifiedName());
}

QString SqliteEmitter::columnName(const QString &oracleName) const
{
    return quotedName(oracleName);
}

QString SqliteEmitter::rowid(const QString &source) const
{
    return QStringLiteral("CAST(%1.rowid AS TEXT)").arg(source);
}

QString SqliteEmitter::crossJoin(const QString &from, const QString &item) const
{
    return from + QStringLiteral(", ") + item;
}

QString SqliteEmitter::derivedTable(const QString &query) const
{
    return u'(' + query + u')';
}

// Flattened into the query that reads it, a derived table's expressions would
// stand in that query's GROUP BY and ORDER BY, where SQLite cannot tell two
// scalar subqueries alike; an OFFSET keeps it apart, read as its rows come.
QString SqliteEmitter::keptApart(const QString &derivedTable) const
{
    QString kept = derivedTable;
    kept.insert(kept.size() - 1, QStringLiteral(" LIMIT -1 OFFSET 0"));
    return kept;
}

QString SqliteEmitter::scalarSubquery(const QString &query) const
{
    return QStringLiteral("(SELECT CASE WHEN COUNT(*) > 1 THEN ora_error(1427) ELSE MAX(c1) END FROM (%1))").arg(query);
}

QString SqliteEmitter::parameter(const QString &marker, Type) const
{
    return marker;
}

QString SqliteEmitter::positionalParameter(int) const
{
    return QStringLiteral("?");
}

QString SqliteEmitter::user() const
{
    return QStringLiteral("ora_user()");
}

QString SqliteEmitter::sysdate() const
{
    return QStringLiteral("ora_sysdate()");
}

QString SqliteEmitter::concat(const QStringList &texts) const
{
    return variadicCall(QStringLiteral("ora_concat"), texts);
}

QString SqliteEmitter::divide(const QString &a, const QString &b) const
{
    return QStringLiteral("ora_div(%1, %2)").arg(a, b);
}

QString SqliteEmitter::addDays(const QString &date, const QString &days) const
{
    return QStringLiteral("ora_date_add(%1, %2)").arg(date, days);
}

QString SqliteEmitter::daysBetween(const QString &a, const QString &b) const
{
    return QStringLiteral("(%1 - %2)").arg(a, b);
}

QString SqliteEmitter::isNotDistinct(const QString &a, const QString &b) const
{
    return QStringLiteral("%1 IS %2").arg(a, b);
}

// SQLite adds in doubles: 0.4 + 29.999 is 30.398999999999997, not 30.399.
QString SqliteEmitter::comparedNumber(const QString &sql) const
{
    return QStringLiteral("ora_decimal(%1)").arg(sql);
}

QString SqliteEmitter::like(const QString &value, const QString &pattern, const QString &escape) const
{
    if (escape.isNull())
        return QStringLiteral("ora_like(%1, %2)").arg(value, pattern);
    return QStringLiteral("ora_like(%1, %2, %3)").arg(value, pattern, escape);
}

QString SqliteEmitter::trim(const QString &mode, const QString &character, const QString &source) const
{
    return QStringLiteral("ora_trim('%1', %2, %3)").arg(mode, character, source);
}

QString SqliteEmitter::extract(const QString &field, const QString &date) const
{
    static const QHash<QString, QString> formats = {
        {QStringLiteral("YEAR"), QStringLiteral("YYYY")}, {QStringLiteral("MONTH"), QStringLiteral("MM")},
        {QStringLiteral("DAY"), QStringLiteral("DD")}, {QStringLiteral("HOUR"), QStringLiteral("HH24")},
        {QStringLiteral("MINUTE"), QStringLiteral("MI")}, {QStringLiteral("SECOND"), QStringLiteral("SS")}};
    return QStringLiteral("ora_to_number(ora_date_to_char(%1, '%2'))").arg(date, formats.value(field));
}

Bound SqliteEmitter::function(const FunctionCall &call) const
{
    return call.function.translate(call);
}

QString SqliteEmitter::routineCall(const Routine &, int id, const std::vector<Bound> &arguments) const
{
    QString sql = QStringLiteral("ora_routine(%1").arg(id);
    for (const Bound &b : arguments) {
        // Dates reach routines as dates: tag them so the call can tell them from numbers.
        sql += QStringLiteral(", ") + (b.type == Type::Date ? QStringLiteral("ora_tag_date(%1)").arg(b.sql) : b.sql);
    }
    return sql + u')';
}

QString SqliteEmitter::keyValue(const QString &value, const QString &column) const
{
    // SQLite would invent a row id for NULL; Oracle refuses it.
    return QStringLiteral("ora_not_null(ora_round_num(%1, 0), %2)").arg(value, textLiteral(column));
}

QString SqliteEmitter::roundedToScale(const QString &value, int scale) const
{
    return QStringLiteral("ora_round_num(%1, %2)").arg(value, QString::number(scale));
}

QString SqliteEmitter::textToNumber(const QString &sql) const
{
    return QStringLiteral("ora_to_number(%1)").arg(sql);
}

QString SqliteEmitter::textToDate(const QString &sql) const
{
    return QStringLiteral("ora_to_date(%1)").arg(sql);
}

QString SqliteEmitter::dateToText(const QString &sql) const
{
    return QStringLiteral("ora_date_text(%1)").arg(sql);
}

QString SqliteEmitter::numberToText(const QString &sql) const
{
    return QStringLiteral("ora_num_to_char(%1)").arg(sql);
}

} // namespace korva::sql
