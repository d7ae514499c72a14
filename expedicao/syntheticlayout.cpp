// The synthetic report: one line per product and production day, grouped by
// the break (product line or order) and by product, with totals per product,
// per break and for the whole report, the manifest's order observations and
// the slaughter lots.
#include "expedicao/reportlayouts.h"

#include "expedicao/reportparts.h"
#include "platform/invariant/invariant.h"
#include "platform/report/band.h"
#include "platform/report/datamemo.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/memo.h"
#include "platform/report/region.h"
#include "platform/report/report.h"
#include "platform/report/subreport.h"

namespace korva::expedicao {

using namespace parts;

namespace {

// In each entry the two plain numbers are the left edge and the width in millimetres, so a column
// ends at their sum: the description runs from 16 to 72 and the next one starts at 74. The last
// column takes whatever is left of the page after 166. The headings, the detail fields and the
// totals all read this one table, so moving a column here moves it in all three places. The Trace
// and Production roles mark the two columns whose parts are handed back in the layout.
const Column columns[] = {
    {u"Produto", nullptr, "COD_PRODUTO", "COD_PRODUTO", 0, 14, true},
    {u"Descrição", nullptr, "DESC_PRODUTO", "DESC_PRODUTO", 16, 56, false},
    {u"Validade", "ppLabel96", "VALIDADE", "ppDBText20", 74, 26, false, 0, ColumnRole::Trace},
    {u"Peso", nullptr, "PESO", "PESO", 101, 18, true},
    {u"Peso Bruto", nullptr, "PESO_BRUTO", "PESO_BRUTO", 120, 18, true},
    {u"Qtde.", nullptr, "QTDE_LOTE", "QTDE_LOTE", 139, 10, true},
    {u"Nº Peças", nullptr, "QUANTIDADE", "QUANTIDADE", 150, 13, true},
    {u"Desossa/Embalagem", "ppLabel117", "PRODUCAO", "PRODUCAO", 166, pageWidth - 166, false, 0, ColumnRole::Production},
};

// Derived from the table above, so it must stay below it and needs no change of its own when a
// column moves.
const TotalColumns totalColumns = totalColumnsOf(columns);

// The order's customer, agent, driver, vehicle and observation, shown when
// one order is chosen; the fields are bound only then.
void orderDetails(SyntheticLayout &layout, report::Band *header)
{
    // Starts just under the rule at 41.5 and ends at 63.6, inside the header's 69.3. It stretches
    // because the observation at its foot can run over several lines.
    auto *region = new report::Region(header, QStringLiteral("ppRegion1"));
    layout.orderDetails = region;
    region->setGeometry(0, 42.6, pageWidth, 21);
    region->setStretch(true);
    const Style bold{9, true};
    // Walks the fixed list of late-bound fields. Each call of unbound fills one slot and moves on,
    // so the order of the calls is the order of the list.
    auto binding = layout.orderDetailFields.begin();
    // Creates the field with no data column and records the column's name beside it for the later
    // binding. Component names are plain ASCII, but a column name such as DESCRIÇÃO_AGENTE is not,
    // hence the UTF-8 decoding for that one.
    const auto unbound = [&](const char *name, const char *dataField, const QRectF &mm) {
        *binding++ = {field(region, QString::fromLatin1(name), {}, mm, bold), QString::fromUtf8(dataField)};
    };
    const struct {
        const char16_t *caption;
        double top;
        double captionWidth;
        const char *code;
        const char *codeField;
        const char *name; // after a "-"
        const char *nameField;
    } rows[] = {
        {u"Cliente:", 0, 17, "ppDBText31", "CODIGO_CLIENTE", "ppDBText32", "RAZAO_CLIENTE"},
        {u"Agente:", 4.2, 17, "ppDBText34", "CODIGO_AGENTE", "ppDBText33", "DESCRIÇÃO_AGENTE"},
        {u"Motorista:", 8.4, 17, "ppDBText35", "CODIGO_MOTORISTA", "ppDBText36", "MOTORISTA"},
    };
    // Each row is laid out from its caption's width: with 17 the code stands at 17, the dash at 31
    // and the name at 34.
    for (const auto &row : rows) {
        label(region, {}, QString::fromUtf16(row.caption), {0, row.top, row.captionWidth, 4}, bold);
        unbound(row.code, row.codeField, {row.captionWidth, row.top, 14, 4});
        label(region, {}, QStringLiteral("-"), {row.captionWidth + 14, row.top, 3, 4}, bold);
        unbound(row.name, row.nameField, {row.captionWidth + 17, row.top, 140, 4});
    }
    label(region, {}, QStringLiteral("Placa:"), {0, 12.6, 17, 4}, bold);
    unbound("ppDBText37", "PLACA", {17, 12.6, 30, 4});
    label(region, {}, QStringLiteral("Container:"), {50, 12.6, 19, 4}, bold);
    unbound("ppDBText38", "NUMERO_CONTAINER", {69, 12.6, 60, 4});
    // Three rows of two fields plus the plate and the container make eight. Adding or removing a
    // field here means resizing orderDetailFields to match.
    KORVA_ASSERT(binding == layout.orderDetailFields.end());
    layout.orderObservationCaption = label(region, QStringLiteral("ppLabel141"), QStringLiteral("Observação:"), {0, 16.8, 21, 4}, bold);
    // Unlike the eight fields above, the observation gets its column name at once. Caption and
    // memo are both kept in the layout so they can be handled apart from the rest of the region.
    auto *memo = new report::DataMemo(region, QStringLiteral("ppDBMemo2"), QStringLiteral("OBSERVACAO"));
    layout.orderObservation = memo;
    memo->setGeometry(21, 16.8, pageWidth - 21, 4);
    memo->setFont(QStringLiteral("Arial"), 9, true);
    memo->setWordWrap(true);
    memo->setStretch(true);
}

void pageHeader(SyntheticLayout &layout)
{
    report::Band *header = layout.report->pageHeader();
    header->setObjectName(QStringLiteral("ppHeaderBand2"));
    header->setDynamicHeight(true);
    header->setHeight(69.3);
    const TitleBlock top =
        titleBlock(header, QStringLiteral("ppImage2"), QStringLiteral("ppLabel1"), QStringLiteral("Conferência de Expedição - Sintético"));
    layout.logo = top.logo;
    layout.title = top.title;
    using S = FilterSummary;
    // Each row ties a caption and its label names to a FilterSummary member through a member
    // pointer, which is how the labels are found again when the filters are written in. The
    // production order has no row: ticking it in the window forces the analytic type.
    layout.summary = filterSummary(header, 14.5,
                                   {{u"Empresa:", {"ppLabel65"}, &S::empresa},
                                    {u"Região:", {"ppLabel66"}, &S::regiao, "ppLabel64"},
                                    {u"Romaneio:", {"ppLabel72"}, &S::romaneio},
                                    {u"Pedido:", {"ppLabel73"}, &S::pedido},
                                    {u"Agente:", {"ppLabel74"}, &S::agente},
                                    {u"Cliente:", {"ppLabel75"}, &S::cliente},
                                    {u"Produto:", {"ppLabel76"}, &S::produto}},
                                   {{u"Linha:", {"ppLabel77"}, &S::linhas},
                                    {u"Nº Caixa:", {"ppLabel78"}, &S::caixa},
                                    {u"Produção:", {"ppLabel79", "ppLabel92", "ppLabel89"}, &S::producao},
                                    {u"Data Etiqueta:", {"ppLabel123", "ppLabel124", "ppLabel125"}, &S::embalagem},
                                    {u"Movimento:", {"ppLabel80"}, &S::movimento},
                                    {u"Faturamento:", {"ppLabel81", "ppLabel94", "ppLabel91"}, &S::faturamento},
                                    {u"Unid. Fabril:", {"ppLabel82"}, &S::unidadeFabril}});
    line(header, 41.5);
    orderDetails(layout, header);
}

void breakHeader(SyntheticLayout &layout, report::Group *group)
{
    report::Band *band = group->header();
    band->setObjectName(QStringLiteral("ppGroupHeaderBand4"));
    band->setDynamicHeight(true);
    band->setHeight(10.8);
    const Style bold{9, true};
    // Reads "Linha:" until changed; the layout keeps it because the break can also be by order.
    layout.breakCaption = label(band, QStringLiteral("lblQuebra0"), QStringLiteral("Linha:"), {0, 1, 16, 4}, bold);
    layout.lineItems = {field(band, QStringLiteral("ppDBText25"), QStringLiteral("CODIGO_LINHA"), {16, 1, 12, 4}, bold),
                        label(band, QStringLiteral("ppLabel35"), QStringLiteral("-"), {28, 1, 3, 4}, bold),
                        field(band, QStringLiteral("ppDBText26"), QStringLiteral("DESCRICAO_LINHA"), {31, 1, 120, 4}, bold)};
    // The order items take the line items' place when the break is by order.
    layout.orderItems = {field(band, QStringLiteral("txtPedidoQuebra"), QStringLiteral("NUMERO_PEDIDO"), {16, 1, 22, 4}, bold),
                         label(band, QStringLiteral("ppLblNotaFiscal"), QStringLiteral("Nota Fiscal:"), {40, 1, 22, 4}, bold),
                         field(band, QStringLiteral("ppDbNotaFiscal"), QStringLiteral("NOTA_SAIDA"), {62, 1, 30, 4}, bold)};
    // Both sets begin at 16 on the same row and would print over each other. The line set is the
    // default, so the order set starts hidden, and a switch has to change both sets and the
    // caption together.
    for (report::Component *item : layout.orderItems)
        item->setVisible(false);
    line(band, 5.6);
    // Only the trace and production headings are kept, since these two are the ones that vary
    // after the layout is built.
    const ColumnHeadings headings = columnHeadings(band, columns, 6.2, 8, 3.6);
    layout.traceHeading = headings.trace;
    layout.productionHeading = headings.production;
    line(band, 10.2);
}

void productFooter(report::Group *group)
{
    // The product group prints nothing above its rows; its header is only a thin gap.
    group->header()->setHeight(0.3);
    report::Band *band = group->footer();
    band->setObjectName(QStringLiteral("ppGroupFooterBand3"));
    band->setHeight(4.5);
    // The rule covers the right two thirds of a column, over the figures: a column at 101 that is
    // 18 wide gets a rule from 107 to 119.
    for (const QRectF &column : {totalColumns.peso, totalColumns.pesoBruto, totalColumns.qtdeLote, totalColumns.quantidade})
        line(band, 0.3, column.left() + column.width() / 3, column.width() * 2 / 3);
    // The group passed here is what the sums belong to; breakFooter passes the break group and
    // summary passes none.
    totals(band, QStringLiteral("TotalProduto"), group, totalColumns, 0.8, {7, true});
}

void breakFooter(report::Group *group)
{
    report::Band *band = group->footer();
    band->setObjectName(QStringLiteral("ppGroupFooterBand4"));
    band->setHeight(5);
    const Style bold{7, true};
    // One unbroken rule from the first total to the last: with the present columns from 101 to
    // 163, so 62 long.
    line(band, 0.3, totalColumns.peso.left(), totalColumns.quantidade.right() - totalColumns.peso.left());
    label(band, {}, QStringLiteral("Total da Linha:"), {16, 0.8, 50, 3.4}, bold);
    totals(band, QStringLiteral("TotalQuebra"), group, totalColumns, 0.8, bold);
}

void summary(SyntheticLayout &layout, report::Pipeline *lots)
{
    report::Band *band = layout.report->summary();
    band->setObjectName(QStringLiteral("ppSummaryBand2"));
    band->setDynamicHeight(true);
    band->setHeight(18);
    const Style bold{8, true};
    line(band, 0.5);
    label(band, {}, QStringLiteral("Total Geral:"), {16, 1.5, 50, 3.8}, bold);
    // With no group given, these totals run over the whole report.
    totals(band, QStringLiteral("TotalGeral"), nullptr, totalColumns, 1.5, bold);
    auto *region = new report::Region(band, QStringLiteral("ppRegion2"));
    layout.manifestObservations = region;
    region->setGeometry(0, 6.5, pageWidth, 5);
    region->setStretch(true);
    label(region, QStringLiteral("ppLabel142"), QStringLiteral("Observação:"), {0, 0.5, 21, 4}, {8, true});
    // A plain memo, not a data memo: its text is set from code, because the observations belong to
    // the manifest and not to a single row.
    auto *memo = new report::Memo(region, QStringLiteral("ppMemoObservacaoResumo"));
    layout.manifestObservationText = memo;
    memo->setGeometry(21, 0.5, pageWidth - 21, 4);
    memo->setFont(QStringLiteral("Arial"), 8);
    memo->setWordWrap(true);
    memo->setStretch(true);
    // The lots are placed at 12.5, just below the region's end at 11.5. The region grows with its
    // text, so the subreport is tied to it and moves down instead of being printed over.
    slaughterLots(band, QStringLiteral("ppSubReport2"), lots, 12.5)->setShiftRelativeTo(region);
}

} // namespace

SyntheticLayout buildSyntheticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *lots)
{
    SyntheticLayout layout;
    report::Report *r = newReport(owner, QStringLiteral("ppSintetico"), rows);
    layout.report = r;
    pageHeader(layout);
    // The break is added before the product, which makes it the outer group. Both must exist
    // before the three calls below, which fill their header and footer bands.
    report::Group *breakGroup = r->addGroup(QStringLiteral("ppGroup4"), QStringLiteral("QUEBRA_REL"));
    report::Group *product = r->addGroup(QStringLiteral("ppGroup3"), QStringLiteral("COD_PRODUTO"));
    breakHeader(layout, breakGroup);
    productFooter(product);
    breakFooter(breakGroup);

    report::Band *detail = r->detail();
    detail->setObjectName(QStringLiteral("ppDetailBand2"));
    detail->setHeight(4.0);
    // The detail fields use the same column table as the headings, so they line up; only the trace
    // field is kept for later.
    layout.traceField = detailFields(detail, columns, 0.2);

    layout.user = pageFooter(r, QStringLiteral("ppNomeUsuario1"));
    r->pageFooter()->setObjectName(QStringLiteral("ppFooterBand2"));
    summary(layout, lots);
    return layout;
}

} // namespace korva::expedicao
