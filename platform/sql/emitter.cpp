// Oracle's implicit conversions, on top of each dialect's conversion
// primitives, and the emitter a translation context asks for.
#include "platform/sql/emitter.h"

#include "platform/sql/postgresemitter.h"
#include "platform/sql/sqliteemitter.h"
#include "platform/sql/translator.h"

namespace korva::sql {

std::unique_ptr<Emitter> Emitter::create(const TranslationContext &context)
{
    // With no default label, a compiler that checks enum switches can point out a new dialect that
    // has no case here; until it gets one, it would fall through to the SQLite emitter.
    switch (context.dialect) {
    case Dialect::Sqlite: break;
    case Dialect::PostgreSql: return std::make_unique<PostgresEmitter>(context);
    }
    return std::make_unique<SqliteEmitter>();
}

QString Emitter::asNumber(const Bound &b) const
{
    if (b.type == Type::Text)
        return textToNumber(b.sql);
    if (b.type == Type::Date)
        inconsistentTypes(Type::Number, Type::Date);
    // Number, Blob and Unknown pass unchanged, so a NULL literal needs no cast here.
    return b.sql;
}

QString Emitter::asText(const Bound &b) const
{
    if (b.type == Type::Date)
        return dateToText(b.sql);
    if (b.type == Type::Number)
        return numberAsText(b.sql);
    if (b.type == Type::Unknown)
        return unknownAsText(b.sql);
    return b.sql;
}

QString Emitter::asDate(const Bound &b) const
{
    if (b.type == Type::Text)
        return textToDate(b.sql);
    if (b.type == Type::Number)
        inconsistentTypes(Type::Date, Type::Number);
    return b.sql;
}

QString Emitter::convert(const Bound &b, Type target) const
{
    switch (target) {
    case Type::Number: return asNumber(b);
    case Type::Text:
        // Has to come before asText, which would write the number with numberAsText, the form for
        // text wanted only by context.
        if (b.type == Type::Number)
            return numberToText(b.sql);
        return asText(b);
    case Type::Date: return asDate(b);
    case Type::Blob:
    case Type::Unknown: break;
    }
    return b.sql;
}

std::pair<QString, QString> Emitter::comparable(const Bound &a, const Bound &b) const
{
    if (a.type == b.type || a.type == Type::Unknown || b.type == Type::Unknown)
        return {a.sql, b.sql};
    // Text against a Number goes through textToNumber and against a Date through textToDate; the
    // other side stays as written.
    if (a.type == Type::Text)
        return {convert(a, b.type), b.sql};
    if (b.type == Type::Text)
        return {a.sql, convert(b, a.type)};
    // Reached by pairs such as Number and Date; the call must throw, since no return follows it.
    inconsistentTypes(a.type, b.type);
}

} // namespace korva::sql
