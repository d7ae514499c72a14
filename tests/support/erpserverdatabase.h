// The ERP database with a few users and hand-made rows, as the ERP file
// fixtures and the run's server hold it: on the server installed once per
// run by a superuser DBA, each test working on a copy of its own. For test
// binaries that link the database library.
#pragma once

#include "erpseedrows.h"
#include "serverdatabase.h"

#include "database/erpdatabase.h"
#include "platform/sql/pgclient.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace korva::test {

inline constexpr char erpRolePassword[] = "Papel#Teste1";
inline constexpr char erpUserPassword[] = "Senha#Teste1";
inline constexpr char erpDba[] = "ERP_DBA";

// The ERP's accounts of the server, and the users the seed rows name.
inline const QStringList erpAccounts = {"KORVA_USER", "KORVA",     "KORVA_FIN", "KORVA_FIS", "KORVA_MAT", "KORVA_PCP", "KORVA_PEC",
                                        "KORVA_RH",   "KORVA_VEN", "ANA",       "BRUNO",     "CARLA",     "DIEGO"};

// The ERP's schemas, its users and the seed rows, through the owner's
// connection: a file's owner or the server's DBA alike.
inline void installSeededErp(sql::Connection &owner)
{
    database::registerErpRoutines();
    database::installErpSchema(owner, QString::fromLatin1(erpRolePassword));
    for (const char *user : {"ANA", "BRUNO", "CARLA", "DIEGO"})
        database::createErpUser(owner, QString::fromLatin1(user), QString::fromLatin1(erpUserPassword));
    insertErpSeedRows(owner);
}

inline void buildErpServerDatabase(const ServerDatabase &server)
{
    server.dropRoles(erpAccounts);
    server.makeUser(QString::fromLatin1(erpDba));
    server.administer()->run(QStringLiteral("ALTER ROLE \"%1\" SUPERUSER").arg(QString::fromLatin1(erpDba)));
    installSeededErp(*server.logIn(QString::fromLatin1(erpDba)));
}

// A copy for the running test; nothing when the run has no server.
inline std::optional<ServerDatabase> erpServerDatabase()
{
    database::registerErpRoutines();
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    return ServerDatabase::copyOf(QStringLiteral("seeded_erp"), QStringLiteral("%1_%2").arg(test->test_suite_name(), test->name()),
                                  buildErpServerDatabase);
}

} // namespace korva::test
