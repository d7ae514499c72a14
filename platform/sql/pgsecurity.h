// Users, roles and grants on a PostgreSQL server, which enforces them: each
// user a role of the server named as Oracle names it, with its own schema;
// each Oracle role a role that holds grants. Accounts are made and dropped
// through the engine's functions (pgsecurity.sql), never by the DBA itself. The server cannot ask for a
// role's password in SET ROLE, so the engine keeps that check: the role's
// salted hash lives in a table of the engine's that only its functions read.
#pragma once

#include "platform/sql/securitystatements.h"

#include <QString>

namespace korva::sql {

class PgSession;
struct SessionState;

// What the engine keeps of roles on a server database; run with
// prepareServerDatabase, by the functions' owner.
void prepareServerSecurity(PgSession &server);

// Makes user, an account made before or outside the engine, one of the ERP's
// and its DBA: it may read and write every table, make schemas, and make,
// grant and drop the ERP's users and roles through the engine's functions,
// never the server's own roles. Run by a superuser.
void grantServerDba(PgSession &server, const QString &user);

class PgSecurity final : public SecurityStatements
{
public:
    PgSecurity(PgSession &server, SessionState &session) : m_server(server), m_session(session) {}

    // At log-in: enables the role without a password the user was granted,
    // as Oracle enables default roles. The server's session has one role at a
    // time, so a user granted several such roles starts with none of them.
    void enableRoleWithoutPassword();

    // Sets the server's role to the session's enabled role again after a
    // rollback: Oracle's SET ROLE outlives a rollback, the server's does not.
    void restoreRole();

    void requireDba() override;

protected:
    // run() takes each statement inside the caller's statement scope: a
    // failure undoes everything it did on the server.
    bool isUserOrRole(const QString &name) override;
    bool isRole(const QString &name) override;
    QString sessionUser() const override;
    bool ownsObjects(const QString &user) override;
    void createAccount(const ast::Statement &statement) override;
    void dropAccount(const ast::Statement &statement) override;
    void grantRoles(const ast::Statement &statement) override;
    void revokeRoles(const ast::Statement &statement) override;
    void grantOnObject(const ast::Statement &statement, const TranslationContext &sessionContext) override;
    void revokeOnObject(const ast::Statement &statement) override;
    void setRole(const ast::Statement &statement) override;

private:
    void changeRoles(const ast::Statement &statement, bool granted);
    void requireViewOwnersGrantOption(const QString &view);
    bool holds(const char *check, const QString &object, const QString &privilege);
    QStringList serverRoutines(const QString &oracleName);

    PgSession &m_server;
    SessionState &m_session;
};

} // namespace korva::sql
