#include "database/demousers.h"

namespace korva::database {

const std::vector<DemoUser> &demoUsers()
{
    static const std::vector<DemoUser> users = {
        {QStringLiteral("KORVA$ADMIN"), QStringLiteral("Administrador Korva"), 1, {}, {}, {1, 2, 3, 4}, true},
        // Sees every region and every company.
        {QStringLiteral("ANA_SOUZA"), QStringLiteral("Ana Paula Souza"), 1, {}, {1, 2}, {1, 2, 3, 4}},
        // Sees only two regions, of two companies.
        {QStringLiteral("BRUNO_LIMA"), QStringLiteral("Bruno Henrique Lima"), 0, {1, 3}, {}, {1, 3}},
        // A sales-team member of the team-mode companies.
        {QStringLiteral("CARLA_ROCHA"), QStringLiteral("Carla Regina Rocha"), 0, {}, {1, 3}, {2, 4}},
        // A database user without an employee row: region-mode lookups show nothing.
        {QStringLiteral("DIEGO_ALVES"), QString(), 0, {}, {}, {1}},
        // The module's own login, when it connects without a host: the role and its default company, nothing more.
        {QString::fromLatin1(demoModuleUser), QString(), 0, {}, {}, {1}},
    };
    return users;
}

} // namespace korva::database
