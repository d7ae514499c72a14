/*
 * Builds the analytic and synthetic listings from two column tables that share one builder. Each
 * table row names a result field, its caption and its place across the page; listing turns it into
 * a heading in the page header and a value in the detail band. The pipeline passed as rows
 * supplies the data when the report prints.
 */
#include "expedicao/reportlayouts.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/label.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"

namespace korva::expedicao {

namespace {

// One listing column. The field must be a column of the rows, and left plus width should stay
// within the 197 mm the title spans; number selects right alignment and the weight format.
struct Column {
    const char *field;
    const char16_t *caption;
    double left;
    double width;
    bool number;
};

// A plain banded listing: a caption row on every page and one line per result row.
report::Report *listing(QObject *owner, const char *name, report::Pipeline *rows, const char16_t *title,
                        std::initializer_list<Column> columns)
{
    auto *r = new report::Report(owner, QString::fromLatin1(name));
    r->setPipeline(rows);
    report::Band *header = r->pageHeader();
    // The title takes the top 7 mm and the headings run from 10 to 14, which leaves 2 mm before
    // the first row.
    header->setHeight(16);
    auto *caption = new report::Label(header, {}, QString::fromUtf16(title));
    caption->setGeometry(0, 0, 197, 7);
    caption->setFont(QStringLiteral("Arial"), 12, true);
    report::Band *detail = r->detail();
    detail->setHeight(4);
    for (const Column &c : columns) {
        auto *heading = new report::Label(header, {}, QString::fromUtf16(c.caption));
        // Heading and value use the same left and width, so changing a column's table entry moves
        // both together.
        heading->setGeometry(c.left, 10, c.width, 4);
        heading->setFont(QStringLiteral("Arial"), 7, true);
        auto *text = new report::DataText(detail, {}, QString::fromLatin1(c.field));
        text->setGeometry(c.left, 0, c.width, 4);
        text->setFont(QStringLiteral("Arial"), 7);
        if (c.number) {
            heading->setAlignment(Qt::AlignRight | Qt::AlignTop);
            text->setAlignment(Qt::AlignRight | Qt::AlignTop);
            // Thousands separators and three decimals, with a second pattern for negative values;
            // number columns all get it, so a count column would print decimals too.
            text->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
        }
    }
    report::Band *footer = r->pageFooter();
    footer->setHeight(6);
    auto *page = new report::SystemVariable(footer, {}, report::SystemVariable::Kind::PageOfPages);
    // Ends at 147 + 50 = 197, the right edge of the title.
    page->setGeometry(147, 1, 50, 4);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);
    page->setFont(QStringLiteral("Arial"), 8);
    return r;
}

} // namespace

report::Report *buildAnalyticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *)
{
    // The last column ends at 174 + 22 = 196, so a wider column here means narrowing another.
    return listing(owner, "ppAnalitico", rows, u"Conferência de Expedição - Analítico",
                   {{"NUMERO_PEDIDO", u"Pedido", 0, 16, false},
                    {"CAIXA", u"No. Etiqueta", 17, 32, false},
                    {"COD_PRODUTO", u"Prod.", 50, 12, false},
                    {"DESC_PRODUTO", u"Descrição", 63, 70, false},
                    {"PRODUCAO", u"Produção", 134, 18, false},
                    {"PESO", u"Peso", 153, 20, true},
                    {"PESO_BRUTO", u"Peso Bruto", 174, 22, true}});
}

report::Report *buildSyntheticReport(QObject *owner, report::Pipeline *rows, report::Pipeline *)
{
    return listing(owner, "ppSintetico", rows, u"Conferência de Expedição - Sintético",
                   {{"QUEBRA_REL", u"Quebra", 0, 16, false},
                    {"COD_PRODUTO", u"Produto", 17, 14, false},
                    {"DESC_PRODUTO", u"Descrição", 32, 80, false},
                    {"PRODUCAO", u"Produção", 113, 18, false},
                    {"PESO", u"Peso", 132, 20, true},
                    {"PESO_BRUTO", u"Peso Bruto", 153, 22, true}});
}

} // namespace korva::expedicao
