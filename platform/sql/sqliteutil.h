// Thin RAII helpers over the SQLite C API for the engine's own statements.
#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::sql {

// Prepares exactly one statement. A text holding anything after its first
// statement is refused (ORA-00933): no text composed from a statement ever
// runs as several. bytes < 0: sql ends at its NUL.
sqlite3_stmt *prepareOne(sqlite3 *db, const char *sql, int bytes = -1, unsigned flags = 0);

// Runs one statement that returns no rows; throws SqlError on failure.
void execSqlite(sqlite3 *db, const char *sql);
void execSqlite(sqlite3 *db, const QString &sql);

// Turns the connection's last error into an SqlError: texts that already carry
// an ORA code keep it, SQLite's own errors get their Oracle counterparts.
[[noreturn]] void throwSqliteError(sqlite3 *db, int rc);

class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bindText(int index, const QString &value);
    void bindBlob(int index, const QByteArray &value);
    void bindInt(int index, long long value);
    void bindNull(int index);
    bool step();     // true while a row is there
    void stepDone(); // runs a statement that returns no rows
    QString columnText(int index) const;
    QByteArray columnBlob(int index) const;
    long long columnInt(int index) const;
    bool columnIsNull(int index) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace korva::sql
