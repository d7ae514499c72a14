/*
 * Builds the two layouts over two queries and runs a request through them. The constructor wires
 * query, data source, pipeline and report in that order, since each step takes the object made
 * before it. open() then assembles the statement, readies the layouts, opens the rows and, when
 * there are some, the slaughter summary. The print handlers read the stored request and captions
 * again, so open() has to come before printing.
 */
#include "expedicao/shippingreport.h"

#include "expedicao/namedqueries.h"
#include "expedicao/reportfilename.h"
#include "expedicao/statementassembly.h"
#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"

namespace korva::expedicao {

ShippingReport::ShippingReport(QObject *parent) : QObject(parent)
{
    const auto query = [this](const char *name) { return namedQuery(this, name); };
    const auto source = [this](const char *name, data::Query *q) { return namedSource(this, name, q); };
    Q_Expedicao = query("Q_Expedicao");
    DS_Expedicao = source("DS_Expedicao", Q_Expedicao);
    Q_ResumoAbate = query("Q_ResumoAbate");
    DS_ResumoAbate = source("DS_ResumoAbate", Q_ResumoAbate);
    connect(Q_Expedicao, &data::Query::afterOpen, this, &ShippingReport::Q_ExpedicaoAfterOpen);

    ppBDEPipeline1 = new report::Pipeline(this, QStringLiteral("ppBDEPipeline1"));
    ppBDEPipeline1->setDataSource(DS_Expedicao);
    ppBDEPipeline2 = new report::Pipeline(this, QStringLiteral("ppBDEPipeline2"));
    ppBDEPipeline2->setDataSource(DS_ResumoAbate);
    m_analytic = buildAnalyticReport(this, ppBDEPipeline1, ppBDEPipeline2);
    m_synthetic = buildSyntheticReport(this, ppBDEPipeline1, ppBDEPipeline2);
    ppAnalitico = m_analytic.report;
    ppSintetico = m_synthetic.report;
    m_report = ppAnalitico;
    bindReportEvents();
}

bool ShippingReport::open(const ReportRequest &request, const ReportCaptions &captions)
{
    // Kept as a copy because assembling may alter it: a synthetic request loses its box filter,
    // and the headers must show what was run.
    m_request = request;
    m_captions = captions;
    const StatementChoice choice = AssembleReportStatement(*Q_Expedicao, m_request);
    m_report = choice.Report == ReportKind::ppAnalitico ? ppAnalitico : ppSintetico;
    prepareReports();
    Q_Expedicao->open();
    if (Q_Expedicao->isEmpty())
        return false;
    OpenSlaughterSummary(*Q_ResumoAbate, m_request);
    return true;
}

QString ShippingReport::documentName() const
{
    return reportFileName(m_request, m_report == ppSintetico ? PrintType::Sintetico : PrintType::Analitico);
}

void ShippingReport::Q_ExpedicaoAfterOpen()
{
    // findField with the null test lets a result without PESO through.
    if (data::Field *peso = Q_Expedicao->findField(QStringLiteral("PESO")))
        peso->setDisplayFormat(QStringLiteral("0.000"));
}

} // namespace korva::expedicao
