// The SQLite functions that need the session behind the statement: calls of
// server routines, USER, errors raised inside a statement, and date tags.
#include "platform/sql/sessionfunctions.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/routines.h"
#include "platform/sql/utf.h"

#include "platform/invariant/invariant.h"

#include <sqlite3.h>

namespace korva::sql {

// The pointer registerSessionFunctions gave SQLite. No destructor goes with it, so SQLite never
// frees it and the Connection must live as long as its functions can be called.
static Connection *connectionOf(sqlite3_context *context)
{
    return static_cast<Connection *>(sqlite3_user_data(context));
}

static void resultError(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

// SQLite has no date type, so a real carrying dateSubtype becomes a date and a real without it a
// number. The subtype is looked at on reals alone, which is why tagDateFunction turns whole
// numbers into reals first.
static Value valueOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return Value(std::int64_t(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        if (sqlite3_value_subtype(value) == dateSubtype)
            return Value(DateValue{sqlite3_value_double(value)});
        return Value(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return Value(textFromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value)));
    case SQLITE_BLOB:
        return Value(QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default:
        return Value();
    }
}

// A date goes back as its bare day count, without the subtype: passed on to another routine, it
// must be tagged again to arrive as a date.
static void setResult(sqlite3_context *context, const Value &value)
{
    if (value.isNull()) {
        sqlite3_result_null(context);
    } else if (value.isInteger()) {
        sqlite3_result_int64(context, value.toInteger());
    } else if (value.isReal() || value.isDate()) {
        sqlite3_result_double(context, value.toDouble());
    } else if (value.isText()) {
        const QByteArray utf8 = value.toText().toUtf8();
        if (utf8.isEmpty())
            sqlite3_result_null(context); // Oracle has no empty text
        else
            sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray blob = value.toBlob();
        sqlite3_result_blob(context, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
}

// The first argument is the routine's id in the registry, the rest are the routine's own. C++
// exceptions must not pass through SQLite's C frames, so failures of the body are turned into
// SQLite errors here.
static void routineFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    KORVA_ASSERT(argc >= 1); // the translator always passes the routine's id
    Connection *connection = connectionOf(context);
    const Routine *routine = connection->routines().at(sqlite3_value_int(argv[0]));
    if (!routine) {
        resultError(context, QStringLiteral("ORA-06508: PL/SQL: could not find program unit being called"));
        return;
    }
    std::vector<Value> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(valueOf(argv[i]));
    try {
        RoutineContext routineContext{*connection, connection->session()};
        // Held while the body runs and given up on leaving the try block, by return or by
        // exception. Meanwhile SqliteConnection's checks of table access and execution let the
        // routine through, whatever the user's own grants.
        Connection::DefinerRights rights(*connection);
        setResult(context, routine->body(routineContext, arguments));
    } catch (const SqlError &error) {
        resultError(context, error.text());
    } catch (const std::exception &error) {
        // An exception that is no SqlError has no Oracle code of its own, so it is reported as
        // ORA-06512 with the routine's name and the exception's words.
        resultError(context, SqlError(6512, QStringLiteral("at \"%1\": %2").arg(routine->name, QString::fromUtf8(error.what()))).text());
    }
}

static void userFunction(sqlite3_context *context, int, sqlite3_value **)
{
    setResult(context, Value(connectionOf(context)->session().user));
}

// The code comes from the statement's text. 1427 has its own message; other codes keep their
// number with the bare word "error".
static void errorFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const int code = sqlite3_value_int(argv[0]);
    QString message;
    switch (code) {
    case 1427: message = QStringLiteral("single-row subquery returns more than one row"); break;
    default: message = QStringLiteral("error"); break;
    }
    resultError(context, SqlError(code, message).text());
}

// Handing the value over with sqlite3_result_value keeps its storage class, so a key column is
// stored as it was given.
static void notNullFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    // 'ERP.PEDIDO.ID' is shown as "ERP"."PEDIDO"."ID". The split is at each dot, so the three
    // names must hold none themselves.
    QStringList parts = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1]))).split(u'.');
    for (QString &part : parts)
        part = u'"' + part + u'"';
    resultError(context, SqlError(1400, QStringLiteral("cannot insert NULL into (%1)").arg(parts.join(u'.'))).text());
}

static void tagDateFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL, text and blobs pass unchanged. For a number the calls below replace this result: 45000
    // becomes the real 45000.0 with the date subtype.
    sqlite3_result_value(context, argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT || sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        sqlite3_result_subtype(context, dateSubtype);
    }
}

void registerSessionFunctions(sqlite3 *db, Connection *connection)
{
    // The count -1 admits any number of arguments. The function is not declared deterministic,
    // since a routine may read or change session state and SQLite must not assume that equal calls
    // give equal results.
    sqlite3_create_function_v2(db, "ora_routine", -1, SQLITE_UTF8, connection, routineFunction, nullptr, nullptr, nullptr);
    // USER never changes within a session: deterministic lets SQLite use indexes on it.
    sqlite3_create_function_v2(db, "ora_user", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, connection, userFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ora_error", 1, SQLITE_UTF8, connection, errorFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ora_not_null", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, connection, notNullFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ora_tag_date", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, connection, tagDateFunction, nullptr, nullptr, nullptr);
}

} // namespace korva::sql
