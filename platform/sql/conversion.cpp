// The error of a value whose type Oracle does not convert to the one its place asks for.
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

bool isNullLiteral(const Bound &b)
{
    return b.type == Type::Unknown && b.sql == QLatin1String("NULL");
}

} // namespace korva::sql
