/*
 * Assembles the building blocks of the shipping reports on bands that the caller supplies.
 * Geometry is in millimetres, and the column tables drive headings, detail fields and totals
 * alike, so all three line up when given the same table. Functions that create parts whose text or
 * field changes later hand back pointers to them, null where the table has no such part. The
 * slaughter-lot block is a report of its own nested in a band, with its own pipeline.
 */
#include "expedicao/reportparts.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/report.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"

namespace korva::expedicao::parts {

namespace {

// Both the height of a summary row and the distance to the next, so the rows touch without
// overlapping.
constexpr double rowStep = 3.2;

// Places and formats any text component and returns the same pointer, which lets callers create
// and style in one expression. Top alignment is added here, so a style states only the horizontal
// part.
template <typename Text>
Text *styled(Text *text, const QRectF &mm, const Style &style)
{
    text->setGeometry(mm.left(), mm.top(), mm.width(), mm.height());
    text->setFont(QStringLiteral("Arial"), style.points, style.bold, style.italic);
    text->setAlignment(style.alignment | Qt::AlignTop);
    return text;
}

// Stacks rows downward from top and stores their value labels in the summary through each row's
// slot. The width counts from left and includes the caption, so a single value gets what the
// caption leaves.
void summaryColumn(FilterSummary &summary, report::Band *band, double left, double captionWidth, double width, double top,
                   std::initializer_list<SummaryRow> rows)
{
    const Style caption{7, false, true};
    double y = top;
    for (const SummaryRow &row : rows) {
        report::Label *rowCaption = label(band, QString::fromLatin1(row.regionCaptionName), QString::fromUtf16(row.caption),
                                          {left, y, captionWidth, rowStep}, caption);
        // Set on the row that names its caption; a null name elsewhere leaves the pointer as it
        // was.
        if (row.regionCaptionName)
            summary.regionCaption = rowCaption;
        // A range is start, "a", end; any other row has one value.
        const bool range = row.values.size() == 3;
        double x = left + captionWidth;
        size_t index = 0;
        for (const char *name : row.values) {
            // With left 0, caption 13 and width 100, a single value runs from 13 to 100, while a
            // range puts its start at 13, the "a" at 27 and its end at 30, finishing at 44.
            const double w = !range ? width - captionWidth : index == 1 ? 3.0 : 14.0;
            (summary.*row.slot)[index++] = label(band, QString::fromLatin1(name), {}, {x, y, w, rowStep}, caption);
            x += w;
        }
        y += rowStep;
    }
}

} // namespace

report::Label *label(QObject *container, const QString &name, const QString &caption, const QRectF &mm, const Style &style)
{
    return styled(new report::Label(container, name, caption), mm, style);
}

report::DataText *field(QObject *container, const QString &name, const QString &dataField, const QRectF &mm, const Style &style)
{
    return styled(new report::DataText(container, name, dataField), mm, style);
}

report::Line *line(QObject *container, double top, double left, double width)
{
    auto *l = new report::Line(container);
    l->setGeometry(left, top, width, 0.3);
    l->setWeight(0.5);
    return l;
}

report::Report *newReport(QObject *owner, const QString &name, report::Pipeline *rows)
{
    auto *r = new report::Report(owner, name);
    r->setPaperSize({210, 297});
    // pageWidth is computed from the same 6.35 mm side margins and the 210 mm paper; change them
    // together or lines and right-aligned parts miss the edge.
    r->setMargins({6.35, 6.35, 6.35, 6.35});
    r->setUnit(report::Unit::Inches);
    r->setPipeline(rows);
    return r;
}

TitleBlock titleBlock(report::Band *header, const QString &logoName, const QString &titleName, const QString &title)
{
    auto *logo = new report::Image(header, logoName);
    logo->setGeometry(0, 0, 36.5, 12);
    logo->setStretch(true);
    // Starts 3.5 mm after the logo and extends to the right edge, so a longer title grows leftward
    // toward the logo.
    report::Label *titleLabel = label(header, titleName, title, {40, 1, pageWidth - 40, 7}, {14, true, false, Qt::AlignRight});
    line(header, 13);
    return {logo, titleLabel};
}

// Creates the fields at a common top. The result is null when no column has the Trace role, and
// the last one wins if several do.
report::DataText *detailFields(report::Band *detail, std::span<const Column> columns, double top)
{
    report::DataText *trace = nullptr;
    for (const Column &c : columns) {
        report::DataText *text = field(detail, QString::fromLatin1(c.fieldName), QString::fromLatin1(c.field),
                                       {c.left, top, c.width, 3.4}, {7, false, false, c.number ? Qt::AlignRight : Qt::AlignLeft});
        // Compares the text of the names, since equal literals need not share an address. Other
        // number columns are right-aligned but get no format here.
        if (qstrcmp(c.field, "PESO") == 0 || qstrcmp(c.field, "PESO_BRUTO") == 0)
            text->setDisplayFormat(weightFormat);
        if (c.role == ColumnRole::Trace)
            trace = text;
    }
    return trace;
}

ColumnHeadings columnHeadings(report::Band *band, std::span<const Column> columns, double top, double points, double height)
{
    ColumnHeadings headings;
    for (const Column &c : columns) {
        // A column without a heading is skipped before its role is looked at, so a Trace or
        // Production column needs a heading to be returned. The heading before it covers both
        // columns when its headingWidth is set to their combined width.
        if (!c.heading)
            continue;
        report::Label *heading = label(band, QString::fromLatin1(c.headingName), QString::fromUtf16(c.heading),
                                       {c.left, top, c.headingWidth > 0 ? c.headingWidth : c.width, height},
                                       {points, false, false, c.number ? Qt::AlignRight : Qt::AlignLeft});
        if (c.role == ColumnRole::Trace)
            headings.trace = heading;
        else if (c.role == ColumnRole::Production)
            headings.production = heading;
    }
    return headings;
}

// Finds the summed columns by field name, so totals follow a column that moves in the table. A
// field the table lacks gives an empty rectangle.
TotalColumns totalColumnsOf(std::span<const Column> columns)
{
    const auto at = [&](const char *field) -> QRectF {
        for (const Column &c : columns)
            if (qstrcmp(c.field, field) == 0)
                return {c.left, 0, c.width, 3.4};
        return {};
    };
    return {at("PESO"), at("PESO_BRUTO"), at("QTDE_LOTE"), at("QUANTIDADE")};
}

void totals(report::Band *band, const QString &prefix, report::Group *group, const TotalColumns &columns, double top,
            const Style &style)
{
    const struct {
        const char *field;
        QRectF column;
        // A reference is enough because both formats are constants that outlive the call.
        const QString &format;
    } sums[] = {
        {"PESO", columns.peso, weightFormat},
        {"PESO_BRUTO", columns.pesoBruto, weightFormat},
        {"QTDE_LOTE", columns.qtdeLote, countFormat},
        {"QUANTIDADE", columns.quantidade, countFormat},
    };
    for (const auto &s : sums) {
        const QString fieldName = QString::fromLatin1(s.field);
        auto *sum = new report::Sum(band, prefix + fieldName, fieldName);
        // Takes left and width from the detail column but top from the caller, as the rectangles
        // carry a top of 0. The right alignment overrides the style's own, keeping sums under
        // their figures.
        styled(sum, {s.column.left(), top, s.column.width(), 3.4}, {style.points, style.bold, style.italic, Qt::AlignRight});
        sum->setDisplayFormat(s.format);
        sum->setResetGroup(group);
    }
}

FilterSummary filterSummary(report::Band *band, double top, std::initializer_list<SummaryRow> left,
                            std::initializer_list<SummaryRow> right)
{
    FilterSummary summary;
    summaryColumn(summary, band, 0, 13, 100, top, left);
    // The note occupies the first line of the right column, so the rows there begin 3.6 mm lower
    // than those on the left. With top 14 the note covers 13.5 to 17.1 and the right rows start at
    // 17.6.
    label(band, {}, permissionNote, {104, top - 0.5, 93, 3.6}, {8, false, true});
    summaryColumn(summary, band, 104, 17, 93, top + 3.6, right);
    return summary;
}

report::Label *pageFooter(report::Report *report, const QString &userLabel)
{
    report::Band *footer = report->pageFooter();
    footer->setHeight(9.5);
    line(footer, 0.8);
    const Style text{8};
    label(footer, {}, QStringLiteral("BREVANTA - Software"), {0, 2, 50, 4}, text);
    // Created empty; the caller fills in the user through the returned pointer.
    report::Label *user = label(footer, userLabel, {}, {60, 2, 70, 4}, text);
    auto *printed = new report::SystemVariable(footer, {}, report::SystemVariable::Kind::PrintDateTime);
    styled(printed, {130, 2, 35, 4}, {8, false, false, Qt::AlignRight});
    auto *pages = new report::SystemVariable(footer, {}, report::SystemVariable::Kind::PageOfPages);
    styled(pages, {167, 2, pageWidth - 167, 4}, {8, false, false, Qt::AlignRight});
    return user;
}

// Lists the lots in a child report: headings in its title band, one detail line per lot, and the
// validity range in its summary. The column table places heading and field together.
report::SubReport *slaughterLots(report::Band *band, const QString &name, report::Pipeline *lots, double top)
{
    auto *sub = new report::SubReport(band, name);
    sub->setGeometry(0, top, pageWidth, 10);
    sub->setPipeline(lots);
    report::Report *child = sub->childReport();

    const struct {
        const char16_t *heading;
        const char *field;
        QRectF column;
        Qt::Alignment alignment;
    } columns[] = {
        {u"Fecha Prod.", "DATA_PRODUCAO", {0, 0, 25, 3.4}, Qt::AlignLeft},
        {u"Lote", "NUMERO_LOTE", {26, 0, 12, 3.4}, Qt::AlignRight},
        {u"Fecha Faena", "DATA_ABATE", {42, 0, 20, 3.4}, Qt::AlignLeft},
        {u"Origem", "ORIGEM", {63, 0, 100, 3.4}, Qt::AlignLeft},
    };
    report::Band *title = child->title();
    title->setHeight(5);
    report::Band *detail = child->detail();
    detail->setHeight(3.4);
    for (const auto &c : columns) {
        // Moved down 0.5 mm, so the heading ends at 3.9 and clears the line drawn at 4.4.
        label(title, {}, QString::fromUtf16(c.heading), c.column.translated(0, 0.5), {8, false, false, c.alignment});
        field(detail, QStringLiteral("lot") + QString::fromLatin1(c.field), QString::fromLatin1(c.field), c.column,
              {7, false, false, c.alignment});
    }
    line(title, 4.4, 0, 160);

    report::Band *summary = child->summary();
    summary->setHeight(5);
    label(summary, {}, QStringLiteral("Fecha vencimiento desde:."), {0, 1, 32, 3.4}, {7});
    auto *from = field(summary, QStringLiteral("lotMENOR_DATA_VALIDADE"), QStringLiteral("MENOR_DATA_VALIDADE"), {32, 1, 16, 3.4}, {7});
    label(summary, {}, QStringLiteral("hasta:"), {49, 1, 8, 3.4}, {7});
    auto *to = field(summary, QStringLiteral("lotMAIOR_DATA_VALIDADE"), QStringLiteral("MAIOR_DATA_VALIDADE"), {57, 1, 16, 3.4}, {7});
    // Both dates are read from the lots pipeline, so its rows must carry MENOR_DATA_VALIDADE and
    // MAIOR_DATA_VALIDADE beside the lot columns.
    from->setDataPipeline(lots);
    to->setDataPipeline(lots);
    return sub;
}

} // namespace korva::expedicao::parts
