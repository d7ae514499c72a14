// PostgreSQL text for each construct (see postgresemitter.h).
#include "platform/sql/postgresemitter.h"

#include "platform/sql/functiontranslation.h"
#include "platform/sql/postgresformat.h"
#include "platform/sql/routines.h"
#include "platform/sql/servername.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/translator.h"

namespace korva::sql {

PostgresEmitter::PostgresEmitter(const TranslationContext &context)
{
    const SessionState defaults;
    const SessionState &session = context.session ? *context.session : defaults;
    m_dateFormat = session.nlsDateFormat;
    m_numericCharacters = session.nlsNumericCharacters;
}

// A session-scoped table's rows are the connection's own temporary copy,
// which the connection makes when it first finds the table.
QString PostgresEmitter::tableName(const TableInfo &table) const
{
    if (table.sessionScoped)
        return serverSessionTable(table.schema, table.name);
    return serverIdentifier(table.schema) + u'.' + serverIdentifier(table.name);
}

QString PostgresEmitter::targetName(const TableInfo &table) const
{
    return tableName(table);
}

QString PostgresEmitter::columnName(const QString &oracleName) const
{
    return serverIdentifier(oracleName);
}

QString PostgresEmitter::rowid(const QString &) const
{
    unsupportedOnServer(QStringLiteral("ROWID"));
}

// A comma binds looser than JOIN on the server: a later ON could not see the sources before it.
QString PostgresEmitter::crossJoin(const QString &from, const QString &item) const
{
    return from + QStringLiteral(" CROSS JOIN ") + item;
}

QString PostgresEmitter::derivedTable(const QString &query) const
{
    return QStringLiteral("(%1) AS q").arg(query);
}

// The server refuses a second row itself (SQLSTATE 21000, Oracle's ORA-01427).
QString PostgresEmitter::scalarSubquery(const QString &query) const
{
    return u'(' + query + u')';
}

// A bind of unknown type (NULL) stays untyped for the server to infer from its place.
QString PostgresEmitter::parameter(const QString &marker, Type type) const
{
    switch (type) {
    case Type::Number: return QStringLiteral("CAST(%1 AS numeric)").arg(marker);
    case Type::Text: return QStringLiteral("CAST(%1 AS text)").arg(marker);
    case Type::Date: return QStringLiteral("CAST(%1 AS timestamp(0))").arg(marker);
    case Type::Blob: return QStringLiteral("CAST(%1 AS bytea)").arg(marker);
    case Type::Unknown: break;
    }
    return marker;
}

QString PostgresEmitter::positionalParameter(int position) const
{
    return QStringLiteral("$%1").arg(position);
}

// current_user would be the role a SET ROLE enabled; USER is who logged in.
QString PostgresEmitter::user() const
{
    return QStringLiteral("CAST(session_user AS text)");
}

QString PostgresEmitter::sysdate() const
{
    return QStringLiteral("localtimestamp(0)");
}

// concat() skips NULLs, as Oracle's || does; an empty result is NULL in Oracle.
QString PostgresEmitter::concat(const QStringList &texts) const
{
    return QStringLiteral("NULLIF(%1, '')").arg(variadicCall(QStringLiteral("concat"), texts));
}

// The server would divide to about 20 digits; Oracle's quotient has 40, so 1/3*3 is 1 again.
QString PostgresEmitter::divide(const QString &a, const QString &b) const
{
    return QStringLiteral("(CAST(%1 AS numeric(1000, 40)) / %2)").arg(a, b);
}

// Days with a fraction, on whole seconds as Oracle's dates are.
QString PostgresEmitter::addDays(const QString &date, const QString &days) const
{
    return QStringLiteral("CAST(%1 + make_interval(secs => CAST(%2 AS numeric) * 86400) AS timestamp(0))").arg(date, days);
}

QString PostgresEmitter::daysBetween(const QString &a, const QString &b) const
{
    return QStringLiteral("(EXTRACT(EPOCH FROM (%1 - %2)) / 86400)").arg(a, b);
}

QString PostgresEmitter::isNotDistinct(const QString &a, const QString &b) const
{
    return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(a, b);
}

// The server's LIKE escapes with a backslash unless told otherwise; Oracle's does not.
QString PostgresEmitter::like(const QString &value, const QString &pattern, const QString &escape) const
{
    return QStringLiteral("(%1 LIKE %2 ESCAPE %3)").arg(value, pattern, escape.isNull() ? QStringLiteral("''") : escape);
}

QString PostgresEmitter::trim(const QString &mode, const QString &character, const QString &source) const
{
    const QString side = mode == QLatin1String("L") ? QStringLiteral("LEADING")
        : mode == QLatin1String("T")                ? QStringLiteral("TRAILING")
                                                    : QStringLiteral("BOTH");
    const QString what = character == QLatin1String("NULL") ? QString() : character + u' ';
    return QStringLiteral("NULLIF(trim(%1 %2FROM %3), '')").arg(side, what, source);
}

QString PostgresEmitter::extract(const QString &field, const QString &date) const
{
    return QStringLiteral("EXTRACT(%1 FROM %2)").arg(field, date);
}

Bound PostgresEmitter::function(const FunctionCall &call) const
{
    if (!call.function.postgres)
        unsupportedOnServer(QLatin1String(call.function.name));
    return call.function.postgres(call);
}

QString PostgresEmitter::routineCall(const Routine &routine, int, const std::vector<Bound> &arguments) const
{
    QStringList parts;
    for (const Bound &b : arguments)
        parts << b.sql;
    return QStringLiteral("%1(%2)").arg(serverRoutineName(routine.name), parts.join(QStringLiteral(", ")));
}

// The server's NOT NULL constraint refuses a NULL key.
QString PostgresEmitter::keyValue(const QString &value, const QString &) const
{
    return roundedToScale(value, 0);
}

QString PostgresEmitter::roundedToScale(const QString &value, int scale) const
{
    return QStringLiteral("round(CAST(%1 AS numeric), %2)").arg(value, QString::number(scale));
}

void PostgresEmitter::requireDecimalPoint() const
{
    if (!m_numericCharacters.startsWith(u'.'))
        unsupportedOnServer(QStringLiteral("NLS_NUMERIC_CHARACTERS '%1'").arg(m_numericCharacters));
}

QString PostgresEmitter::textToNumber(const QString &sql) const
{
    requireDecimalPoint();
    return QStringLiteral("sys.\"korva$number\"(%1)").arg(sql);
}

QString PostgresEmitter::textToDate(const QString &sql) const
{
    return serverDateFromText(sql, m_dateFormat);
}

QString PostgresEmitter::dateToText(const QString &sql) const
{
    return QStringLiteral("to_char(%1, %2)").arg(sql, textLiteral(serverDateFormat(m_dateFormat, FormatUse::Writing)));
}

// Oracle writes a number to 38 decimals at most, without trailing zeros and
// without a zero before the point: 0.50 is .5.
QString PostgresEmitter::numberToText(const QString &sql) const
{
    requireDecimalPoint();
    return QStringLiteral("regexp_replace(CAST(trim_scale(round(CAST(%1 AS numeric), 38)) AS text), '^(-?)0[.]', '\\1.')").arg(sql);
}

// The server cannot tell the type of an untyped bind in concat() or IS NULL: it is NULL, as text.
QString PostgresEmitter::unknownAsText(const QString &sql) const
{
    return sql.startsWith(u'?') ? QStringLiteral("CAST(%1 AS text)").arg(sql) : sql;
}

} // namespace korva::sql
