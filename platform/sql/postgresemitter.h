// The statements of a PostgreSQL 15 server with the orafce extension (its
// functions in the schemas oracle and public). Names map as servername.h
// says and are always quoted; numbers are the server's numeric and dates its
// timestamp(0); where Oracle's NULL rules differ ('' is NULL, || skips NULL,
// DECODE matches NULL) the text says so explicitly. What the server cannot do
// as Oracle does is refused with ORA-03001 when the statement is translated.
//
// The text depends on the session's date format and numeric characters
// (implicit conversions of dates and numbers to text are written with them),
// and on whether the session has a fixed clock (SYSDATE is then the bind
// sysdateBind, else the server's local time).
#pragma once

#include "platform/sql/emitter.h"

namespace korva::sql {

class PostgresEmitter : public Emitter
{
public:
    explicit PostgresEmitter(const TranslationContext &context);

    Dialect dialect() const override { return Dialect::PostgreSql; }

    QString tableName(const TableInfo &table) const override;
    QString targetName(const TableInfo &table) const override;
    QString columnName(const QString &oracleName) const override;
    QString rowid(const QString &source) const override;
    bool expandsViews() const override { return false; }
    QString crossJoin(const QString &from, const QString &item) const override;
    QString derivedTable(const QString &query) const override;
    QString scalarSubquery(const QString &query) const override;
    bool sortsGroupsOnceInOrder() const override { return false; }
    QString keptApart(const QString &derivedTable) const override { return derivedTable; }

    QString parameter(const QString &marker, Type type) const override;
    QString positionalParameter(int position) const override;
    QString user() const override;
    QString sysdate() const override;
    bool clockIsBind() const override { return true; }

    QString concat(const QStringList &texts) const override;
    QString divide(const QString &a, const QString &b) const override;
    QString addDays(const QString &date, const QString &days) const override;
    QString daysBetween(const QString &a, const QString &b) const override;
    QString isNotDistinct(const QString &a, const QString &b) const override;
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
    QString numberAsText(const QString &sql) const override { return numberToText(sql); }
    QString unknownAsText(const QString &sql) const override;

private:
    void requireDecimalPoint() const;

    QString m_dateFormat;         // the session's, as Oracle writes it
    QString m_numericCharacters;  // decimal, group
};

} // namespace korva::sql
