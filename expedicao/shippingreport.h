// The shipping-conference report apart from any window: its two queries and
// pipelines, the analytic and synthetic reports, the statement assembled from
// a request, and the handlers that fill the page headers while they print.
// The report window and the batch command both run their requests through it.
#pragma once

#include "expedicao/reportcaptions.h"
#include "expedicao/reportlayouts.h"
#include "expedicao/reportrequest.h"

#include <QObject>

namespace korva::data {
class DataSource;
class Query;
} // namespace korva::data


namespace korva::expedicao {

class ShippingReport : public QObject
{
    Q_OBJECT
public:
    explicit ShippingReport(QObject *parent = nullptr);

    data::Query *Q_Expedicao = nullptr;
    data::DataSource *DS_Expedicao = nullptr;
    data::Query *Q_ResumoAbate = nullptr;
    data::DataSource *DS_ResumoAbate = nullptr;
    report::Pipeline *ppBDEPipeline1 = nullptr;
    report::Pipeline *ppBDEPipeline2 = nullptr;
    report::Report *ppAnalitico = nullptr;
    report::Report *ppSintetico = nullptr;

    // Assembles the statement of a checked request, prepares both layouts and
    // opens it; with rows, opens the slaughter-lot summary too. False when it
    // found nothing. Throws RequestRefused and database errors.
    bool open(const ReportRequest &request, const ReportCaptions &captions);
    // The report of the last request's print type.
    report::Report *report() const { return m_report; }
    // What a file printed from the last request is named after.
    QString documentName() const;
    // What that report prints as its title, for the outputs that name it.
    QString title() const;

    // "Data Produção" or "Desossa/Embalagem" over the production column of both reports.
    void nameProductionColumn(bool productionDate);
    QString BuildManifestObservations(double romaneio);

    void ppAnaliticoBeforePrint(QObject *Sender);
    void ppSinteticoBeforePrint(QObject *Sender);
    void ppHeaderBand1BeforePrint(QObject *Sender);
    void ppHeaderBand2BeforePrint(QObject *Sender);
    void ppGroupHeaderBand1BeforePrint(QObject *Sender);
    void Q_ExpedicaoAfterOpen();

private:
    void bindReportEvents();
    void prepareReports();
    void startReport(const ReportLayout &layout, PrintType ownType);
    QString printedTitle(const ReportLayout &layout, PrintType ownType) const;
    void fillFilterSummary(const parts::FilterSummary &summary);

    AnalyticLayout m_analytic;
    SyntheticLayout m_synthetic;
    ReportRequest m_request;
    ReportCaptions m_captions;
    report::Report *m_report = nullptr;
};

} // namespace korva::expedicao
