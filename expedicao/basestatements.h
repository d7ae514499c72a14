// The stored texts the report statement starts from: six base statements
// (print type x filter mode x trace code), the start of the slaughter-lot
// summary, and the visibility conditions they share with the lookups.
#pragma once

#include <QStringList>

namespace korva::expedicao {

enum class BaseStatement {
    Q_ExpedicaoAnalitico,
    Q_ExpedicaoAnaliticoEquipe,
    Q_ExpedicaoSintetico,
    Q_ExpedicaoSinteticoEquipe,
    Q_ExpedicaoSinteticoRast,
    Q_ExpedicaoSinteticoEquipeRast,
};

// The statement text, one SQL line per entry. The analytic texts end inside
// the inner query's WHERE clause, the synthetic ones after their WHERE clause.
const QStringList &baseStatement(BaseStatement which);

// The start of every slaughter-lot summary statement.
const QStringList &Q_ResumoAbateBase();

// The employee row that tells whether the user sees every sales region.
QString permissionRowFU();
// Orders of regions the user may see; the column holds the order's region.
QStringList regionVisibility(const QString &column);
// Orders of the sales teams listed for the user.
QStringList teamVisibility();

// Where the order-detail columns of the synthetic statements go.
inline constexpr char detailsMarker[] = "/*DETALHES*/";

} // namespace korva::expedicao
