// The people of the demo database: who they are to the ERP decides what
// the shipping report shows them.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korva::database {

struct DemoUser {
    QString name;          // Oracle user name
    QString fullName;      // employee name; empty: the user has no employee row
    int seesAllRegions;    // VISUALIZAR_REGIOES: 1 all, 0 only their REGIAO_USUARIO rows
    QList<int> regions;    // SEQUENCIAL_REGIAO_VENDA rows in KORVA_FIN.REGIAO_USUARIO
    QList<int> teams;      // ID_EQUIPE_VENDA rows in KORVA_VEN.EQUIPE_VENDA_USUARIO
    QList<int> companies;  // companies granted in KORVA.USUARIO_EMPRESA
    bool dba = false;
};

// KORVA$ADMIN administers the installation; the others are ERP users.
const std::vector<DemoUser> &demoUsers();

// The demo user the module logs in as when it connects by itself.
inline constexpr char demoModuleUser[] = "KORVA_MODULO";

} // namespace korva::database
