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
        if (isUserOrRole(name))
            throw SqlError(user ? 1920 : 1921, QStringLiteral("%1 name '%2' conflicts with another user or role name")
                                                   .arg(user ? QStringLiteral("user") : QStringLiteral("role"), name));
        createAccount(statement);
        return;
    }
    case StatementKind::Grant:
        for (const auto &grantee : statement.grantees)
            if (grantee.text != QLatin1String("PUBLIC") && !isUserOrRole(grantee.text))
                throw SqlError(1917, QStringLiteral("user or role '%1' does not exist").arg(grantee.text));
        if (statement.onObject.empty())
            grantRoles(statement);
        else
            grantOnObject(statement, sessionContext);
        return;
    case StatementKind::SetRole:
        setRole(statement);
        return;
    default:
        break;
    }
}

} // namespace korva::sql
