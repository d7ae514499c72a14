// The engine's own statements on SQLite, and SQLite's failures turned into
// the Oracle errors a caller expects (constraint names carry which one).
#include "platform/sql/sqliteutil.h"

#include "platform/sql/error.h"
#include "platform/sql/utf.h"

#include <QRegularExpression>

#include <cctype>
#include <cstring>

#include <sqlite3.h>

namespace korva::sql {

// Runs SQL from its text to its last row and turns SQLite's failure codes into thrown SqlErrors. A
// SqliteStatement compiles its text in the constructor through prepareOne, takes its binds, is
// stepped row by row and finalizes itself when it goes out of scope; execSqlite does this in one
// go for SQL without binds. prepareOne and step hand bad codes to throwSqliteError, which reads
// the message from the connection, so no other call on that connection may come in between.
void execSqlite(sqlite3 *db, const char *sql)
{
    SqliteStatement(db, sql).stepDone();
}

void execSqlite(sqlite3 *db, const QString &sql)
{
    SqliteStatement(db, sql).stepDone();
}

static QString quotedOracleName(const QString &qualified)
{
    // "S.T.C" -> "S"."T"."C"
    QStringList parts = qualified.split(u'.');
    for (QString &part : parts)
        part = u'"' + part + u'"';
    return parts.join(u'.');
}

// Accepts exactly one statement and hands its ownership to the caller, who must finalize it. A
// negative byte count means the text runs to its NUL.
sqlite3_stmt *prepareOne(sqlite3 *db, const char *sql, int bytes, unsigned flags)
{
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, bytes, flags, &statement, &tail);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc);
    const char *end = bytes < 0 ? nullptr : sql + bytes;
    // The cast keeps bytes above 127 from reaching isspace as negative values, which is undefined.
    while (tail && (end ? tail < end : *tail) && std::isspace(static_cast<unsigned char>(*tail)))
        ++tail;
    // Blank or comment-only text compiles to no statement, and "SELECT 1; SELECT 2" leaves "SELECT
    // 2" in the tail; both are refused. "SELECT 1; " passes, as only a blank is left.
    if (!statement || (tail && (end ? tail < end : *tail))) {
        sqlite3_finalize(statement);
        throw SqlError(933, QStringLiteral("SQL command not properly ended"));
    }
    return statement;
}

