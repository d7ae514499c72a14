// What the shipping report does to its two layouts: the steps that prepare
// them for a request, and the handlers that fill their headers while they
// print (user, mode, title, logo, the filters of the request, the order's
// observation).
#include "expedicao/shippingreport.h"

#include "platform/data/query.h"
#include "platform/report/band.h"
#include "platform/report/datamemo.h"
#include "platform/report/datatext.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/memo.h"
#include "platform/report/pipeline.h"
#include "platform/report/region.h"
#include "platform/report/report.h"
#include "session/korvahelpers.h"

#include <array>

namespace korva::expedicao {

namespace {

const QString all = QStringLiteral("<Todas>");
// As the report window's date edits show them.
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
const QString dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// A number filter that is on but holds 0 still prints as "<Todas>". The text argument is built by
// the caller either way, so it must be harmless to build for a filter that is off.
QString orAll(const NumberFilter &filter, const QString &text)
{
    return filter.on && filter.value > 0 ? text : all;
}

QString orAll(const TextFilter &filter)
{
    return filter.on && !filter.text.isEmpty() ? filter.text : all;
}

// One text for each of the three labels of a range. A range that is off gives three empty texts,
// not "<Todas>", which also wipes what an earlier request left in the labels.
std::array<QString, 3> range(const DateRange &filter)
{
    if (!filter.on)
        return {};
    return {filter.start.toString(dateFormat), QStringLiteral("a"), filter.end.toString(dateFormat)};
}

// A logo that cannot be read leaves the image empty; the report prints.
void loadLogo(report::Image *logo)
{
    if (!logo->isVisible() || logo->tag() != 0)
        return;
    // Marked before the read, so a logo that fails is not fetched again for the next page; nothing
    // here sets the tag back to 0.
    logo->setTag(1);
    try {
        logo->setImage(session::GetLogotipoEmpresa());
    } catch (const std::exception &) {
        logo->clear();
    }
}

} // namespace

void ShippingReport::bindReportEvents()
{
    ppAnalitico->setBeforePrint([this] { ppAnaliticoBeforePrint(ppAnalitico); });
    ppSintetico->setBeforePrint([this] { ppSinteticoBeforePrint(ppSintetico); });
    ppAnalitico->pageHeader()->setBeforePrint([this] { ppHeaderBand1BeforePrint(ppAnalitico->pageHeader()); });
    ppSintetico->pageHeader()->setBeforePrint([this] { ppHeaderBand2BeforePrint(ppSintetico->pageHeader()); });
    // The lambda copies this pointer, since the local is gone by the time the band prints.
    report::Band *orderHeader = m_analytic.orderHeader;
    orderHeader->setBeforePrint([this, orderHeader] { ppGroupHeaderBand1BeforePrint(orderHeader); });
}

void ShippingReport::startReport(const ReportLayout &layout, PrintType ownType)
{
    layout.user->setCaption(QStringLiteral("Usuário: ") + m_captions.usuario);
    // The caption follows the same regionMode() test that picks the region or team column in the
    // statement, so the two stay in step.
    layout.summary.regionCaption->setCaption(m_request.regionMode() ? QStringLiteral("Região:") : QStringLiteral("Equipe:"));
    layout.title->setCaption(printedTitle(layout, ownType));
}

// A title given with the request applies only to the layout of the requested print type; otherwise
// the title label's current caption is returned.
QString ShippingReport::printedTitle(const ReportLayout &layout, PrintType ownType) const
{
    if (m_request.tipoImpressao == ownType && m_captions.titulo)
        return *m_captions.titulo;
    return layout.title->caption();
}

// Works the title out by the same rule as printing does, so it can be asked for before the report
// has printed.
QString ShippingReport::title() const
{
    return m_report == ppSintetico ? printedTitle(m_synthetic, PrintType::Sintetico)
                                   : printedTitle(m_analytic, PrintType::Analitico);
}

void ShippingReport::ppAnaliticoBeforePrint(QObject *)
{
    startReport(m_analytic, PrintType::Analitico);
    loadLogo(m_analytic.logo);
}

void ShippingReport::ppSinteticoBeforePrint(QObject *)
{
    startReport(m_synthetic, PrintType::Sintetico);
    if (!m_request.synthetic())
        return;
    // With a break by order the orderItems show and the lineItems hide; with another break it is
    // the reverse. Both sets are written each time because the layout is reused between requests.
    const bool byOrder = m_request.quebra == Quebra::Pedido;
    for (report::Component *lineItem : m_synthetic.lineItems)
        lineItem->setVisible(!byOrder);
    for (report::Component *orderItem : m_synthetic.orderItems)
        orderItem->setVisible(byOrder);
    m_synthetic.breakCaption->setCaption(byOrder ? QStringLiteral("Pedido:") : QStringLiteral("Linha:"));
}

// Each table row pairs a pointer to a member of the summary with its text, so one table serves
// both layouts. Single values use the first label of their member only; date ranges use three.
void ShippingReport::fillFilterSummary(const parts::FilterSummary &summary)
{
    using S = parts::FilterSummary;
    const ReportRequest &q = m_request;
    const ReportCaptions &c = m_captions;
    // For example, manifest 120 with the caption "X" prints as "120 - X". The company is printed
    // without a filter test, and a movement period that is off is blank, not "<Todas>".
    const struct {
        S::Values S::*labels;
        QString text;
    } values[] = {
        {&S::empresa, c.empresa},
        {&S::regiao, orAll(q.regiao, c.regiao)},
        {&S::romaneio, orAll(q.romaneio, QString::number(q.romaneio.value) + QStringLiteral(" - ") + c.romaneio)},
        {&S::pedido, orAll(q.pedido, c.pedido)},
        {&S::agente, orAll(q.agente, c.agente)},
        {&S::cliente, orAll(q.cliente, c.cliente)},
        {&S::produto, orAll(q.produto, c.produto)},
        {&S::linhas, orAll(q.linhas)},
        {&S::caixa, orAll(q.caixa)},
        {&S::movimento,
         q.movimento.on ? q.movimento.start.toString(dateTimeFormat) + QStringLiteral(" a ") + q.movimento.end.toString(dateTimeFormat)
                        : QString()},
        {&S::unidadeFabril, orAll(q.unidadeFabril)},
        {&S::op, orAll(q.op, c.op)},
    };
    // A filter the header leaves out has no label.
    for (const auto &v : values)
        if (report::Label *label = (summary.*v.labels)[0])
            label->setCaption(v.text);

    const struct {
        S::Values S::*labels;
        std::array<QString, 3> texts;
    } ranges[] = {
        {&S::producao, range(q.producao)},
        {&S::embalagem, range(q.embalagem)},
        {&S::faturamento, range(q.faturamento)},
    };
    // There is no null test here, unlike above: a layout has to supply all nine range labels.
    for (const auto &rg : ranges)
        for (size_t i = 0; i < 3; ++i)
            (summary.*rg.labels)[i]->setCaption(rg.texts[i]);
}

void ShippingReport::ppHeaderBand1BeforePrint(QObject *)
{
    fillFilterSummary(m_analytic.summary);
}

void ShippingReport::ppHeaderBand2BeforePrint(QObject *)
{
    // Runs for every page header, but the tag in loadLogo limits it to one read. The analytic
    // layout loads its logo when the report starts instead.
    loadLogo(m_synthetic.logo);
    fillFilterSummary(m_synthetic.summary);
}

void ShippingReport::ppGroupHeaderBand1BeforePrint(QObject *)
{
    // Evaluated each time the order header prints, against the pipeline's current row, so an order
    // without an observation hides both components and the next one can show them again.
    const bool shown = m_request.observacao && !ppBDEPipeline1->value(QStringLiteral("OBSERVACAO")).isNull();
    m_analytic.observationCaption->setVisible(shown);
    m_analytic.observation->setVisible(shown);
}

// Takes effect on both layouts and does not depend on the request; the caption stays until the
// next call.
void ShippingReport::nameProductionColumn(bool productionDate)
{
    const QString caption = productionDate ? QStringLiteral("Data Produção") : QStringLiteral("Desossa/Embalagem");
    m_analytic.productionHeading->setCaption(caption);
    m_synthetic.productionHeading->setCaption(caption);
}

// Called by open() once the statement is assembled and before the rows are read. The layouts
// outlive a request, so whatever one request changes must be set back for the next.
void ShippingReport::prepareReports()
{
    const ReportRequest &request = m_request;
    // Hidden first because only a synthetic request by manifest without an order shows it again
    // below.
    m_synthetic.manifestObservations->setVisible(false);

    const bool trace = request.codRastreabilidade;
    // RASTREABILIDADE and VALIDADE must be columns of the result. For the synthetic report the
    // same flag selects the statement and grouping that carry the traceability column.
    for (const ReportLayout *layout : std::array<const ReportLayout *, 2>{&m_analytic, &m_synthetic}) {
        layout->traceHeading->setCaption(trace ? QStringLiteral("Rastreabilidade - Abate") : QStringLiteral("Validade"));
        layout->traceField->setDataField(trace ? QStringLiteral("RASTREABILIDADE") : QStringLiteral("VALIDADE"));
    }
    if (!request.synthetic())
        return;

    // With an order filter too, this block is skipped and the order's own observation is used
    // instead.
    if (request.romaneio.on && !request.pedido.on) {
        m_synthetic.manifestObservations->setVisible(request.observacao);
        report::Memo *memo = m_synthetic.manifestObservationText;
        // Cleared even when observations are off, so the text of an earlier manifest does not
        // linger.
        memo->clear();
        if (request.observacao)
            memo->setText(BuildManifestObservations(double(request.romaneio.value)));
    }

    // The order details exist in the result only with the order filter.
    const bool order = request.pedido.on;
    m_synthetic.orderDetails->setTopInches(order ? 1.6771 : 0);
    m_synthetic.orderDetails->setVisible(order);
    // The page header grows by 0.8125 inch (2.5104 against 1.6979) to make room for the order
    // details, and shrinks back without them.
    ppSintetico->pageHeader()->setHeightInches(order ? 2.5104 : 1.6979);
    for (const auto &detail : m_synthetic.orderDetailFields)
        detail.text->setDataField(order ? detail.field : QString());
    // Without an order these two need no change, since the region that holds the details is hidden
    // already.
    if (order) {
        m_synthetic.orderObservationCaption->setVisible(request.observacao);
        m_synthetic.orderObservation->setVisible(request.observacao);
    }
}

// Reads the orders of one manifest through a query of its own, so the report's queries are not
// disturbed. Order 10 with the observation "X" becomes "(Pedido: 10) X" and a line break; a
// manifest without orders gives an empty text.
QString ShippingReport::BuildManifestObservations(double romaneio)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM KORVA_VEN.PEDIDO "
                                 "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC")});
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    query.open();
    QString text;
    // Both values go into a single arg() call, so a "%1" typed inside an observation is printed as
    // it is and not replaced.
    for (; !query.eof(); query.next())
        text += QStringLiteral("(Pedido: %1) %2\r\n")
                    .arg(query.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString(),
                         query.fieldByName(QStringLiteral("OBSERVACAO")).asString());
    return text;
}

} // namespace korva::expedicao
