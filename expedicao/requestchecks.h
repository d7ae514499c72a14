// The checks a report request passes before any statement is built, shared
// by the report window and the batch command, and the two small statements
// the report window runs for them: shipped items of a manifest or order,
// and the company's order-entry filter mode.
#pragma once

#include "expedicao/reportrequest.h"
#include "platform/ui/messageservice.h"

#include <QString>

#include <optional>

namespace korva::expedicao {

struct RequestProblem {
    QString message;
    QString focus;        // objectName of the control that gets the focus
    ui::MessageIcon icon; // Information: a plain box; Error: the error dialog
    bool abort;           // false: the click just ends (no filter chosen)
};

// In order: a filter chosen (not counting the box filter in the synthetic
// type, which has none), date ranges in order, a production order that
// selects something, a product-lines text that is a list of codes, and
// shipped items for a manifest or order (on "Data_Base").
std::optional<RequestProblem> checkRequest(const ReportRequest &request);
// The same without the shipped-items check: no statement runs.
std::optional<RequestProblem> checkRequestFilters(const ReportRequest &request);


// Whether the order and/or manifest has shipped items; 0 stands for any.
bool hasShippedItems(double pedido, double romaneio);

// The order-entry filter mode of a company: "R" (region mode) when it has no
// parameters row, the empty text for a null mode.
QString LoadFilterMode(double codigoEmpresa);
// Whether the company has its sales-parameters row, which every statement of
// the report joins: without it the report is always empty.
bool hasSalesParameters(qint64 codigoEmpresa);
// The caption of the region-or-team filter in the mode.
QString regionFilterCaption(const QString &filtroDigitacaoPedido);

QString shippedItemsMessage();

} // namespace korva::expedicao
