// Who may do what in one database file, seen from one session: logging in,
// the session's rights on tables and routines, the narrower rights a view's
// owner lends the view, and the statements that change them (CREATE and DROP
// of users and roles, GRANT, REVOKE, SET ROLE). Passwords are kept as salted hashes only.
#pragma once

#include "platform/sql/securitystatements.h"

#include <QString>

#include <optional>

struct sqlite3;

namespace korva::sql {

struct Routine;
struct SessionState;
struct TableInfo;

class SecurityCatalog final : public SecurityStatements
{
public:
    SecurityCatalog(sqlite3 *db, SessionState &session) : m_db(db), m_session(session) {}

    // Sets the session's user and enables its roles that need no password.
    // sharedFile: the database file when others may read or write it, which
    // refuses the owner's log-in without a password. Throws ORA-01017.
    void logIn(const QString &user, const QString &password, const QString &sharedFile);

    bool isDba();
    void requireDba() override;

    // The session's own rights: ORA-00942 for what it cannot see at all,
    // ORA-01031 for what it sees but may not change.
    void checkTableAccess(const TableInfo &table, const QString &privilege);
    bool mayExecute(const Routine &routine);

    // sessionContext with its checks narrowed to what the view's owner itself
    // (or PUBLIC) holds, never a role; grantable: what the owner may also pass
    // on (ORA-01720), for a grant of the view to others.
    TranslationContext ownerContext(TranslationContext sessionContext, const QString &owner, const QString &view,
                                    bool grantable);

protected:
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
    bool isDba(const QString &user);
    bool hasPrivilege(const QString &object, const QString &privilege);
    bool ownerHolds(const QString &owner, const QString &object, const QString &privilege, bool grantable);

    sqlite3 *m_db;
    SessionState &m_session;
    std::optional<bool> m_isDba; // read once: only GRANT DBA changes it, and that resets it
};

} // namespace korva::sql
