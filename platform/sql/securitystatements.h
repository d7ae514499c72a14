// CREATE USER, CREATE ROLE, GRANT and SET ROLE, sent to what a database does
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
    // A user or role of a name no one has yet, made by a DBA.
    virtual void createAccount(const ast::Statement &statement) = 0;
    virtual void grantRoles(const ast::Statement &statement) = 0;
    virtual void grantOnObject(const ast::Statement &statement, const TranslationContext &sessionContext) = 0;
    virtual void setRole(const ast::Statement &statement) = 0;
};

} // namespace korva::sql
