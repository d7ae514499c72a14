// CREATE USER, CREATE ROLE, DROP USER, DROP ROLE, GRANT, REVOKE and SET ROLE,
// sent to what a database does
// with each; the checks every database makes alike are made here.
#pragma once

#include "platform/sql/ast.h"
#include "platform/sql/translator.h"

#include <QString>

namespace korva::sql {

class SecurityStatements
{
public:
    virtual ~SecurityStatements() = default;

    // sessionContext binds the query of a view being granted.
    void run(const ast::Statement &statement, const TranslationContext &sessionContext);

    // ORA-01031 unless the session's user is a DBA.
    virtual void requireDba() = 0;

protected:
    virtual bool isUserOrRole(const QString &name) = 0;
    virtual bool isRole(const QString &name) = 0;
    virtual QString sessionUser() const = 0;
    // Whether the user owns a table, view or routine, which only CASCADE drops.
    virtual bool ownsObjects(const QString &user) = 0;
    // A user or role of a name no one has yet, made by a DBA.
    virtual void createAccount(const ast::Statement &statement) = 0;
    // An existing user or role other than the session's, dropped by a DBA.
    virtual void dropAccount(const ast::Statement &statement) = 0;
    // Roles (and DBA) to or from existing grantees, by a DBA.
    virtual void grantRoles(const ast::Statement &statement) = 0;
    virtual void revokeRoles(const ast::Statement &statement) = 0;
    virtual void grantOnObject(const ast::Statement &statement, const TranslationContext &sessionContext) = 0;
    // ORA-01927 for a privilege the grantee was not given.
    virtual void revokeOnObject(const ast::Statement &statement) = 0;
    virtual void setRole(const ast::Statement &statement) = 0;
};

} // namespace korva::sql