// Each path ends in a throw, so callers need no return after it.
void throwSqliteError(sqlite3 *db, int rc)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    // Text that already carries an Oracle code keeps it, so this comes before SQLite's own codes
    // are judged.
    if (message.startsWith(QLatin1String("ORA-")))
        throw SqlError::fromText(message);
    const int extended = sqlite3_extended_errcode(db);
    static const QRegularExpression notNull(QStringLiteral("^NOT NULL constraint failed: (.*)$"));
    // Captures schema and table from the first column listed: "HR.EMP.ID, HR.EMP.NO" gives HR.EMP.
    static const QRegularExpression unique(QStringLiteral("^UNIQUE constraint failed: ([^.]*\\.[^.]*)\\."));
    static const QRegularExpression typeCheck(QStringLiteral("^CHECK constraint failed: (len|prec|num)\\$(.*)$"));
    if (extended == SQLITE_CONSTRAINT_NOTNULL) {
        const auto m = notNull.match(message);
        throw SqlError(1400, QStringLiteral("cannot insert NULL into (%1)").arg(quotedOracleName(m.captured(1))));
    }
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        const auto m = unique.match(message);
        throw SqlError(1, QStringLiteral("unique constraint (%1) violated").arg(m.captured(1)));
    }
    // The CHECK's name says which error to raise: len$HR.EMP.NAME becomes 12899 for
    // "HR"."EMP"."NAME", while prec$ and num$ need only their prefix.
    if (const auto m = typeCheck.match(message); extended == SQLITE_CONSTRAINT_CHECK && m.hasMatch()) {
        if (m.captured(1) == QLatin1String("len"))
            throw SqlError(12899, QStringLiteral("value too large for column %1").arg(quotedOracleName(m.captured(2))));
        if (m.captured(1) == QLatin1String("prec"))
            throw SqlError(1438, QStringLiteral("value larger than specified precision allowed for this column"));
        throw SqlError(1426, QStringLiteral("numeric overflow"));
    }
    // Limits and misuses SQLite names in its own words, in Oracle's.
    static const struct {
        const char *sqlite;
        int code;
        const char *oracle;
    } named[] = {
        {"parser stack overflow", 3095, "expression level is too deep, maximum 30 nested function calls once translated"},
        {"Expression tree is too large", 3095, "expression level is too deep, maximum 1000 once translated"},
        {"too many arguments on function", 939, "too many arguments for function"},
        {"misuse of aggregate", 934, "group function is not allowed here"},
        {"aggregate functions are not allowed", 934, "group function is not allowed here"},
        {"misuse of window function", 30483, "window functions are not allowed here"},
        {"unrecognized token", 911, "invalid character"},
        {"too many columns", 1792, "maximum number of columns in a table or view is 1000"},
        {"integer overflow", 1426, "numeric overflow"},
    };
    // Matches the start of the message, case included, and wins over the result codes tested
    // below.
    for (const auto &n : named)
        if (message.startsWith(QLatin1String(n.sqlite)))
            throw SqlError(n.code, QString::fromLatin1(n.oracle));
    if (rc == SQLITE_INTERRUPT)
        throw SqlError(1013, QStringLiteral("user requested cancel of current operation"));
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw SqlError(54, QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired"));
    if (rc == SQLITE_CANTOPEN || rc == SQLITE_NOTADB)
        throw SqlError(1034, QStringLiteral("ORACLE not available"));
    // A full disk or a failing device: the database, and the system's reason
    // where SQLite kept it, else SQLite's ("database or disk is full").
    if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) {
        const char *file = sqlite3_db_filename(db, "main");
        const int systemError = sqlite3_system_errno(db);
        throw SqlError(27072, QStringLiteral("File I/O error (database %1): %2")
                                  .arg(QString::fromUtf8(file ? file : ""),
                                       systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : message));
    }
    // Whatever nothing above recognized keeps SQLite's own message as the argument.
    throw SqlError(600, QStringLiteral("internal error code, arguments: [%1]").arg(message));
}

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    m_stmt = prepareOne(db, sql, -1);
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // SQLite keeps its own copy of the SQL, so the local buffer may go once this returns.
    m_stmt = prepareOne(db, utf8.constData(), int(utf8.size()));
}

SqliteStatement::~SqliteStatement()
{
    // If the constructor throws, this does not run; prepareOne has then left nothing to finalize.
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as the buffer dies on return. Indexes start at
    // 1, and a null QString is bound as empty text; use bindNull for NULL.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindInt(int index, long long value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwSqliteError(m_db, rc);
}

void SqliteStatement::stepDone()
{
    // Rows are dropped, but stepping must go on until SQLITE_DONE for the statement to complete.
    while (step()) {
    }
}

QString SqliteStatement::columnText(int index) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    // The text is fetched first because that may convert the value, and the byte count must be
    // that of the converted text. NULL gives a null QString.
    return text ? textFromUtf8(text, sqlite3_column_bytes(m_stmt, index)) : QString();
}

QByteArray SqliteStatement::columnBlob(int index) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    // SQLite returns no pointer for an empty blob either, so only columnIsNull tells it from NULL.
    return data ? QByteArray(data, sqlite3_column_bytes(m_stmt, index)) : QByteArray();
}

long long SqliteStatement::columnInt(int index) const
{
    // NULL reads as 0 here.
    return sqlite3_column_int64(m_stmt, index);
}

bool SqliteStatement::columnIsNull(int index) const
{
    // Ask this before reading the value in another type: after a conversion SQLite leaves the
    // column's type undefined.
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

} // namespace korva::sql
