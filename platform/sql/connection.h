// A database session: logs a user in, runs Oracle statements with named binds,
// and keeps the session's state. Each statement is atomic: a failing one leaves
// the database as it was. The database is an embedded file or a server; what
// a statement gives is the same on both.
#pragma once

#include "platform/sql/bindlookup.h"
#include "platform/sql/sessionstate.h"
#include "platform/sql/translator.h"
#include "platform/sql/value.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace korva::sql {

namespace ast {
struct Statement;
}
class RoutineRegistry;
class RowLoader;
struct Routine;
struct ColumnInfo;
struct TableInfo;

// The rows of a query, fetched as they are read. Must not outlive its connection.
class Cursor
{
public:
    virtual ~Cursor() = default;
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    virtual bool next() = 0;                  // moves to the next row; false at the end
    virtual Value value(int column) const = 0; // of the current row
    // The current row as the database holds it, for readers that keep their own copies.
    virtual bool isNull(int column) const = 0;
    virtual bool holdsNumber(int column) const = 0;
    virtual double number(int column) const = 0;
    virtual QByteArrayView utf8(int column) const = 0;

protected:
    explicit Cursor(std::vector<ResultColumn> columns) : m_columns(std::move(columns)) {}

private:
    std::vector<ResultColumn> m_columns;
};

class Connection
{
public:
    struct Options {
        std::shared_ptr<RoutineRegistry> routines; // the global registry when empty
    };

    // Logs in to an existing database: a file, or a server named by its URI
    // (isServerUri). An empty user logs in to a file as the file's owner, whom
    // access to the file authenticates, as long as no one else may read or
    // write the file. Wrong users and passwords fail with ORA-01017; a
    // database that cannot serve with ORA-01034 saying why.
    static std::unique_ptr<Connection> open(const QString &database, const QString &user, const QString &password,
                                            Options options = {});
    // Creates a database file (":memory:" for a private in-memory one) holding
    // DUAL, owned by owner, and logs the owner in. The file is readable and
    // writable by its owner only from its first byte; ORA-01119 says why it
    // could not be created, and a failed creation leaves no file behind.
    static std::unique_ptr<Connection> create(const QString &path, const QString &owner, Options options = {});

    virtual ~Connection();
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

    // The text a query or DML statement becomes on this database; for checks and support.
    Translation translate(const QString &text, const Binds &binds = {});

    // Asks the statement now running to stop; it then fails with ORA-01013
    // and is undone like any failing statement. Meant for another thread or
    // a signal handler (it only sets a flag or sends the server's cancel
    // request); with no statement running it has no effect that lasts.
    virtual void cancel() noexcept = 0;

    // Loads rows into table (SCHEMA.TABLE, or a table of the session's own
    // schema) for columns, the others left NULL: the fastest way the database
    // takes them, each value stored as an INSERT stores it, with the rights
    // of an INSERT. Names are Oracle's unquoted names, checked against the
    // catalog (ORA-00942, ORA-00904). Belongs in a Transaction: without one
    // a failure may leave some rows in.
    std::unique_ptr<RowLoader> loadRows(const QString &table, const QStringList &columns);

    // Groups statements into one transaction, for bulk loads; rolled back
    // unless committed. Each statement inside stays atomic on its own. On a
    // server, one inside another is a savepoint of the outer one.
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

    // While alive, statements run with the rights of the routine's owner:
    // server routines read and write what their package may, whoever calls them.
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

protected:
    explicit Connection(std::shared_ptr<RoutineRegistry> routines);

    // What the translator needs of this database for a statement with these binds.
    virtual TranslationContext context(const Binds &binds) = 0;
    // A bulk load of columns of table, both found in the catalog: one INSERT per row unless the database has better.
    virtual std::unique_ptr<RowLoader> openRowLoader(const TableInfo &table, std::vector<ColumnInfo> columns);
    // Its start, the same on every database: the catalog, the routines, the
    // session's schema and the binds' types; no checks of its own.
    TranslationContext sessionContext(const TableLookup &catalog, const Binds &binds) const;
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() noexcept = 0;

    // The database's part of each kind of statement.
    virtual std::unique_ptr<Cursor> openCursor(const Translation &translation, const Binds &binds) = 0;
    // Atomic on its own; returns the rows it changed.
    virtual int runDml(const Translation &translation, const Binds &binds) = 0;
    // DDL and users, roles and grants run inside a statement scope.
    virtual void checkSchemaRights(const QString &schema) = 0;
    virtual void createTable(const ast::Statement &statement, const QString &schema) = 0;
    virtual void createIndex(const ast::Statement &statement, const QString &schema) = 0;
    virtual void createView(const ast::Statement &statement, const QString &schema) = 0;
    virtual void drop(const ast::Statement &statement, const QString &schema) = 0;
    virtual void schemaChanged() = 0;
    virtual void runSecurity(const ast::Statement &statement) = 0;
    virtual bool mayExecute(const Routine &routine) = 0;
    // A routine of the engine has run and may have changed the session's
    // state; a server keeps a copy of what its own routines read.
    virtual void sessionStateChanged() {}
    // A statement scope: everything since begin is kept by commit, undone by rollback.
    virtual void beginStatement() = 0;
    virtual void commitStatement() = 0;
    virtual void rollbackStatement() noexcept = 0;

    bool isTranslated(const QString &text, const Binds &binds) const;
    void forgetTranslations() { m_translations.clear(); }
    void alterSession(const ast::Statement &statement);
    bool definerRights() const { return m_definerDepth > 0; }

    std::shared_ptr<RoutineRegistry> m_routines;
    SessionState m_session;

    // Undoes everything a statement did when it fails.
    class StatementScope
    {
    public:
        explicit StatementScope(Connection &connection) : m_connection(connection) { m_connection.beginStatement(); }
        ~StatementScope()
        {
            if (!m_done)
                m_connection.rollbackStatement();
        }
        StatementScope(const StatementScope &) = delete;
        StatementScope &operator=(const StatementScope &) = delete;
        void commit()
        {
            m_connection.commitStatement();
            m_done = true;
        }

    private:
        Connection &m_connection;
        bool m_done = false;
    };

private:
    QString cacheKey(const QString &text, const Binds &binds) const;
    void runStatement(const ast::Statement &statement, const QString &text, const Binds &binds, Result &result);
    void runCall(const ast::Statement &call, const Binds &binds);
    void runDdl(const ast::Statement &statement);

    QHash<QString, std::shared_ptr<const Translation>> m_translations;
    int m_definerDepth = 0;
};

} // namespace korva::sql
