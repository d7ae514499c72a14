// A database session on an embedded database file: logs a user in, runs
// Oracle statements with named binds, and keeps the session's state. Each
// statement is atomic: a failing one leaves the database as it was.
#pragma once

#include "platform/sql/catalog.h"
#include "platform/sql/securitycatalog.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/translator.h"
#include "platform/sql/value.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::sql {

class RoutineRegistry;
struct Routine;

// Bind values by name; names are matched without regard to case.
using Binds = QHash<QString, Value>;

class Connection;

// The rows of a query, fetched as they are read. Must not outlive its connection.
class Cursor
{
public:
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    bool next();                  // moves to the next row; false at the end
    Value value(int column) const; // of the current row
    // The current row as SQLite holds it, for readers that keep their own copies.
    bool isNull(int column) const;
    bool holdsNumber(int column) const; // integer or real
    double number(int column) const;
    QByteArrayView utf8(int column) const;

private:
    friend class Connection;
    Cursor(Connection &connection, sqlite3_stmt *statement, std::vector<ResultColumn> columns);

    Connection &m_connection;
    sqlite3_stmt *m_statement;
    std::vector<ResultColumn> m_columns;
};

class Connection
{
public:
    struct Options {
        std::shared_ptr<RoutineRegistry> routines; // the global registry when empty
    };

    // Logs in to an existing database file. An empty user logs in as the
    // file's owner, whom access to the file authenticates, as long as no one
    // else may read or write the file. Wrong users and passwords fail with
    // ORA-01017; a file that cannot serve with ORA-01034 saying why.
    static std::unique_ptr<Connection> open(const QString &path, const QString &user, const QString &password,
                                            Options options = {});
    // Creates a database file (":memory:" for a private in-memory one) holding
    // DUAL, owned by owner, and logs the owner in. The file is readable and
    // writable by its owner only from its first byte; ORA-01119 says why it
    // could not be created, and a failed creation leaves no file behind.
    static std::unique_ptr<Connection> create(const QString &path, const QString &owner, Options options = {});

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    struct Result {
        std::unique_ptr<Cursor> cursor; // queries
        int rowsAffected = 0;           // DML
    };
    // Runs any statement. Throws SqlError.
    Result execute(const QString &text, const Binds &binds = {});
    std::unique_ptr<Cursor> query(const QString &text, const Binds &binds = {});

    SessionState &session() { return m_session; }
    const RoutineRegistry &routines() const { return *m_routines; }
    sqlite3 *handle() const { return m_db; }

    // The SQLite text a query or DML statement becomes; for checks and support.
    Translation translate(const QString &text, const Binds &binds = {});

    // While alive, statements run with the rights of the routine's owner:
    // server routines read and write what their package may, whoever calls them.
    // Groups statements into one transaction, for bulk loads; rolled back
    // unless committed. Each statement inside stays atomic on its own.
    class Transaction
    {
    public:
        explicit Transaction(Connection &connection);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        Connection &m_connection;
        bool m_done = false;
    };

    class DefinerRights
    {
    public:
        explicit DefinerRights(Connection &connection) : m_connection(connection) { ++m_connection.m_definerDepth; }
        ~DefinerRights() { --m_connection.m_definerDepth; }
        DefinerRights(const DefinerRights &) = delete;
        DefinerRights &operator=(const DefinerRights &) = delete;

    private:
        Connection &m_connection;
    };

private:
    friend class Cursor;
    class StatementScope;
    Connection(sqlite3 *db, std::shared_ptr<RoutineRegistry> routines);
    sqlite3_stmt *prepareSql(const QString &sql);
    void release(sqlite3_stmt *statement);
    void runInternal(const char *sql);
    void runStatement(const ast::Statement &statement, const QString &text, const Binds &binds, Result &result);
    void runCall(const ast::Statement &call, const Binds &binds);
    void runDdl(const ast::Statement &statement);
    bool nameTaken(const QString &qualified);
    void createTable(const ast::Statement &statement, const QString &qualified);
    void createIndex(const ast::Statement &statement, const QString &qualified);
    void createView(const ast::Statement &statement, const QString &schema, const QString &qualified);
    void drop(const ast::Statement &statement, const QString &qualified);
    void alterSession(const ast::Statement &statement);
    sqlite3_stmt *prepare(const Translation &translation, const Binds &binds);
    TranslationContext context(const Binds &binds);
    // The session's rights, except inside a routine, which runs with its owner's.
    void checkTableAccess(const TableInfo &table, const QString &privilege);
    bool mayExecute(const Routine &routine);
    void schemaChanged();
    QString cacheKey(const QString &text, const Binds &binds) const;

    sqlite3 *m_db;
    std::shared_ptr<RoutineRegistry> m_routines;
    Catalog m_catalog;
    SessionState m_session;
    SecurityCatalog m_security{m_db, m_session};
    QHash<QString, std::shared_ptr<const Translation>> m_translations;
    QHash<QString, sqlite3_stmt *> m_idleStatements;
    int m_definerDepth = 0;
};

} // namespace korva::sql
