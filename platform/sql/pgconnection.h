// A session on a PostgreSQL server: the translator's PostgreSQL text run by the
// server, which keeps the tables and enforces who may read and write them.
// DDL is checked here as Oracle checks it, then written in the server's terms.
#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/pgcatalog.h"
#include "platform/sql/pgsecurity.h"

namespace korva::sql {

class PgSession;

// Makes a server database ready for the engine's sessions: SYS.DUAL, which
// everyone may read, and what the engine keeps of roles. Run once, by a user
// who may create schemas.
void prepareServerDatabase(PgSession &server);

class PgConnection final : public Connection
{
public:
    // Logs user in to the server a postgresql:// URI names, as the login role
    // named as Oracle names the user (upper case, or as written when quoted;
    // the URI's own user when user is empty), with its role without a password
    // enabled; the password never travels in the URI. An empty password leaves
    // the choice to the server's own authentication (peer or trust on a socket).
    static std::unique_ptr<PgConnection> open(const QString &uri, const QString &user, const QString &password,
                                              Options options = {});
    ~PgConnection() override;

    PgSession &server() { return *m_server; }
    void cancel() noexcept override;

protected:
    TranslationContext context(const Binds &binds) override;
    std::unique_ptr<RowLoader> openRowLoader(const TableInfo &table, std::vector<ColumnInfo> columns) override;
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
    bool mayExecute(const Routine &routine) override;
    void sessionStateChanged() override;
    void beginStatement() override;
    void commitStatement() override;
    void rollbackStatement() noexcept override;

private:
    static QString serverLogin(const QString &user);
    PgConnection(std::unique_ptr<PgSession> server, std::shared_ptr<RoutineRegistry> routines);
    std::vector<Value> parameters(const Translation &translation, const Binds &binds);
    // The server undoes its session settings with the transaction that made them.
    void restoreSessionState();
    void publishSettings(bool again);
    void giveToSchemaOwner(const char *kind, const QString &object, const QString &schema);

    std::unique_ptr<PgSession> m_server;
    PgCatalog m_catalog;
    PgSecurity m_security;
    QHash<QString, QString> m_settings; // the session's variables as the server has them
    int m_openScopes = 0;      // transactions and statement scopes now open
    std::vector<bool> m_scopes; // each statement scope: a savepoint (true) or a transaction of its own
};

} // namespace korva::sql
