// What the translator writes, for the database that runs it. The translator
// resolves a statement once (names, Oracle's types, errors, the (+) plan) and
// asks its emitter for the text of each construct; each dialect has one.
// Oracle's implicit conversions are written here too, on top of the dialect's
// primitives, as the function table and the translator both apply them.
#pragma once

#include "platform/sql/conversion.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace korva::sql {

struct FunctionCall;
struct Routine;
struct TableInfo;
struct TranslationContext;

enum class Dialect { Sqlite, PostgreSql };

class Emitter
{
public:
    virtual ~Emitter() = default;

    static std::unique_ptr<Emitter> create(const TranslationContext &context);

    virtual Dialect dialect() const = 0;

    // Oracle's implicit conversions of a translated expression.
    QString asNumber(const Bound &b) const;
    QString asText(const Bound &b) const;
    QString asDate(const Bound &b) const;
    QString convert(const Bound &b, Type target) const;
    // Both sides of a comparison: text becomes the other side's type.
    std::pair<QString, QString> comparable(const Bound &a, const Bound &b) const;

    // Relations and their columns.
    virtual QString tableName(const TableInfo &table) const = 0;
    // The table an INSERT, UPDATE or DELETE changes, as its expressions name it.
    virtual QString targetName(const TableInfo &table) const = 0;
    virtual QString columnName(const QString &oracleName) const = 0;
    virtual QString rowid(const QString &source) const = 0;
    // Views are bound from their text, or are the server's own relations.
    virtual bool expandsViews() const = 0;
    // The FROM clause so far followed by one more source without join condition.
    virtual QString crossJoin(const QString &from, const QString &item) const = 0;
    // A query read as a table where the statement gives it no alias.
    virtual QString derivedTable(const QString &query) const = 0;
    // A one-column query as a value: Oracle refuses more than one row.
    virtual QString scalarSubquery(const QString &query) const = 0;
    // The database sorts a grouped query once when its GROUP BY and ORDER BY
    // are the same list, and twice otherwise.
    virtual bool sortsGroupsOnceInOrder() const = 0;
    // A parenthesized query read as a table, kept from being merged into the
    // query that reads it.
    virtual QString keptApart(const QString &derivedTable) const = 0;

    // A bind: marker is the translator's ?N, which finish() numbers.
    virtual QString parameter(const QString &marker, Type type) const = 0;
    // The text of the position-th parameter of the finished statement.
    virtual QString positionalParameter(int position) const = 0;
    // USER and SYSDATE; a clock given to the session is a bind where it cannot be read by the statement.
    virtual QString user() const = 0;
    virtual QString sysdate() const = 0;
    virtual bool clockIsBind() const = 0;

    // Operators.
    virtual QString concat(const QStringList &texts) const = 0;
    virtual QString divide(const QString &a, const QString &b) const = 0;
    virtual QString addDays(const QString &date, const QString &days) const = 0;
    virtual QString daysBetween(const QString &a, const QString &b) const = 0;
    virtual QString isNotDistinct(const QString &a, const QString &b) const = 0;
    // A number the database's own arithmetic computed, where it is compared
    // (a + b = 30.399): as Oracle's decimal arithmetic would have it.
    virtual QString comparedNumber(const QString &sql) const { return sql; }
    virtual QString like(const QString &value, const QString &pattern, const QString &escape) const = 0;
    // TRIM: mode L, T or B; character "NULL" when none was given.
    virtual QString trim(const QString &mode, const QString &character, const QString &source) const = 0;
    // EXTRACT(field FROM date): YEAR, MONTH, DAY, HOUR, MINUTE or SECOND.
    virtual QString extract(const QString &field, const QString &date) const = 0;

    // A built-in function of the function table, its arguments translated.
    virtual Bound function(const FunctionCall &call) const = 0;
    // A server routine (registry id) with its translated arguments.
    virtual QString routineCall(const Routine &routine, int id, const std::vector<Bound> &arguments) const = 0;

    // DML: a value for a whole-number key column (column is "SCHEMA.TABLE.COLUMN"),
    // and a number rounded to a column's scale.
    virtual QString keyValue(const QString &value, const QString &column) const = 0;
    virtual QString roundedToScale(const QString &value, int scale) const = 0;

protected:
    virtual QString textToNumber(const QString &sql) const = 0;
    virtual QString textToDate(const QString &sql) const = 0;
    virtual QString dateToText(const QString &sql) const = 0;
    virtual QString numberToText(const QString &sql) const = 0;
    // A number where text is wanted and no conversion was asked for (an
    // argument of a text function or of ||).
    virtual QString numberAsText(const QString &sql) const = 0;
    // A value of unknown type (NULL, or a bind holding NULL) where text is wanted.
    virtual QString unknownAsText(const QString &sql) const = 0;
};

} // namespace korva::sql
