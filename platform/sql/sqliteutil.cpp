#include "platform/sql/sqliteutil.h"

#include "platform/sql/error.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace korva::sql {

void execSqlite(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc);
}

void execSqlite(sqlite3 *db, const QString &sql)
{
    execSqlite(db, sql.toUtf8().constData());
}

static QString quotedOracleName(const QString &qualified)
{
    // "S.T.C" -> "S"."T"."C"
    QStringList parts = qualified.split(u'.');
    for (QString &part : parts)
        part = u'"' + part + u'"';
    return parts.join(u'.');
}

void throwSqliteError(sqlite3 *db, int rc)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (message.startsWith(QLatin1String("ORA-")))
        throw SqlError::fromText(message);
    const int extended = sqlite3_extended_errcode(db);
    static const QRegularExpression notNull(QStringLiteral("^NOT NULL constraint failed: (.*)$"));
    static const QRegularExpression unique(QStringLiteral("^UNIQUE constraint failed: ([^.]*\\.[^.]*)\\."));
    static const QRegularExpression length(QStringLiteral("^CHECK constraint failed: len\\$(.*)$"));
    if (extended == SQLITE_CONSTRAINT_NOTNULL) {
        const auto m = notNull.match(message);
        throw SqlError(1400, QStringLiteral("cannot insert NULL into (%1)").arg(quotedOracleName(m.captured(1))));
    }
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        const auto m = unique.match(message);
        throw SqlError(1, QStringLiteral("unique constraint (%1) violated").arg(m.captured(1)));
    }
    if (extended == SQLITE_CONSTRAINT_CHECK && length.match(message).hasMatch())
        throw SqlError(12899, QStringLiteral("value too large for column %1").arg(quotedOracleName(length.match(message).captured(1))));
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw SqlError(54, QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired"));
    if (rc == SQLITE_CANTOPEN || rc == SQLITE_NOTADB)
        throw SqlError(1034, QStringLiteral("ORACLE not available"));
    throw SqlError(600, QStringLiteral("internal error code, arguments: [%1]").arg(message));
}

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc);
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : SqliteStatement(db, sql.toUtf8().constData())
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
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
    while (step()) {
    }
}

QString SqliteStatement::columnText(int index) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)) : QString();
}

QByteArray SqliteStatement::columnBlob(int index) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    return data ? QByteArray(data, sqlite3_column_bytes(m_stmt, index)) : QByteArray();
}

long long SqliteStatement::columnInt(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

bool SqliteStatement::columnIsNull(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

} // namespace korva::sql
