// What the shipping report does to its two layouts: the steps that prepare
// them for a request, and the handlers that fill their headers while they
// print (user, mode, title, logo, the filters of the request, the order's
// observation).
#include "expedicao/shippingreport.h"

#include "platform/data/query.h"
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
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

template <typename Part = report::Component>
Part *part(const report::Report *r, const char *name)
{
    Part *found = r->component<Part>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "report part", name);
    return found;
}

void setCaption(const report::Report *r, const char *name, const QString &text)
{
    part<report::Label>(r, name)->setCaption(text);
}

QString orAll(const NumberFilter &filter, const QString &text)
{
    return filter.on && filter.value > 0 ? text : all;
}

QString orAll(const TextFilter &filter)
{
    return filter.on && !filter.text.isEmpty() ? filter.text : all;
}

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
    logo->setTag(1);
    try {
        logo->setImage(session::GetLogotipoEmpresa());
    } catch (const std::exception &) {
        logo->clear();
    }
}

// The order details of the synthetic header, printed when one order is chosen.
const struct {
    const char *component;
    const char *field;
} orderDetailFields[] = {
    {"ppDBText31", "CODIGO_CLIENTE"},   {"ppDBText32", "RAZAO_CLIENTE"}, {"ppDBText34", "CODIGO_AGENTE"},
    {"ppDBText33", "DESCRIÇÃO_AGENTE"}, {"ppDBText35", "CODIGO_MOTORISTA"}, {"ppDBText36", "MOTORISTA"},
    {"ppDBText37", "PLACA"},            {"ppDBText38", "NUMERO_CONTAINER"},
};

} // namespace

void ShippingReport::bindReportEvents()
{
    ppAnalitico->setBeforePrint([this] { ppAnaliticoBeforePrint(ppAnalitico); });
    ppSintetico->setBeforePrint([this] { ppSinteticoBeforePrint(ppSintetico); });
    ppAnalitico->pageHeader()->setBeforePrint([this] { ppHeaderBand1BeforePrint(ppAnalitico->pageHeader()); });
    ppSintetico->pageHeader()->setBeforePrint([this] { ppHeaderBand2BeforePrint(ppSintetico->pageHeader()); });
    report::Band *orderHeader = ppAnalitico->groups().front()->header();
    orderHeader->setBeforePrint([this, orderHeader] { ppGroupHeaderBand1BeforePrint(orderHeader); });
}

void ShippingReport::startReport(report::Report *r, const char *userLabel, const char *regionCaption, const char *title,
                                 PrintType ownType)
{
    setCaption(r, userLabel, QStringLiteral("Usuário: ") + m_captions.usuario);
    setCaption(r, regionCaption, m_request.regionMode() ? QStringLiteral("Região:") : QStringLiteral("Equipe:"));
    if (m_request.tipoImpressao == ownType && m_captions.titulo)
        setCaption(r, title, *m_captions.titulo);
}

void ShippingReport::ppAnaliticoBeforePrint(QObject *)
{
    startReport(ppAnalitico, "ppNomeUsuario", "ppLabel26", "ppLabel2", PrintType::Analitico);
    loadLogo(part<report::Image>(ppAnalitico, "ppImage1"));
}

void ShippingReport::ppSinteticoBeforePrint(QObject *)
{
    startReport(ppSintetico, "ppNomeUsuario1", "ppLabel64", "ppLabel1", PrintType::Sintetico);
    if (!m_request.synthetic())
        return;
    const bool byOrder = m_request.quebra == Quebra::Pedido;
    for (const char *lineItem : {"ppLabel35", "ppDBText26", "ppDBText25"})
        part(ppSintetico, lineItem)->setVisible(!byOrder);
    for (const char *orderItem : {"txtPedidoQuebra", "ppLblNotaFiscal", "ppDbNotaFiscal"})
        part(ppSintetico, orderItem)->setVisible(byOrder);
    setCaption(ppSintetico, "lblQuebra0", byOrder ? QStringLiteral("Pedido:") : QStringLiteral("Linha:"));
}

