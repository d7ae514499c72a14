/*
 * Maps column types in both directions by splitting a type into its name and its parenthesized
 * arguments and then testing names in order, the first match winning. The two directions are not
 * exact inverses: several types share one target, and each function ends in a catch-all, numeric
 * one way and CLOB the other.
 */
#include "platform/sql/servercolumntype.h"

#include "platform/sql/columntype.h"

#include <QStringList>

namespace korva::sql {

namespace {

// "NAME(a,b)" -> NAME and the text between the parentheses.
std::pair<QString, QString> split(const QString &type)
{
    const int open = int(type.indexOf(u'('));
    if (open < 0)
        return {type.trimmed(), QString()};
    const int close = int(type.indexOf(u')', open));
    // Words after the parentheses stay in the name: "timestamp(0) without time zone" gives
    // "timestamp without time zone" and "0". Blanks leave the arguments, so "10, 3" becomes
    // "10,3".
    return {(type.left(open) + type.mid(close + 1)).simplified(), type.mid(open + 1, close - open - 1).remove(u' ')};
}

} // namespace

QString serverColumnType(const QString &declaredType)
{
    const auto [name, arguments] = split(declaredType.toUpper());
    if (name == QLatin1String("DATE"))
        return QStringLiteral("timestamp(0)");
    if (name == QLatin1String("TIMESTAMP"))
        return QStringLiteral("timestamp(%1)").arg(arguments.isEmpty() ? QStringLiteral("6") : arguments);
    // Must come before the general length test below, which would turn a fixed-length type into
    // varchar. A missing length counts as 1.
    if (name == QLatin1String("CHAR") || name == QLatin1String("NCHAR"))
        return QStringLiteral("char(%1)").arg(textLength(declaredType).value_or(1));
    if (const auto length = textLength(declaredType))
        return QStringLiteral("varchar(%1)").arg(*length);
    // Reached only when textLength found no length, so a character type here has no limit to carry
    // over.
    if (name.contains(QLatin1String("CLOB")) || name == QLatin1String("LONG") || name.contains(QLatin1String("CHAR")))
        return QStringLiteral("text");
    if (name == QLatin1String("BLOB") || name == QLatin1String("RAW"))
        return QStringLiteral("bytea");
    if (const auto limits = numberLimits(declaredType))
        return QStringLiteral("numeric(%1,%2)").arg(limits->precision).arg(limits->scale);
    return QStringLiteral("numeric"); // NUMBER, FLOAT and the binary floating types: decimal, as Oracle's NUMBER
}

QString declaredTypeOfServerType(const QString &formattedType)
{
    const auto [name, arguments] = split(formattedType.toLower());
    if (name == QLatin1String("numeric")) {
        if (arguments.isEmpty())
            return QStringLiteral("NUMBER");
        const QStringList parts = arguments.split(u',');
        // A zero or missing scale is dropped: "10,0" reads as NUMBER(10), while "10,3" keeps both
        // parts as NUMBER(10,3).
        return parts.value(1, QStringLiteral("0")) == QLatin1String("0") ? QStringLiteral("NUMBER(%1)").arg(parts[0])
                                                                         : QStringLiteral("NUMBER(%1)").arg(arguments);
    }
    // The precisions of the three integer types are the digits of their largest values: 32767 has
    // 5, 2147483647 has 10, and bigint's has 19.
    if (name == QLatin1String("smallint"))
        return QStringLiteral("NUMBER(5)");
    if (name == QLatin1String("integer"))
        return QStringLiteral("NUMBER(10)");
    if (name == QLatin1String("bigint"))
        return QStringLiteral("NUMBER(19)");
    if (name == QLatin1String("real") || name == QLatin1String("double precision"))
        return QStringLiteral("NUMBER");
    if (name == QLatin1String("character varying"))
        return arguments.isEmpty() ? QStringLiteral("VARCHAR2(4000)") : QStringLiteral("VARCHAR2(%1)").arg(arguments);
    if (name == QLatin1String("character"))
        return QStringLiteral("CHAR(%1)").arg(arguments.isEmpty() ? QStringLiteral("1") : arguments);
    // DATE is stored as timestamp(0), so zero fractional digits must be caught here, before the
    // general timestamp case, for a DATE column to read back as DATE.
    if (name == QLatin1String("date") || (name.startsWith(QLatin1String("timestamp")) && arguments == QLatin1String("0")))
        return QStringLiteral("DATE");
    if (name.startsWith(QLatin1String("timestamp")))
        return QStringLiteral("TIMESTAMP(%1)").arg(arguments.isEmpty() ? QStringLiteral("6") : arguments);
    if (name == QLatin1String("bytea"))
        return QStringLiteral("BLOB");
    return QStringLiteral("CLOB"); // text and whatever else the server keeps: read as text
}

} // namespace korva::sql
