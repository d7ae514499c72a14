// The two reports of the shipping-conference report, built on its pipelines:
// the main one over the report statement, the second over the slaughter-lot
// summary; each with the parts that code changes after building it.
#pragma once

#include "expedicao/reportparts.h"

#include <QString>

#include <array>

class QObject;

namespace korva::report {
class Band;
class Component;
class DataMemo;
class DataText;
class Image;
class Label;
class Memo;
class Pipeline;
class Region;
class Report;
} // namespace korva::report

namespace korva::expedicao {

struct ReportLayout {
    report::Report *report = nullptr;
    report::Image *logo = nullptr;
    report::Label *title = nullptr;
    report::Label *user = nullptr;
    parts::FilterSummary summary;
    report::Label *traceHeading = nullptr;      // "Validade" or "Rastreabilidade - Abate"
    report::DataText *traceField = nullptr;     // VALIDADE or RASTREABILIDADE
    report::Label *productionHeading = nullptr; // "Desossa/Embalagem" or "Data Produção"
};

struct AnalyticLayout : ReportLayout {
    report::Band *orderHeader = nullptr;
    report::Label *observationCaption = nullptr;
    report::DataMemo *observation = nullptr;
};

struct SyntheticLayout : ReportLayout {
    report::Label *breakCaption = nullptr;           // "Linha:" or "Pedido:"
    std::array<report::Component *, 3> lineItems{};  // shown when the break is by line
    std::array<report::Component *, 3> orderItems{}; // shown when it is by order
    // The order's details in the page header, printed with the order filter,
    // which alone brings their columns.
    report::Region *orderDetails = nullptr;
    struct Binding {
        report::DataText *text;
        QString field;
    };
    std::array<Binding, 8> orderDetailFields{};
    report::Label *orderObservationCaption = nullptr;
    report::DataMemo *orderObservation = nullptr;
    // The orders' observations of one manifest, under the grand total.
    report::Region *manifestObservations = nullptr;
    report::Memo *manifestObservationText = nullptr;
};

AnalyticLayout buildAnalyticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *lots);
SyntheticLayout buildSyntheticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *lots);

} // namespace korva::expedicao