void ShippingReport::fillFilterSummary(const report::Report *r, bool analytic)
{
    const ReportRequest &q = m_request;
    const ReportCaptions &c = m_captions;
    const struct {
        const char *analytic;
        const char *synthetic; // none: the analytic header only
        QString text;
    } values[] = {
        {"ppLabel32", "ppLabel65", c.empresa},
        {"ppLabel33", "ppLabel66", orAll(q.regiao, c.regiao)},
        {"ppLabel40", "ppLabel72", orAll(q.romaneio, QString::number(q.romaneio.value) + QStringLiteral(" - ") + c.romaneio)},
        {"ppLabel41", "ppLabel73", orAll(q.pedido, c.pedido)},
        {"ppLabel42", "ppLabel74", orAll(q.agente, c.agente)},
        {"ppLabel43", "ppLabel75", orAll(q.cliente, c.cliente)},
        {"ppLabel44", "ppLabel76", orAll(q.produto, c.produto)},
        {"ppLabel45", "ppLabel77", orAll(q.linhas)},
        {"ppLabel46", "ppLabel78", orAll(q.caixa)},
        {"ppLabel48", "ppLabel80",
         q.movimento.on ? q.movimento.start.toString(dateTimeFormat) + QStringLiteral(" a ") + q.movimento.end.toString(dateTimeFormat)
                        : QString()},
        {"ppLabel50", "ppLabel82", orAll(q.unidadeFabril)},
        {"ppLabel128", nullptr, orAll(q.op, c.op)},
    };
    for (const auto &v : values)
        if (analytic || v.synthetic)
            setCaption(r, analytic ? v.analytic : v.synthetic, v.text);

    const struct {
        std::array<const char *, 3> analytic, synthetic;
        std::array<QString, 3> texts;
    } ranges[] = {
        {{"ppLabel47", "ppLabel60", "ppLabel57"}, {"ppLabel79", "ppLabel92", "ppLabel89"}, range(q.producao)},
        {{"ppLabel119", "ppLabel120", "ppLabel121"}, {"ppLabel123", "ppLabel124", "ppLabel125"}, range(q.embalagem)},
        {{"ppLabel49", "ppLabel62", "ppLabel59"}, {"ppLabel81", "ppLabel94", "ppLabel91"}, range(q.faturamento)},
    };
    for (const auto &rg : ranges)
        for (size_t i = 0; i < 3; ++i)
            setCaption(r, analytic ? rg.analytic[i] : rg.synthetic[i], rg.texts[i]);
}

void ShippingReport::ppHeaderBand1BeforePrint(QObject *)
{
    fillFilterSummary(ppAnalitico, true);
}

void ShippingReport::ppHeaderBand2BeforePrint(QObject *)
{
    loadLogo(part<report::Image>(ppSintetico, "ppImage2"));
    fillFilterSummary(ppSintetico, false);
}

void ShippingReport::ppGroupHeaderBand1BeforePrint(QObject *)
{
    const bool shown = m_request.observacao && !ppBDEPipeline1->value(QStringLiteral("OBSERVACAO")).isNull();
    part(ppAnalitico, "ppLabel24")->setVisible(shown);
    part(ppAnalitico, "ppDBMemo1")->setVisible(shown);
}

void ShippingReport::nameProductionColumn(bool productionDate)
{
    const QString caption = productionDate ? QStringLiteral("Data Produção") : QStringLiteral("Desossa/Embalagem");
    setCaption(ppAnalitico, "ppLabel16", caption);
    setCaption(ppSintetico, "ppLabel117", caption);
}

void ShippingReport::prepareReports()
{
    const ReportRequest &request = m_request;
    auto *observations = part<report::Region>(ppSintetico, "ppRegion2");
    observations->setVisible(false);

    const bool trace = request.codRastreabilidade;
    for (const report::Report *r : {ppAnalitico, ppSintetico}) {
        const bool analytic = r == ppAnalitico;
        setCaption(r, analytic ? "ppLabel95" : "ppLabel96", trace ? QStringLiteral("Rastreabilidade - Abate") : QStringLiteral("Validade"));
        part<report::DataText>(r, analytic ? "ppDBText19" : "ppDBText20")
            ->setDataField(trace ? QStringLiteral("RASTREABILIDADE") : QStringLiteral("VALIDADE"));
    }
    if (!request.synthetic())
        return;

    if (request.romaneio.on && !request.pedido.on) {
        observations->setVisible(request.observacao);
        auto *memo = part<report::Memo>(ppSintetico, "ppMemoObservacaoResumo");
        memo->clear();
        if (request.observacao)
            memo->setText(BuildManifestObservations(double(request.romaneio.value)));
    }

    // The order details exist in the result only with the order filter.
    auto *details = part<report::Region>(ppSintetico, "ppRegion1");
    report::Band *header = ppSintetico->pageHeader();
    const bool order = request.pedido.on;
    details->setTopInches(order ? 1.6771 : 0);
    details->setVisible(order);
    header->setHeightInches(order ? 2.5104 : 1.6979);
    for (const auto &detail : orderDetailFields)
        part<report::DataText>(ppSintetico, detail.component)->setDataField(order ? QString::fromUtf8(detail.field) : QString());
    if (order) {
        part(ppSintetico, "ppLabel141")->setVisible(request.observacao);
        part(ppSintetico, "ppDBMemo2")->setVisible(request.observacao);
    }
}

QString ShippingReport::BuildManifestObservations(double romaneio)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM KORVA_VEN.PEDIDO "
                                 "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC")});
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    query.open();
    QString text;
    for (; !query.eof(); query.next())
        text += QStringLiteral("(Pedido: %1) %2\r\n")
                    .arg(query.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString(),
                         query.fieldByName(QStringLiteral("OBSERVACAO")).asString());
    return text;
}

} // namespace korva::expedicao
