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

// A number SQLite computed is read as the decimal it stands for (decimalNumber).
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

    sqlite3 *handle() const { return m_db; }
    void cancel() noexcept override;

protected:
    TranslationContext context(const Binds &binds) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() noexcept override;
    std::unique_ptr<Cursor> openCursor(const Translation &translation, const Binds &binds) override;
    int runDml(const Translation &translation, const Binds &binds) override;
    void checkSchemaRights(const QString &schema) override;
    void createTable(const ast::Statement &statement, const QString &schema) override;
    void createIndex(const ast::Statement &statement, const QString &schema) override;
    void createView(const ast::Statement &statement, const QString &schema) override;
    void drop(const ast::Statement &statement, const QString &schema) override;
    void schemaChanged() override;
    void runSecurity(const ast::Statement &statement) override;
    // The session's rights, except inside a routine, which runs with its owner's.
    bool mayExecute(const Routine &routine) override;
    void beginStatement() override;
    void commitStatement() override;
    void rollbackStatement() noexcept override;

private:
    friend class SqliteCursor;
    SqliteConnection(sqlite3 *db, std::shared_ptr<RoutineRegistry> routines);
    sqlite3_stmt *prepareSql(const QString &sql);
    void release(sqlite3_stmt *statement);
    void runInternal(const char *sql);
    bool nameTaken(const QString &qualified);
    sqlite3_stmt *prepare(const Translation &translation, const Binds &binds);
    void checkTableAccess(const TableInfo &table, const QString &privilege);

    sqlite3 *m_db;
    Catalog m_catalog;
    SecurityCatalog m_security{m_db, m_session};
    QHash<QString, sqlite3_stmt *> m_idleStatements;
};

} // namespace korva::sql
