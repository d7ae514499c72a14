// The ora_* conversion calls the translator wraps around an expression whose
// type differs from the one its place asks for.
#include "platform/sql/conversion.h"

#include "platform/sql/error.h"

namespace korva::sql {

void inconsistentTypes(Type expected, Type got)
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

namespace {

// Text becomes the target type through its ora_ function; the one type Oracle
// never turns into the target implicitly is refused.
QString fromText(const Bound &b, Type target, const char *function, Type refused)
{
    if (b.type == Type::Text)
        return QStringLiteral("%1(%2)").arg(QLatin1String(function), b.sql);
    if (b.type == refused)
        inconsistentTypes(target, refused);
    return b.sql;
}

} // namespace

QString asNumber(const Bound &b)
{
    return fromText(b, Type::Number, "ora_to_number", Type::Date);
}

QString asText(const Bound &b)
{
    if (b.type == Type::Date)
        return QStringLiteral("ora_date_text(%1)").arg(b.sql);
    return b.sql;
}

QString asDate(const Bound &b)
{
    return fromText(b, Type::Date, "ora_to_date", Type::Number);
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

} // namespace korva::sql
