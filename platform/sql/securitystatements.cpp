/*
 * Runs account, role and privilege statements by making the shared checks first and then calling
 * the virtual method that does the database's own work. A failed check throws, so a refused
 * statement never reaches that method.
 */
#include "platform/sql/securitystatements.h"

#include "platform/sql/error.h"

namespace korva::sql {

using namespace ast;

void SecurityStatements::run(const Statement &statement, const TranslationContext &sessionContext)
{
    switch (statement.kind) {
    case StatementKind::CreateUser:
    case StatementKind::CreateRole: {
        requireDba();
        const bool user = statement.kind == StatementKind::CreateUser;
        const QString name = statement.object[0].text;
        // Users and roles share one set of names: CREATE ROLE fails with 1921 even when the name
        // belongs to a user.
        if (isUserOrRole(name))
            throw SqlError(user ? 1920 : 1921, QStringLiteral("%1 name '%2' conflicts with another user or role name")
                                                   .arg(user ? QStringLiteral("user") : QStringLiteral("role"), name));
        createAccount(statement);
        return;
    }
    case StatementKind::Grant:
    case StatementKind::Revoke: {
        // The whole list is checked before anything is granted or revoked, so one unknown grantee
        // refuses the statement for all.
        for (const auto &grantee : statement.grantees)
            if (grantee.text != QLatin1String("PUBLIC") && !isUserOrRole(grantee.text))
                throw SqlError(1917, QStringLiteral("user or role '%1' does not exist").arg(grantee.text));
        const bool grant = statement.kind == StatementKind::Grant;
        // Without an object the statement moves roles, which takes a DBA; this branch alone asks
        // for one.
        if (statement.onObject.empty()) {
            requireDba();
            if (grant)
                grantRoles(statement);
            else
                revokeRoles(statement);
        } else if (grant) {
            grantOnObject(statement, sessionContext);
        } else {
            revokeOnObject(statement);
        }
        return;
    }
    case StatementKind::DropAccount: {
        requireDba();
        const bool user = statement.dropKind == QLatin1String("USER");
        const QString name = statement.object[0].text;
        // The second test catches a name of the other kind: DROP USER on a role gives true == true
        // and 1918, DROP ROLE on a user gives false == false and 1919.
        if (!isUserOrRole(name) || isRole(name) == user)
            throw user ? SqlError(1918, QStringLiteral("user '%1' does not exist").arg(name))
                       : SqlError(1919, QStringLiteral("role '%1' does not exist").arg(name));
        if (name == sessionUser())
            throw SqlError(1940, QStringLiteral("cannot drop a user that is currently connected"));
        if (user && !statement.cascade && ownsObjects(name))
            throw SqlError(1922, QStringLiteral("CASCADE must be specified to drop '%1'").arg(name));
        dropAccount(statement);
        return;
    }
    case StatementKind::SetRole:
        setRole(statement);
        return;
    default:
        break;
    }
}

} // namespace korva::sql
