// The call parameters of the multi-select lookup dialog.
#pragma once

#include "lookup/pgstyle.h"

#include <QString>

namespace korva::lookup {

struct TParametrosPesquisa
{
    QString Sql;
    int ResultField = 1;     // 1-based, not counting SEL in multiple selection
    int DefaultField = 2;    // 1-based over the column list (no SEL, no active flag)
    int DefaultOperator = 3; // 1-based: Iniciado, Finalizado, Contendo, =, <, <=, >, >=, <>
    QString nomeCampoAtivo;  // upper case; empty detects a column ATIVO
    pgStyle Style = pgWordSearch; // not consulted: the search bar is always shown
    bool utilizaMultiplasSelecao = false;
};

} // namespace korva::lookup
