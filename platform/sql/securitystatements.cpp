#include "platform/sql/securitystatements.h"

#include "platform/sql/error.h"

namespace korva::sql {

using namespace ast;

void SecurityStatements::run(const Statement &statement, const TranslationContext &sessionContext)
{
    switch (statement.kind) {
    case StatementKind::CreateUser:
    case StatementKind::CreateRole:
        createAccount(statement);
        return;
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
