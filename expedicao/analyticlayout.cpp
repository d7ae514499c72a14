// The analytic report: one line per shipped box, grouped by order, product
// line, product and production date, with totals per production date, line,
// order and for the whole report, then the slaughter lots.
#include "expedicao/reportlayouts.h"

#include "expedicao/reportparts.h"
#include "platform/report/band.h"
#include "platform/report/datamemo.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/report.h"

namespace korva::expedicao {

using namespace parts;

namespace {

// Left to right; the production date and its time share one heading.
const Column columns[] = {
    {u"Prod.", nullptr, "COD_PRODUTO", "COD_PRODUTO", 0, 9, true},
    {u"Descrição", nullptr, "DESC_PRODUTO", "DESC_PRODUTO", 10, 31, false},
    {u"Validade", "ppLabel95", "VALIDADE", "ppDBText19", 42, 18, false, 0, ColumnRole::Trace},
    {u"Peso", nullptr, "PESO", "PESO", 61, 14, true},
    {u"Peso Bruto", nullptr, "PESO_BRUTO", "PESO_BRUTO", 76, 14, true},
    {u"Qtde.", nullptr, "QTDE_LOTE", "QTDE_LOTE", 91, 8, true},
    {u"Nº Peças", nullptr, "QUANTIDADE", "QUANTIDADE", 100, 11, true},
    {u"No. Etiqueta", nullptr, "CAIXA", "CAIXA", 112, 24, false},
    {u"O.P.", nullptr, "ID_TABELA_PCP", "ID_TABELA_PCP", 137, 7, true},
    {u"Desossa/Embalagem", "ppLabel16", "PRODUCAO", "PRODUCAO", 145, 13, false, 24, ColumnRole::Production},
    {nullptr, nullptr, "HORA_PRODUCAO", "HORA_PRODUCAO", 158, 11, false},
    {u"Data Expedição", nullptr, "MOVIMENTACAO", "MOVIMENTACAO", 170, pageWidth - 170, false},
};

// Taken from the column table, so the totals follow when a column is moved or resized there.
const TotalColumns totalColumns = totalColumnsOf(columns);

// Needs layout.report to be set already. The logo, title and summary parts are kept in the layout,
// so the caller can reach them after the report is built.
void pageHeader(AnalyticLayout &layout)
{
    report::Band *header = layout.report->pageHeader();
    header->setObjectName(QStringLiteral("ppHeaderBand1"));
    header->setHeight(46.6);
    const TitleBlock top =
        titleBlock(header, QStringLiteral("ppImage1"), QStringLiteral("ppLabel2"), QStringLiteral("Conferência de Expedição - Analítico"));
    layout.logo = top.logo;
    layout.title = top.title;
    using S = FilterSummary;
    // Each entry ties a caption to the object names of its labels and to the FilterSummary member
    // that stands for the filter. Entries with three names, such as "Produção:", have three
    // labels.
    layout.summary = filterSummary(header, 14.5,
                                   {{u"Empresa:", {"ppLabel32"}, &S::empresa},
                                    {u"Região:", {"ppLabel33"}, &S::regiao, "ppLabel26"},
                                    {u"Romaneio:", {"ppLabel40"}, &S::romaneio},
                                    {u"Pedido:", {"ppLabel41"}, &S::pedido},
                                    {u"Agente:", {"ppLabel42"}, &S::agente},
                                    {u"Cliente:", {"ppLabel43"}, &S::cliente},
                                    {u"Produto:", {"ppLabel44"}, &S::produto},
                                    {u"O.P.:", {"ppLabel128"}, &S::op}},
                                   {{u"Linha:", {"ppLabel45"}, &S::linhas},
                                    {u"Nº Caixa:", {"ppLabel46"}, &S::caixa},
                                    {u"Produção:", {"ppLabel47", "ppLabel60", "ppLabel57"}, &S::producao},
                                    {u"Data Etiqueta:", {"ppLabel119", "ppLabel120", "ppLabel121"}, &S::embalagem},
                                    {u"Movimento:", {"ppLabel48"}, &S::movimento},
                                    {u"Faturamento:", {"ppLabel49", "ppLabel62", "ppLabel59"}, &S::faturamento},
                                    {u"Unid. Fabril:", {"ppLabel50"}, &S::unidadeFabril}});
}

// Caption and field pairs of one line of the order header.
struct Pair {
    const char16_t *caption;
    // With a width of 0 the row creates no caption and the field starts at the current position.
    double captionWidth;
    // Serves as both the object name and the data column of the field.
    const char *field;
    double fieldWidth;
};

// Lays out five rows of caption and field pairs and the observation below them. The row tops are
// 4.2 apart and the fields 4 high, which leaves 0.2 between rows.
void orderHeader(AnalyticLayout &layout, report::Group *group)
{
    report::Band *band = group->header();
    layout.orderHeader = band;
    band->setObjectName(QStringLiteral("ppGroupHeaderBand1"));
    // Lets the band grow with the observation memo, which stretches. The height of 26.5 holds one
    // memo line, which ends at 22 + 4 = 26.
    band->setDynamicHeight(true);
    band->setHeight(26.5);
    line(band, 0.3);
    const Style bold{9, true};
    // Places the pairs from left to right, each field directly after its caption and a gap of 1
    // after the field. In the first row "Romaneio:" takes 0 to 17, its field 17 to 33, and
    // "Pedido:" starts at 34. A wider entry thus pushes the rest of its row to the right, so the
    // sum must stay within the page width.
    const auto row = [&](double top, std::initializer_list<Pair> pairs) {
        double x = 0;
        for (const Pair &p : pairs) {
            if (p.captionWidth > 0)
                label(band, {}, QString::fromUtf16(p.caption), {x, top, p.captionWidth, 4}, bold);
            x += p.captionWidth;
            field(band, QString::fromUtf8(p.field), QString::fromUtf8(p.field), {x, top, p.fieldWidth, 4}, bold);
            x += p.fieldWidth + 1;
        }
    };
    row(1, {{u"Romaneio:", 17, "NUMERO_ROMANEIO", 16},
            {u"Pedido:", 13, "NUMERO_PEDIDO", 17},
            {u"Data do Pedido:", 27, "DATA_PEDIDO", 34},
            {u"Data Faturamento:", 32, "DATA_FATURAMENTO", 34}});
    row(5.2, {{u"Cliente:", 14, "CODIGO_CLIENTE", 14}, {u"-", 3, "RAZAO_CLIENTE", 100}, {u"Nota Fiscal:", 21, "NOTA_SAIDA", 25}});
    row(9.4, {{u"Agente:", 14, "CODIGO_AGENTE", 14}, {u"-", 3, "Descrição_Agente", 120}});
    row(13.6, {{u"Motorista:", 17, "CODIGO_MOTORISTA", 14}, {u"-", 3, "MOTORISTA", 100}});
    row(17.8, {{u"Placa:", 11, "PLACA", 30}, {u"Container:", 18, "NUMERO_CONTAINER", 40}});
    // Caption and memo are both kept in the layout, so that the caller can treat them together.
    layout.observationCaption = label(band, QStringLiteral("ppLabel24"), QStringLiteral("Observação:"), {0, 22, 21, 4}, bold);
    auto *memo = new report::DataMemo(band, QStringLiteral("ppDBMemo1"), QStringLiteral("OBSERVACAO"));
    layout.observation = memo;
    // Starts where the caption ends and takes the rest of the page width.
    memo->setGeometry(21, 22, pageWidth - 21, 4);
    memo->setFont(QStringLiteral("Arial"), 9, true);
    memo->setWordWrap(true);
    // Together with the word wrap this makes a long observation grow downwards; the band's dynamic
    // height makes room for it.
    memo->setStretch(true);
}

// The column headings sit in this group's header and not in the page header, so they come with
// each product line. The rules at 5.5 and 9.8 enclose them.
void lineHeader(AnalyticLayout &layout, report::Group *group)
{
    report::Band *band = group->header();
    band->setObjectName(QStringLiteral("ppGroupHeaderBand2"));
    band->setHeight(10.4);
    const Style boldItalic{9, true, true};
    label(band, {}, QStringLiteral("Linha:"), {0, 1, 12, 4}, boldItalic);
    field(band, QStringLiteral("CODIGO_LINHA"), QStringLiteral("CODIGO_LINHA"), {12, 1, 10, 4}, boldItalic);
    label(band, {}, QStringLiteral("-"), {22, 1, 3, 4}, boldItalic);
    field(band, QStringLiteral("DESCRICAO_LINHA"), QStringLiteral("DESCRICAO_LINHA"), {25, 1, 150, 4}, boldItalic);
    line(band, 5.5);
    const ColumnHeadings headings = columnHeadings(band, columns, 6.2, 7, 3.2);
    // The trace and production headings go into the layout because the caller may need to change
    // them after the build.
    layout.traceHeading = headings.trace;
    layout.productionHeading = headings.production;
    line(band, 9.8);
}

// Shared by the date, line and order footers. The group handed to totals ties the sums to that
// group, and the prefix tells the sets of total fields apart.
void totalsFooter(report::Group *group, const char *name, const QString &caption, const QString &prefix, double height)
{
    report::Band *band = group->footer();
    band->setObjectName(QString::fromLatin1(name));
    band->setHeight(height);
    const Style bold{7, true};
    // The rule covers just the summed columns, from the left edge of the weight to the right edge
    // of the pieces. In the column table that is 61 to 100 + 11 = 111, a width of 50.
    line(band, 0.3, totalColumns.peso.left(), totalColumns.quantidade.right() - totalColumns.peso.left());
    label(band, {}, caption, {10, 0.8, 50, 3.4}, bold);
    totals(band, prefix, group, totalColumns, 0.8, bold);
}

} // namespace

// Builds the whole layout over two data sources: rows feeds the bands and groups, lots only the
// list at the end. The returned layout holds the parts a caller adjusts later.
AnalyticLayout buildAnalyticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *lots)
{
    AnalyticLayout layout;
    report::Report *r = newReport(owner, QStringLiteral("ppAnalitico"), rows);
    // Must precede pageHeader, which reaches the report through the layout.
    layout.report = r;
    pageHeader(layout);

    // The groups are added from the outermost to the innermost: order, product line, product,
    // production date. The order of these calls sets the nesting, so the rows have to arrive
    // sorted to match.
    report::Group *order = r->addGroup(QStringLiteral("ppGroup1"), QStringLiteral("NUMERO_PEDIDO"));
    report::Group *productLine = r->addGroup(QStringLiteral("ppGroup2"), QStringLiteral("DESCRICAO_LINHA"));
    // The group is not kept, because products get neither a header nor a total of their own here.
    r->addGroup(QStringLiteral("ppGroup7"), QStringLiteral("COD_PRODUTO"));
    report::Group *productionDate = r->addGroup(QStringLiteral("ppGroup5"), QStringLiteral("PRODUCAO"));
    orderHeader(layout, order);
    lineHeader(layout, productLine);
    totalsFooter(productionDate, "ppGroupFooterBand5", QStringLiteral("Total da Data Produção"), QStringLiteral("TotalData"), 4.5);
    totalsFooter(productLine, "ppGroupFooterBand2", QStringLiteral("Total da Linha:"), QStringLiteral("TotalLinha"), 5);
    totalsFooter(order, "ppGroupFooterBand1", QStringLiteral("Total do Pedido:"), QStringLiteral("TotalPedido"), 6);
    order->footer()->setDynamicHeight(true);

    report::Band *detail = r->detail();
    detail->setObjectName(QStringLiteral("ppDetailBand1"));
    detail->setHeight(3.4);
    // Uses the same column table as the headings in lineHeader, so each value stands below its
    // heading. The trace field is kept along with traceHeading, as the two belong together.
    layout.traceField = detailFields(detail, columns, 0);

    layout.user = pageFooter(r, QStringLiteral("ppNomeUsuario"));
    r->pageFooter()->setObjectName(QStringLiteral("ppFooterBand1"));

    report::Band *summary = r->summary();
    summary->setObjectName(QStringLiteral("ppSummaryBand1"));
    // The list of slaughter lots at the bottom of this band can be longer than the fixed height of
    // 12.
    summary->setDynamicHeight(true);
    summary->setHeight(12);
    const Style bold{7, true};
    line(summary, 0.5);
    label(summary, {}, QStringLiteral("Total Geral:"), {10, 1.5, 50, 3.4}, bold);
    // A null group makes these the totals of the whole report instead of one group.
    totals(summary, QStringLiteral("TotalGeral"), nullptr, totalColumns, 1.5, bold);
    line(summary, 6);
    // Reads its own pipeline and starts at 8, below the rule at 6 that closes the grand total.
    slaughterLots(summary, QStringLiteral("ppSubReport1"), lots, 8);
    return layout;
}

} // namespace korva::expedicao
