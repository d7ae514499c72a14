// How the report window tells the user about a request it refuses: the
// problem in a plain box or the error dialog, and the shipped-items check
// that stops a lookup.
#pragma once

#include "expedicao/requestchecks.h"

namespace korva::expedicao {

// Shows the problem as the report window does.
void showProblem(const RequestProblem &problem);
// A plain information box with an OK button.
void showPlainMessage(const QString &text);
// The session's company is not among those the user may see: the company
// list stays blank until the user picks one.
QString companyNotListedMessage(qint64 company);
// An empty report of a company without sales parameters.
QString noSalesParametersMessage(qint64 company);
// A request with no company chosen.
QString noCompanyMessage();
// Shows the error dialog and aborts silently when there are none.
void CheckShippedItems(double pedido, double romaneio);

} // namespace korva::expedicao
