// A session on an embedded database file: the translator's SQLite text run by
// SQLite, DDL and the catalog kept here, users, roles and grants checked by
// the security catalog.
#pragma once

#include "platform/sql/catalog.h"
#include "platform/sql/connection.h"
#include "platform/sql/securitycatalog.h"

#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::sql {

struct Routine;
class SqliteConnection;

class SqliteCursor final : public Cursor
{
public:
    ~SqliteCursor() override;

    bool next() override;
    Value value(int column) const override;
    bool isNull(int column) const override;
    bool holdsNumber(int column) const override; // integer or real
    double number(int column) const override;
    QByteArrayView utf8(int column) const override;

private:
    friend class SqliteConnection;
    SqliteCursor(SqliteConnection &connection, sqlite3_stmt *statement, std::vector<ResultColumn> columns);

    SqliteConnection &m_connection;
    sqlite3_stmt *m_statement;
};

class SqliteConnection final : public Connection
{
public:
    static std::unique_ptr<SqliteConnection> open(const QString &path, const QString &user, const QString &password,
                                                  Options options = {});
    static std::unique_ptr<SqliteConnection> create(const QString &path, const QString &owner, Options options = {});
    ~SqliteConnection() override;

    Result execute(const QString &text, const Binds &binds = {}) override;
    sqlite3 *handle() const { return m_db; }

protected:
    TranslationContext context(const Binds &binds) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;

private:
    friend class SqliteCursor;
    class StatementScope;
    SqliteConnection(sqlite3 *db, std::shared_ptr<RoutineRegistry> routines);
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
    sqlite3_stmt *prepare(const Translation &translation, const Binds &binds);
    // The session's rights, except inside a routine, which runs with its owner's.
    void checkTableAccess(const TableInfo &table, const QString &privilege);
    bool mayExecute(const Routine &routine);
    void schemaChanged();

    sqlite3 *m_db;
    Catalog m_catalog;
    SecurityCatalog m_security{m_db, m_session};
    QHash<QString, sqlite3_stmt *> m_idleStatements;
};

} // namespace korva::sql
