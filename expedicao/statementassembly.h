// The report statement of a request: the base statement and report chosen
// for its print type, filter mode and trace option, one line per active
// filter with its parameter bound at once, the print type's tail and the
// company; and the slaughter-lot summary narrowed by the same filters.
#pragma once

#include "expedicao/basestatements.h"
#include "expedicao/reportrequest.h"

#include <QStringList>

namespace korva::data {
class Query;
}

namespace korva::expedicao {

enum class ReportKind { ppAnalitico, ppSintetico };

struct StatementChoice {
    BaseStatement holder;
    QStringList TextoSQL;
    ReportKind Report;
};

// The synthetic type has no box filter: it is switched off and emptied in the request.
StatementChoice rgTipoImpressaoNovoClick(ReportRequest &request);

// Replaces the statement of Q_Expedicao and binds its parameters; does not open it.
// Runs rgTipoImpressaoNovoClick on the request first. Throws RequestRefused
// for a product-lines text that is not a list of codes.
StatementChoice AssembleReportStatement(data::Query &Q_Expedicao, ReportRequest &request);

// The summary statement of Q_ResumoAbate with its parameters; does not open it.
void AssembleSlaughterSummary(data::Query &Q_ResumoAbate, const ReportRequest &request);
// Assembles and opens.
void OpenSlaughterSummary(data::Query &Q_ResumoAbate, const ReportRequest &request);

// The order-detail columns spliced in at the marker of the synthetic statements.
QString orderDetailColumns();

// Shown instead of a report when the statement returns no row (a single CR between the sentences).
QString emptyReportMessage();

} // namespace korva::expedicao
