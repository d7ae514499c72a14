// The SQLite statements of the embedded database: Oracle's rules that SQLite
// lacks are ora_* functions the engine registers (oraclefunctions.h,
// sessionfunctions.h); tables are one SQLite table each, "SCHEMA.TABLE".
#pragma once

#include "platform/sql/emitter.h"

namespace korva::sql {

// Turns each construct into a fragment of SQLite text by wrapping the texts of its operands, so
// larger expressions grow from the results of earlier calls. It holds no state and runs nothing: a
// check such as the one for a subquery with too many rows is written into the SQL and fires only
// when the statement runs. Operands go in as they are given, so they must already be valid SQLite
// text.
class SqliteEmitter : public Emitter
{
public:
    Dialect dialect() const override { return Dialect::Sqlite; }

    QString tableName(const TableInfo &table) const override;
    QString targetName(const TableInfo &table) const override;
    QString columnName(const QString &oracleName) const override;
    QString rowid(const QString &source) const override;
    bool expandsViews() const override { return true; }
    QString crossJoin(const QString &from, const QString &item) const override;
    QString derivedTable(const QString &query) const override;
    // The query must name its column c1. No row gives NULL, as MAX over nothing does, one row
    // gives its value, and two or more reach ora_error(1427).
    QString scalarSubquery(const QString &query) const override;
    bool sortsGroupsOnceInOrder() const override { return true; }
    // The text must end in its closing parenthesis, since the clause goes in before the last
    // character: "(SELECT 1)" becomes "(SELECT 1 LIMIT -1 OFFSET 0)".
    QString keptApart(const QString &derivedTable) const override;

    QString parameter(const QString &marker, Type type) const override;
    // The position is ignored: SQLite numbers bare question marks as they appear in the text, so
    // values must be bound in that order.
    QString positionalParameter(int position) const override;
    QString user() const override;
    QString sysdate() const override;
    bool clockIsBind() const override { return false; }

    QString concat(const QStringList &texts) const override;
    QString divide(const QString &a, const QString &b) const override;
    QString addDays(const QString &date, const QString &days) const override;
    QString daysBetween(const QString &a, const QString &b) const override;
    QString isNotDistinct(const QString &a, const QString &b) const override;
    QString comparedNumber(const QString &sql) const override;
    QString like(const QString &value, const QString &pattern, const QString &escape) const override;
    QString trim(const QString &mode, const QString &character, const QString &source) const override;
    QString extract(const QString &field, const QString &date) const override;

    Bound function(const FunctionCall &call) const override;
    QString routineCall(const Routine &routine, int id, const std::vector<Bound> &arguments) const override;

    QString keyValue(const QString &value, const QString &column) const override;
    QString roundedToScale(const QString &value, int scale) const override;

protected:
    QString textToNumber(const QString &sql) const override;
    QString textToDate(const QString &sql) const override;
    QString dateToText(const QString &sql) const override;
    QString numberToText(const QString &sql) const override;
    QString numberAsText(const QString &sql) const override { return sql; }
    QString unknownAsText(const QString &sql) const override { return sql; }
};

} // namespace korva::sql
