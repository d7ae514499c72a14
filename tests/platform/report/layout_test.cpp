// Laying reports out: group breaks and sums, stretching memos, regions and
// the sub-report that follows them, page breaks that never split a band,
// page numbers, band events, progress and cancelling.
#include "reportfixture.h"

#include "platform/report/band.h"
#include "platform/report/datamemo.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memo.h"
#include "platform/report/pipeline.h"
#include "platform/report/region.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"
#include "platform/report/textmetrics.h"

#include "platform/clock/localclock.h"

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

// The vertical frame that the positions in the paged tests are measured against, in millimetres.
// The body runs from y = 10 + 20 = 30 to y = 297 - 10 - 10 = 277, so it holds 247 mm of bands. Row
// counts and band heights below are chosen to land just inside or just over that figure, so
// changing one of these values moves the expected page counts too.
constexpr double margin = 10.0;
constexpr double headerHeight = 20.0;
constexpr double footerHeight = 10.0;
constexpr double pageHeight = 297.0;
constexpr double bodyTop = margin + headerHeight;
constexpr double bodyBottom = pageHeight - margin - footerHeight;

// A4 with a page header carrying a title and a footer with "Página X de Y".
std::unique_ptr<Report> pagedReport(Pipeline *pipeline)
{
    // The pipeline is stored by pointer, so the tests declare it before the report and it is
    // destroyed after it. Group, detail and summary heights are left to the caller; a report from
    // here only has its page header and footer set up.
    auto report = std::make_unique<Report>();
    report->setMargins(QMarginsF(margin, margin, margin, margin));
    report->setPipeline(pipeline);
    report->pageHeader()->setHeight(headerHeight);
    auto *title = new Label(report->pageHeader(), "titulo", "Conferência de Expedição");
    title->setGeometry(0, 2, 150, 6);
    report->pageFooter()->setHeight(footerHeight);
    // Sits 1 mm below the top of the footer band, which is why the paging test looks for this text
    // at bodyBottom + 1.
    auto *page = new SystemVariable(report->pageFooter(), "pagina", SystemVariable::Kind::PageOfPages);
    page->setGeometry(150, 1, 40, 4);
    return report;
}

// The first line takes the line height and each further one the line spacing, so 3 lines give
// lineHeight + 2 x lineSpacing. With 0 lines the result drops below one line's height; the region
// test passes 0 and takes the larger of the result and 4 mm.
double heightOfLines(const QFont &font, int lines)
{
    TextMetrics metrics;
    return metrics.lineHeight(font) + (lines - 1) * metrics.lineSpacing(font);
}

// Turns the chosen texts into "name=text" entries in reading order, so a single list comparison
// checks content, order and missing or extra prints together. Names outside the list are dropped
// silently; a new element must be added to the caller's names before it is checked.
QStringList stream(const Document &document, const QStringList &names)
{
    QStringList result;
    for (const Placed &p : readingOrder(document)) {
        if (names.contains(p.item.name))
            result.append(p.item.name + "=" + p.item.text);
    }
    return result;
}

class Layout : public ReportFixture
{
};

TEST_F(Layout, GroupBreaksAndSumsAtEveryLevel)
{
    // The rows break the groups at different depths: row 2 changes no key, row 3 the date, row 4
    // the product, row 5 the line and product. Row 6 changes the order while line, product and
    // date stay the same, which shows that an outer break also ends the inner groups. Row 7
    // changes product and date inside order 200.
    insert({
        {100, "BOVINO", 10, "2026-12-01", "1.5", {}},
        {100, "BOVINO", 10, "2026-12-01", "2.25", {}},
        {100, "BOVINO", 10, "2026-12-02", "3", {}},
        {100, "BOVINO", 11, "2026-12-02", "4", {}},
        {100, "SUINO", 20, "2026-12-02", "1000", {}},
        {200, "SUINO", 20, "2026-12-02", "0.125", {}},
        {200, "SUINO", 21, "2026-12-03", "-10", {}},
    });
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    // Listed from the outermost group to the innermost. The order of the addGroup calls sets the
    // nesting, so swapping two fields changes which totals enclose which.
    const QStringList fields{"PEDIDO", "LINHA", "PRODUTO", "PRODUCAO"};
    QList<Group *> groups;
    for (int level = 0; level < 4; ++level) {
        Group *group = report->addGroup(QString("grupo%1").arg(level + 1), fields[level]);
        groups.append(group);
        group->header()->setHeight(5);
        new DataText(group->header(), QString("quebra%1").arg(level + 1), fields[level]);
        group->footer()->setHeight(5);
        auto *sum = new Sum(group->footer(), QString("soma%1").arg(level + 1), "PESO");
        // Ties the total to its own group so that it starts again at zero after that group's
        // footer. For example soma3 for product 10 is 3.75 + 3 = 6.75 over two dates, while soma4
        // prints 3.75 and 3 separately.
        sum->setResetGroup(group);
        sum->setDisplayFormat("#,0.000;-#,0.000");
    }
    report->detail()->setHeight(5);
    auto *weight = new DataText(report->detail(), "peso", "PESO");
    weight->setDisplayFormat("#,0.000;-#,0.000");
    report->summary()->setHeight(5);
    // Has no reset group, so it runs over the whole report: 1010.75 for order 100 plus -9.875 for
    // order 200 gives 1000.875.
    auto *grand = new Sum(report->summary(), "geral", "PESO");
    grand->setDisplayFormat("#,0.000;-#,0.000");

    const auto document = report->generate();
    // The expected list has 40 bands of 5 mm, 200 mm in total, which fits the 247 mm body. The gap
    // check at the end depends on everything being on one page.
    ASSERT_EQ(document->pageCount(), 1);
    // At a break the footers print from the innermost group outwards, then the new headers from
    // the outermost inwards. The totals in a footer cover the group that just ended, not the row
    // that caused the break. Order 200 prints quebra2=SUINO again although the line did not
    // change.
    const QStringList expected{
        "quebra1=100", "quebra2=BOVINO", "quebra3=10", "quebra4=01/12/2026",
        "peso=1,500", "peso=2,250", "soma4=3,750",
        "quebra4=02/12/2026", "peso=3,000", "soma4=3,000", "soma3=6,750",
        "quebra3=11", "quebra4=02/12/2026", "peso=4,000", "soma4=4,000", "soma3=4,000", "soma2=10,750",
        "quebra2=SUINO", "quebra3=20", "quebra4=02/12/2026", "peso=1.000,000",
        "soma4=1.000,000", "soma3=1.000,000", "soma2=1.000,000", "soma1=1.010,750",
        "quebra1=200", "quebra2=SUINO", "quebra3=20", "quebra4=02/12/2026", "peso=0,125",
        "soma4=0,125", "soma3=0,125",
        "quebra3=21", "quebra4=03/12/2026", "peso=-10,000",
        "soma4=-10,000", "soma3=-10,000", "soma2=-9,875", "soma1=-9,875",
        "geral=1.000,875",
    };
    QStringList names{"peso", "geral"};
    for (int level = 1; level <= 4; ++level)
        names << QString("quebra%1").arg(level) << QString("soma%1").arg(level);
    EXPECT_EQ(stream(*document, names), expected);

    // Bands follow each other without gaps from the top of the body.
    const QList<Placed> all = readingOrder(*document);
    // Works because each body band is 5 mm high and holds one text at the band's top, so the text
    // tops must step by exactly 5 mm from y = 30. A second text in a band, or a top offset, would
    // break this count.
    double y = bodyTop;
    for (const Placed &p : all) {
        if (p.item.name == "titulo" || p.item.name == "pagina")
            continue;
        EXPECT_NEAR(p.item.rect.top(), y, 1e-3) << p.item.name.toStdString();
        y += 5;
    }
}

TEST_F(Layout, EmptyResultPrintsOnePageWithItsSummary)
{
    // No rows are inserted first, so the query opens on an empty result. The detail must then
    // print nothing, while the summary still prints with a sum of 0 and the page is numbered as 1
    // of 1.
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(5);
    new DataText(report->detail(), "peso", "PESO");
    report->summary()->setHeight(5);
    new Sum(report->summary(), "geral", "PESO");
    const auto document = report->generate();
    ASSERT_EQ(document->pageCount(), 1);
    EXPECT_EQ(document->page(0).textsOf("geral"), QStringList{"0"});
    EXPECT_TRUE(document->page(0).textsOf("peso").isEmpty());
    EXPECT_EQ(document->page(0).textsOf("pagina"), QStringList{"Página 1 de 1"});
}

// One combination of band and memo settings for the stretching test.
struct MemoCase
{
    // Also becomes the test's name through the generator below, so it must be unique and made of
    // letters, digits or underscores.
    const char *title;
    bool dynamicBand;
    bool keepEmptyLines;
    int expectedLines; // lines of the long observation as printed; 0: clipped to the band
};

class MemoStretch : public ReportFixture, public testing::WithParamInterface<MemoCase>
{
};

TEST_P(MemoStretch, AMemoStretchesItsBand)
{
    // The three rows cover a memo of one line, one with an empty line in the middle and a null
    // one. The middle row is the one that may stretch, and the distance from its top to the next
    // row's top shows whether the band grew with it.
    const MemoCase c = GetParam();
    // Three short words per line at 30 mm: "palavra" is about 11 mm in 8 points.
    insert({
        {1, "BOVINO", 10, "2026-12-01", "1", "curta"},
        {1, "BOVINO", 10, "2026-12-01", "2", "primeira\n\nterceira"},
        {1, "BOVINO", 10, "2026-12-01", "3", {}},
    });
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(5);
    // Stretching needs both switches: the memo grows through setStretch and the band follows only
    // when its height is dynamic. With a fixed band the memo is cut at the band's bottom edge.
    report->detail()->setDynamicHeight(c.dynamicBand);
    auto *weight = new DataText(report->detail(), "peso", "PESO");
    weight->setGeometry(0, 0, 20, 4);
    auto *memo = new DataMemo(report->detail(), "observacao", "OBSERVACAO");
    // Starts 0.5 mm down in a 5 mm band and is 4 mm high, leaving 0.5 mm under it. A fixed band
    // can therefore show at most 5 - 0.5 = 4.5 mm of it, and a growing band keeps the 0.5 mm
    // below.
    memo->setGeometry(30, 0.5, 30, 4);
    memo->setFont("Arial", 8);
    memo->setStretch(true);
    memo->setKeepEmptyLines(c.keepEmptyLines);

    const auto document = report->generate();
    const LaidOutPage &page = document->page(0);
    const QList<TextItem> weights = page.textsNamed("peso");
    const QList<TextItem> memos = page.textsNamed("observacao");
    ASSERT_EQ(weights.size(), 3);
    ASSERT_EQ(memos.size(), 3);
    TextMetrics metrics;
    const double line = metrics.lineHeight(memo->font());
    // Guards the premise of the next checks: if a line were taller than 4 mm, the one-line memo
    // would stretch too and the first row step of 5 mm would no longer hold.
    ASSERT_LT(line, 4.0); // one line fits the designed height

    EXPECT_NEAR(memos[0].rect.height(), 4.0, 1e-3);
    EXPECT_NEAR(weights[1].rect.top() - weights[0].rect.top(), 5.0, 1e-3);
    if (c.expectedLines == 0) {
        EXPECT_NEAR(memos[1].rect.height(), 4.5, 1e-3); // clipped at the bottom of the fixed band
        EXPECT_NEAR(weights[2].rect.top() - weights[1].rect.top(), 5.0, 1e-3);
    } else {
        EXPECT_NEAR(memos[1].rect.height(), heightOfLines(memo->font(), c.expectedLines), 1e-3);
        // The next row starts below the memo, with the band's designed space under it.
        EXPECT_NEAR(weights[2].rect.top(), memos[1].rect.bottom() + 0.5, 1e-3);
    }
    // The text is compared in full even where the fixed band clips it: clipping limits the
    // rectangle and leaves the text whole. Dropping empty lines, in contrast, changes the text
    // itself.
    EXPECT_EQ(memos[1].text, c.keepEmptyLines ? "primeira\n\nterceira" : "primeira\nterceira");
    EXPECT_TRUE(memos[1].wordWrap);
    // A null observation still produces an item with empty text, which is also why three memos are
    // expected for three rows.
    EXPECT_EQ(memos[2].text, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoStretch,
                         testing::Values(MemoCase{"DynamicKeepsEmptyLines", true, true, 3},
                                         MemoCase{"DynamicDropsEmptyLines", true, false, 2},
                                         MemoCase{"FixedBandClips", false, true, 0}),
                         [](const testing::TestParamInfo<MemoCase> &info) { return std::string(info.param.title); });

TEST_F(Layout, WordWrapBreaksALongMemoAtWords)
{
    // Eight equal words without a line break, so any extra line in the result can only come from
    // wrapping at the 30 mm width.
    insert({{1, "BOVINO", 10, "2026-12-01", "1", "palavra palavra palavra palavra palavra palavra palavra palavra"}});
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(4);
    report->detail()->setDynamicHeight(true);
    auto *memo = new DataMemo(report->detail(), "observacao", "OBSERVACAO");
    memo->setGeometry(0, 0, 30, 4);
    memo->setFont("Arial", 8);
    memo->setStretch(true);
    const auto document = report->generate();
    // value(0) returns a default item when the list is empty instead of reading past its end.
    const TextItem item = document->page(0).textsNamed("observacao").value(0);
    TextMetrics metrics;
    const double line = metrics.lineHeight(memo->font());
    const double wordWidth = metrics.textWidth(memo->font(), "palavra ");
    // Estimates how many words fit on a line. The 0.2 makes up for the space after the last word,
    // which need not fit. If "palavra " measured 12 mm, 30 / 12 + 0.2 = 2.7 would give 2 words per
    // line.
    const int perLine = std::max(1, int(30.0 / wordWidth + 0.2));
    // Reverses heightOfLines: what is left after the first line's height, divided by the line
    // spacing, is the number of further lines. Rounding absorbs small measuring differences.
    const int lines = 1 + int(std::round((item.rect.height() - line) / metrics.lineSpacing(memo->font())));
    // The bounds leave room for the estimate being off by one word. With 2 words per line they
    // accept 8 / 3 = 2 to 8 / 2 + 1 = 5 lines, using integer division. The last check then demands
    // that the memo wrapped at all.
    EXPECT_GE(lines, 8 / (perLine + 1));
    EXPECT_LE(lines, 8 / perLine + 1);
    EXPECT_GT(lines, 1);
}

// A line break inside a one-line text would print what follows over the
// next row or cut it off: it prints as a space and the text keeps its one
// line's height. A memo keeps its lines.
TEST_F(Layout, LineBreaksInAOneLineTextPrintAsSpacesAndMemosKeepThem)
{
    // Expected results for each kind of break. CR LF counts as one break, so it gives one space,
    // but neighbouring breaks are not merged: "\n\nSUL\r" becomes two spaces, SUL and one space.
    // In a memo CR and CR LF turn into a line feed, while the Unicode separators, next line and
    // form feed stay as they are.
    const struct
    {
        const char *what;
        QString text;
        QString oneLine;
        QString memo;
    } cases[] = {
        {"line feed", "FRIGORÍFICO\nSUL", "FRIGORÍFICO SUL", "FRIGORÍFICO\nSUL"},
        {"carriage return", "FRIGORÍFICO\rSUL", "FRIGORÍFICO SUL", "FRIGORÍFICO\nSUL"},
        {"CR LF, one break", "FRIGORÍFICO\r\nSUL", "FRIGORÍFICO SUL", "FRIGORÍFICO\nSUL"},
        {"line separator", QStringLiteral("FRIGORÍFICO\u2028SUL"), "FRIGORÍFICO SUL", QStringLiteral("FRIGORÍFICO\u2028SUL")},
        {"paragraph separator", QStringLiteral("FRIGORÍFICO\u2029SUL"), "FRIGORÍFICO SUL", QStringLiteral("FRIGORÍFICO\u2029SUL")},
        {"next line, form feed", QStringLiteral("A\u0085B\fC"), "A B C", QStringLiteral("A\u0085B\fC")},
        {"breaks at both ends", "\n\nSUL\r", "  SUL ", "\n\nSUL\n"},
    };
    // One row per case in table order, because the results are matched to the cases by index
    // further down. The same field feeds a one-line text and a memo, so both rules are checked on
    // identical input.
    QList<ShippingRow> rows;
    for (const auto &c : cases)
        rows.append({1, "BOVINO", 10, "2026-12-01", "1", c.text});
    insert(rows);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    // Uses a fixed caption with CR LF in the page header to show that the one-line rule also
    // covers labels, not just texts read from a field.
    auto *caption = new Label(report->pageHeader(), "legenda", "Cliente:\r\nFRIGORÍFICO");
    caption->setGeometry(0, 10, 60, 4);
    report->detail()->setHeight(4);
    report->detail()->setDynamicHeight(true);
    auto *customer = new DataText(report->detail(), "cliente", "OBSERVACAO");
    customer->setGeometry(0, 0, 80, 4);
    customer->setFont("Arial", 8);
    // Stretching is switched on here on purpose, in a band that may grow: even so the one-line
    // text must keep its 4 mm, while the memo beside it grows.
    customer->setStretch(true);
    auto *memo = new DataMemo(report->detail(), "observacao", "OBSERVACAO");
    memo->setGeometry(90, 0, 80, 4);
    memo->setFont("Arial", 8);
    memo->setStretch(true);

    const auto document = report->generate();
    // Joining with a bar makes a second "legenda" text show up in the comparison, so this also
    // checks that it printed once.
    EXPECT_EQ(document->page(0).textsOf("legenda").join('|').toStdString(), "Cliente: FRIGORÍFICO");
    const QList<Placed> customers = named(*document, "cliente");
    const QList<Placed> memos = named(*document, "observacao");
    ASSERT_EQ(customers.size(), qsizetype(std::size(cases)));
    ASSERT_EQ(memos.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Adds the case's description to a failure message, since the checks below only know its
        // index.
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(customers[i].item.text.toStdString(), cases[i].oneLine.toStdString());
        EXPECT_NEAR(customers[i].item.rect.height(), customer->height(), 1e-6);
        EXPECT_EQ(memos[i].item.text.toStdString(), cases[i].memo.toStdString());
    }
    EXPECT_GT(memos[0].item.rect.height(), customer->height()); // two lines
}

// One state of the region above the sub-report: hidden, at its designed height, or grown by its
// memo.
struct RegionCase
{
    const char *title;
    bool regionVisible;
    QString observation;
    int memoLines; // 0: the region keeps its designed height
};

class RegionAndSubReport : public ReportFixture, public testing::WithParamInterface<RegionCase>
{
};

TEST_P(RegionAndSubReport, TheSubReportMovesWithTheRegion)
{
    const RegionCase c = GetParam();
    // Two details of 5 mm put the top of the summary at y = 30 + 10 = 40, the base for the
    // positions checked below.
    insertPlain(2);
    insertLots(3);
    auto query = openShipping();
    auto lots = open("SELECT NUMERO, ORIGEM FROM LOTE ORDER BY NUMERO");
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    Pipeline lotPipeline(nullptr, "lotes");
    lotPipeline.setQuery(lots.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(5);
    new DataText(report->detail(), "peso", "PESO");

    Band *summary = report->summary();
    summary->setHeight(40);
    // Lets the summary grow past its 40 mm. With a memo of 22 mm the region would be 28 mm high,
    // the sub-report would start 6 + 28 + 4 = 38 mm down, and its 21 mm of bands would reach 59
    // mm.
    summary->setDynamicHeight(true);
    auto *total = new Label(summary, "total", "Total Geral:");
    total->setGeometry(0, 0, 40, 5);
    auto *region = new Region(summary, "regiao");
    // The region ends 16 mm into the summary and the sub-report is designed to start at 20 mm,
    // which is where the 4 mm distance comes from. The memo is 4 mm high, leaving 6 mm under it in
    // the region.
    region->setGeometry(0, 6, 190, 10);
    region->setVisible(c.regionVisible);
    auto *caption = new Label(region, "rotuloObservacao", "Observação:");
    caption->setGeometry(0, 0, 25, 4);
    auto *memo = new Memo(region, "memoObservacao");
    memo->setGeometry(25, 0, 60, 4);
    memo->setFont("Arial", 8);
    memo->setStretch(true);
    memo->setText(c.observation);
    auto *sub = new SubReport(summary, "subLotes");
    sub->setGeometry(0, 20, 190, 20);
    // Makes the sub-report follow the region's bottom edge instead of staying 20 mm down: it moves
    // up when the region is hidden and down when it grows.
    sub->setShiftRelativeTo(region);
    // The child report reads its own pipeline, so the number of lots it prints does not depend on
    // the rows of the main query.
    sub->setPipeline(&lotPipeline);
    Report *child = sub->childReport();
    // Child band heights that set the last checks: the first lot lies 5 mm below the title text,
    // and "fim" lies 4 mm below the third lot.
    child->title()->setHeight(5);
    (new Label(child->title(), "cabecalhoLote", "Lote"))->setGeometry(0, 0, 20, 4);
    child->detail()->setHeight(4);
    (new DataText(child->detail(), "lote", "NUMERO"))->setGeometry(0, 0, 20, 4);
    child->summary()->setHeight(4);
    (new Label(child->summary(), "fimLotes", "fim"))->setGeometry(0, 0, 20, 4);

    const auto document = report->generate();
    ASSERT_EQ(document->pageCount(), 1);
    const LaidOutPage &page = document->page(0);
    const double summaryTop = bodyTop + 2 * 5;
    EXPECT_NEAR(page.textsNamed("total").value(0).rect.top(), summaryTop, 1e-3);

    // Worked through: hidden gives 40 + 6 = 46 and a sub-report at 50; the short memo gives 40 + 6
    // + 10 = 56 and a sub-report at 60. The third case depends on the font, so its height is
    // measured.
    double regionBottom = summaryTop + 6; // a hidden region takes no room
    if (c.regionVisible) {
        ASSERT_EQ(page.textsOf("memoObservacao"), QStringList{c.observation});
        const double memoHeight = std::max(4.0, heightOfLines(memo->font(), c.memoLines));
        // The region keeps the 6 mm it was designed with below the memo.
        regionBottom = summaryTop + 6 + std::max(10.0, memoHeight + 6);
        if (c.memoLines > 0) {
            EXPECT_NEAR(page.textsNamed("memoObservacao").value(0).rect.height(), memoHeight, 1e-3);
        }
    } else {
        EXPECT_TRUE(page.textsOf("memoObservacao").isEmpty());
        EXPECT_TRUE(page.textsOf("rotuloObservacao").isEmpty());
    }
    // The sub-report keeps its designed distance of 4 mm below the region.
    const TextItem head = page.textsNamed("cabecalhoLote").value(0);
    EXPECT_NEAR(head.rect.top(), regionBottom + 4, 0.05);
    EXPECT_EQ(page.textsOf("lote"), (QStringList{"1", "2", "3"}));
    const QList<TextItem> lotsPrinted = page.textsNamed("lote");
    EXPECT_NEAR(lotsPrinted[0].rect.top(), head.rect.top() + 5, 0.05);
    EXPECT_NEAR(page.textsNamed("fimLotes").value(0).rect.top(), lotsPrinted[2].rect.top() + 4, 0.05);
}

// The long observation is broken by line feeds into seven one-word lines, so its line count of 7
// comes from the text and not from wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, RegionAndSubReport,
                         testing::Values(RegionCase{"Hidden", false, "oculta", 0},
                                         RegionCase{"VisibleShort", true, "uma linha", 0},
                                         RegionCase{"Grows", true, "um\ndois\ntres\nquatro\ncinco\nseis\nsete", 7}),
                         [](const testing::TestParamInfo<RegionCase> &info) { return std::string(info.param.title); });

TEST_F(Layout, ASubReportLongerThanThePageFlowsOntoTheNextPages)
{
    insertPlain(1);
    insertLots(80);
    auto query = openShipping();
    auto lots = open("SELECT NUMERO FROM LOTE ORDER BY NUMERO");
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    Pipeline lotPipeline(nullptr, "lotes");
    lotPipeline.setQuery(lots.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(5);
    report->summary()->setHeight(10);
    auto *sub = new SubReport(report->summary(), "subLotes");
    // Neither the 8 mm designed here nor the summary's 10 mm limits what the child prints: its 80
    // rows need 400 mm and run on over the page break.
    sub->setGeometry(0, 2, 190, 8);
    sub->setPipeline(&lotPipeline);
    sub->childReport()->detail()->setHeight(5);
    new DataText(sub->childReport()->detail(), "lote", "NUMERO");

    const auto document = report->generate();
    // 80 rows of 5 mm from 2 mm under a 5 mm detail, in a body of 247 mm: 48 on the first page.
    ASSERT_EQ(document->pageCount(), 2);
    // The first lot starts at y = 30 + 5 + 2 = 37, leaving 240 mm to the end of the body, or 48
    // rows of 5 mm. The other 32 take 160 mm on the second page.
    EXPECT_EQ(document->page(0).textsOf("lote").size(), 48);
    EXPECT_EQ(document->page(1).textsOf("lote").size(), 32);
    EXPECT_NEAR(document->page(0).textsNamed("lote").value(0).rect.top(), bodyTop + 7, 1e-3);
    // The continuation starts at the very top of the body; the 2 mm offset applies where the
    // sub-report begins and is not repeated. The page header belongs to the main report and prints
    // here as well.
    EXPECT_NEAR(document->page(1).textsNamed("lote").value(0).rect.top(), bodyTop, 1e-3);
    EXPECT_EQ(document->page(1).textsOf("titulo"), QStringList{"Conferência de Expedição"});
}

// Row counts around the 247 mm limit. 19 rows of 13 mm fill it exactly and a 20th needs a second
// page. With 20 mm rows 12 fit in 240 mm and the last 7 mm stay empty, so 25 rows take 12 + 12 +
// 1, three pages.
struct PagingCase
{
    const char *title;
    int rows;
    double detailHeight;
    // 0 means no summary text is created. The 5 mm case follows a page that is exactly full, so
    // the summary has to open a page of its own.
    double summaryHeight;
    int expectedPages;
};

class Paging : public ReportFixture, public testing::WithParamInterface<PagingCase>
{
};

TEST_P(Paging, BandsAreNeverSplitAndNoPageIsBlank)
{
    const PagingCase c = GetParam();
    insertPlain(c.rows);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(c.detailHeight);
    auto *seq = new DataText(report->detail(), "seq", "SEQ");
    // The text is as tall as its band, so its top and bottom show where the band lies and a band
    // crossing the page end would fail the bounds check.
    seq->setGeometry(0, 0, 20, c.detailHeight);
    auto *rule = new Line(report->detail(), "regua");
    // Placed on the lower edge of the band. On an exactly full page it lies at y = 277, so this
    // also checks that an element touching the body's end does not push the row to the next page.
    rule->setGeometry(0, c.detailHeight, 190, 0.2);
    report->summary()->setHeight(c.summaryHeight);
    if (c.summaryHeight > 0)
        (new Label(report->summary(), "fim", "Fim"))->setGeometry(0, 0, 20, c.summaryHeight);

    const auto document = report->generate();
    ASSERT_EQ(document->pageCount(), c.expectedPages);
    QStringList seen;
    for (int p = 0; p < document->pageCount(); ++p) {
        const LaidOutPage &page = document->page(p);
        EXPECT_EQ(page.textsOf("pagina"), QStringList{QString("Página %1 de %2").arg(p + 1).arg(c.expectedPages)});
        EXPECT_NEAR(page.textsNamed("pagina").value(0).rect.top(), bodyBottom + 1, 1e-3);
        EXPECT_EQ(page.textsOf("titulo").size(), 1);
        // Every band lies whole inside the body of its page.
        const QList<TextItem> texts = page.textsNamed("seq") + page.textsNamed("fim");
        // A page counts as used if it holds a detail or the summary. This catches a trailing empty
        // page after exactly full ones, as with 38 rows of 13 mm.
        EXPECT_FALSE(texts.isEmpty()) << "blank page " << p + 1;
        for (const TextItem &t : texts) {
            EXPECT_GE(t.rect.top(), bodyTop - 1e-3);
            EXPECT_LE(t.rect.bottom(), bodyBottom + 1e-3);
        }
        for (const LineItem &l : page.lines())
            EXPECT_LE(l.from.y(), bodyBottom + 1e-3);
        // Gathers the row numbers over the pages in order. Comparing them with 1 to rows shows
        // that no row is lost, printed twice or moved at a page break.
        seen += page.textsOf("seq");
    }
    QStringList expected;
    for (int i = 1; i <= c.rows; ++i)
        expected.append(QString::number(i));
    EXPECT_EQ(seen, expected);
}

// The body is 247 mm high.
INSTANTIATE_TEST_SUITE_P(Cases, Paging,
                         testing::Values(PagingCase{"ExactlyOnePage", 19, 13, 0, 1},
                                         PagingCase{"OneRowOver", 20, 13, 0, 2},
                                         PagingCase{"UnevenRowsLeaveAGap", 25, 20, 0, 3},
                                         PagingCase{"SummaryMovesToANewPage", 19, 13, 5, 2},
                                         PagingCase{"ExactlyTwoPages", 38, 13, 0, 2}),
                         [](const testing::TestParamInfo<PagingCase> &info) { return std::string(info.param.title); });

TEST_F(Layout, AGroupFooterStaysWithItsLastDetailAndAHeaderWithItsFirst)
{
    // Order 1 fills the first page to 4 mm above the body's end: its footer does not fit there.
    insertPlain(24, 1);
    // A second, short order gives page two a header of its own. Together with the row and footer
    // moved there it needs 10 + 8 + 3 + 30 + 8 = 59 mm, so the report ends on that page.
    insertPlain(3, 2);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    Group *order = report->addGroup("pedido", "PEDIDO");
    order->header()->setHeight(3);
    new DataText(order->header(), "cabecalho", "PEDIDO");
    order->footer()->setHeight(8);
    new Label(order->footer(), "rodape", "Total do Pedido:");
    report->detail()->setHeight(10);
    new DataText(report->detail(), "seq", "SEQ");

    const auto document = report->generate();
    ASSERT_EQ(document->pageCount(), 2);
    const LaidOutPage &first = document->page(0);
    const LaidOutPage &second = document->page(1);
    // 3 + 24 x 10 = 243 mm: the footer's 8 mm do not fit, so row 24 goes with it.
    EXPECT_EQ(first.textsOf("seq").size(), 23);
    EXPECT_TRUE(first.textsOf("rodape").isEmpty());
    // Row 24 starts at the top of the body with no header above it: moving it to keep the footer
    // company does not print order 1's header again.
    EXPECT_EQ(second.textsOf("seq").value(0), "24");
    EXPECT_NEAR(second.textsNamed("seq").value(0).rect.top(), bodyTop, 1e-3);
    EXPECT_NEAR(second.textsNamed("rodape").value(0).rect.top(), bodyTop + 10, 1e-3);

    // A header at the foot of a page goes to the next one with its first detail.
    EXPECT_EQ(second.textsOf("cabecalho"), QStringList{"2"});
    // One footer belongs to order 1, carried over with row 24, and the other to order 2.
    EXPECT_EQ(second.textsOf("rodape").size(), 2);
}

// Grouped by order: a 3 mm header with the order, 10 mm details and a footer of footerHeight.
std::unique_ptr<Report> byOrder(Pipeline *pipeline, double footerHeight)
{
    // The page footer keeps its height from the constant at the top; inside this function
    // footerHeight means the parameter, which sets the group footer.
    auto report = pagedReport(pipeline);
    Group *order = report->addGroup("pedido", "PEDIDO");
    order->header()->setHeight(3);
    new DataText(order->header(), "cabecalho", "PEDIDO");
    order->footer()->setHeight(footerHeight);
    new Label(order->footer(), "rodape", "Total");
    report->detail()->setHeight(10);
    new DataText(report->detail(), "seq", "SEQ");
    return report;
}

TEST_F(Layout, AHeaderAtTheFootOfAPageMovesWithItsFirstDetail)
{
    insertPlain(23, 1);
    insertPlain(2, 2);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    // A 2 mm footer lets order 1 finish on the first page, so the header of order 2 is what
    // decides the page break.
    auto report = byOrder(&pipeline, 2);

    const auto document = report->generate();
    ASSERT_EQ(document->pageCount(), 2);
    // 3 + 230 + 2 = 235 mm; the next header fits (238) but its detail would not (248).
    EXPECT_EQ(document->page(0).textsOf("cabecalho"), QStringList{"1"});
    // Order 1's footer stays behind: the move takes the next group's header and does not pull back
    // bands that were already complete.
    EXPECT_EQ(document->page(0).textsOf("rodape").size(), 1);
    EXPECT_EQ(document->page(1).textsOf("cabecalho"), QStringList{"2"});
    EXPECT_NEAR(document->page(1).textsNamed("cabecalho").value(0).rect.top(), bodyTop, 1e-3);
    EXPECT_NEAR(document->page(1).textsNamed("seq").value(0).rect.top(), bodyTop + 3, 1e-3);
}

TEST_F(Layout, AFooterTakesAGroupOfOneDetailToTheNextPageWithItsHeader)
{
    insertPlain(21, 1);
    insertPlain(1, 2);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    // With 13 mm the footer is the first band of order 2 that does not fit. Its one detail must go
    // with it and the header with that detail, so the whole group of 3 + 10 + 13 = 26 mm moves.
    auto report = byOrder(&pipeline, 13);

    const auto document = report->generate();
    ASSERT_EQ(document->pageCount(), 2);
    // 3 + 210 + 13 = 226 mm; order 2's header and detail fit (239) but its footer does not (252).
    EXPECT_EQ(document->page(0).textsOf("cabecalho"), QStringList{"1"});
    EXPECT_EQ(document->page(1).textsOf("cabecalho"), QStringList{"2"});
    EXPECT_NEAR(document->page(1).textsNamed("cabecalho").value(0).rect.top(), bodyTop, 1e-3);
    EXPECT_NEAR(document->page(1).textsNamed("seq").value(0).rect.top(), bodyTop + 3, 1e-3);
    EXPECT_NEAR(document->page(1).textsNamed("rodape").value(0).rect.top(), bodyTop + 13, 1e-3);
}

TEST_F(Layout, EventsChangeCaptionsVisibilityFieldsPositionsAndHeights)
{
    insert({
        {1, "BOVINO", 10, "2026-12-01", "1", "observação do pedido 1"},
        {2, "SUINO", 20, "2026-12-02", "2", {}},
    });
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    // Changes what toMillimetres converts from, so it has to come before the call further down.
    // Plain setHeight calls still take millimetres, as the detail's 5 mm in the last check shows.
    report->setUnit(Unit::Inches);
    auto *user = new Label(report->pageFooter(), "usuario", "-");
    user->setGeometry(60, 1, 60, 4);
    // Runs when generation starts printing and changes a caption in the page footer. The lambda
    // captures by reference, so generate has to be called while these locals exist.
    report->setBeforePrint([&] { user->setCaption("Usuário: SYSTEM"); });

    Group *order = report->addGroup("pedido", "PEDIDO");
    Band *header = order->header();
    header->setHeight(10);
    header->setDynamicHeight(true);
    auto *caption = new Label(header, "rotuloObservacao", "Observação:");
    caption->setGeometry(0, 0, 20, 4);
    auto *memo = new DataMemo(header, "observacao", "OBSERVACAO");
    memo->setGeometry(20, 0, 100, 4);
    // Created without a field; the header's event picks one before each print, LINHA for the first
    // order and PRODUTO for the second.
    auto *group = new DataText(header, "quebra", "");
    group->setGeometry(130, 0, 40, 4);
    // Sets visibility, field and height in both directions on every call. The elements are the
    // same objects for each order, so setting them just for one case would let the state of the
    // previous order carry over.
    header->setBeforePrint([&] {
        // The query stands on the row the band prints.
        const bool has = !query->fieldByName("OBSERVACAO").isNull();
        caption->setVisible(has);
        memo->setVisible(has);
        group->setDataField(has ? "LINHA" : "PRODUTO");
        header->setHeightInches(has ? 1.0 : 0.25);
    });
    report->detail()->setHeight(5);
    auto *weight = new DataText(report->detail(), "peso", "PESO");
    weight->setTop(report->toMillimetres(0.1));

    const auto document = report->generate();
    const LaidOutPage &page = document->page(0);
    EXPECT_EQ(page.textsOf("usuario"), QStringList{"Usuário: SYSTEM"});
    EXPECT_EQ(page.textsOf("rotuloObservacao"), QStringList{"Observação:"});
    EXPECT_EQ(page.textsOf("observacao"), QStringList{"observação do pedido 1"});
    EXPECT_EQ(page.textsOf("quebra"), (QStringList{"BOVINO", "20"}));
    const QList<TextItem> weights = page.textsNamed("peso");
    ASSERT_EQ(weights.size(), 2);
    // The header grew to one inch for the order with an observation, a quarter for the other.
    EXPECT_NEAR(weights[0].rect.top(), bodyTop + 25.4 + 2.54, 1e-3);
    EXPECT_NEAR(weights[1].rect.top(), weights[0].rect.top() + 5 + 6.35, 1e-3);
}

TEST_F(Layout, DateAndPageVariablesUseTheClockAndTheFinalPageCount)
{
    // Replaces the clock the date variables read, so that the printed date and time are known in
    // advance.
    clock::setLocalClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)); });
    insertPlain(60);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    auto *date = new SystemVariable(report->pageFooter(), "data", SystemVariable::Kind::PrintDate);
    auto *stamp = new SystemVariable(report->pageHeader(), "dataHora", SystemVariable::Kind::PrintDateTime);
    stamp->setTop(10);
    auto *number = new SystemVariable(report->pageHeader(), "numero", SystemVariable::Kind::PageNumber);
    number->setTop(15);
    // 24 rows of 10 mm fit in the body, so 60 rows take 24 + 24 + 12, three pages.
    report->detail()->setHeight(10);
    new DataText(report->detail(), "seq", "SEQ");
    const auto document = report->generate();
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would then run with the fixed time.
    clock::resetLocalClock();
    (void)date;
    ASSERT_EQ(document->pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(document->page(p).textsOf("data"), QStringList{"13/12/2026"});
        EXPECT_EQ(document->page(p).textsOf("dataHora"), QStringList{"13/12/2026 08:05:09"});
        EXPECT_EQ(document->page(p).textsOf("numero"), QStringList{QString::number(p + 1)});
        // The first page already carries the total of 3, which is known only once the last row has
        // been laid out.
        EXPECT_EQ(document->page(p).textsOf("pagina"), QStringList{QString("Página %1 de 3").arg(p + 1)});
    }
}

TEST_F(Layout, ProgressIsReportedAndGenerationCanBeCancelled)
{
    // At 5 mm a page takes 49 rows, so the full report needs 13 pages. That leaves plenty of room
    // for a cancelled run to end with fewer.
    insertPlain(600);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(5);
    new DataText(report->detail(), "seq", "SEQ");

    QList<GenerationProgress> seen;
    // Returning true lets generation go on. The calls are kept to check that the row count rises
    // strictly from one to the next and that the last call reports the finished result.
    const auto whole = report->generate([&](const GenerationProgress &p) {
        seen.append(p);
        return true;
    });
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(whole->isCancelled());
    EXPECT_EQ(seen.last().rows, 600);
    EXPECT_EQ(seen.last().totalRows, 600);
    EXPECT_EQ(seen.last().pages, whole->pageCount());
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i].rows, seen[i - 1].rows);

    int calls = 0;
    // Returns true on the first call and false on the second, which cancels. This is a second run
    // of the same report, so generate must start over from the first row.
    const auto partial = report->generate([&](const GenerationProgress &) { return ++calls < 2; });
    EXPECT_TRUE(partial->isCancelled());
    EXPECT_LT(partial->pageCount(), whole->pageCount());
    // Cancelling keeps the rows already laid out: the partial document holds at least 256 of them
    // but not the full 600.
    int rows = 0;
    for (int p = 0; p < partial->pageCount(); ++p)
        rows += partial->page(p).textsOf("seq").size();
    EXPECT_LT(rows, 600);
    EXPECT_GE(rows, 256);
    // A cancelled document is numbered by the pages it really has. Both places use %1, and a
    // single arg call fills both, so the last page must read N of N.
    EXPECT_EQ(partial->page(partial->pageCount() - 1).textsOf("pagina"),
              QStringList{QString("Página %1 de %1").arg(partial->pageCount())});
}

TEST_F(Layout, AFieldTheResultLacksFailsTheReport)
{
    insertPlain(1);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    auto report = pagedReport(&pipeline);
    report->detail()->setHeight(5);
    // Naming a field the query does not return is accepted here; the error comes from generate,
    // and its message must contain the field's name.
    auto *text = new DataText(report->detail(), "cliente", "CODIGO_CLIENTE");
    try {
        report->generate();
        // Reached only if generate did not throw; without it the test would pass when the error is
        // missing.
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains("CODIGO_CLIENTE")) << e.what();
    }
    // Unbound, it prints nothing.
    text->setDataField({});
    const auto document = report->generate();
    EXPECT_EQ(document->page(0).textsOf("cliente"), QStringList{""});

    // A pipeline that was given no query must fail in the same way, with an exception instead of
    // an empty document.
    Pipeline closed(nullptr, "fechado");
    report->setPipeline(&closed);
    EXPECT_THROW(report->generate(), ReportError);
}

TEST_F(Layout, PaperOrientationMarginsAndAutoSizedLabels)
{
    insertPlain(1);
    auto query = openShipping();
    Pipeline pipeline(nullptr, "remessa");
    pipeline.setQuery(query.get());
    // Built without pagedReport, so no page header height is set and the detail starts right at
    // the 7 mm top margin.
    Report report;
    report.setPipeline(&pipeline);
    report.setOrientation(Report::Orientation::Landscape);
    report.setMargins(QMarginsF(12, 7, 5, 9));
    report.detail()->setHeight(5);
    auto *right = new Label(report.detail(), "direita", "Total:");
    right->setGeometry(100, 1, 50, 4);
    // Shrinks the width to that of the caption. Because the text is aligned right, the right edge
    // stays at 100 + 50 = 150 mm from the margin and the left edge moves; with the 12 mm margin
    // that edge is at 162 mm.
    right->setAutoSize(true);
    right->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const auto document = report.generate();
    // Landscape swaps the sides of the default A4 sheet, giving 297 mm in width and 210 mm in
    // height.
    EXPECT_EQ(document->pageSize(), QSizeF(297, 210));
    const TextItem item = document->page(0).textsNamed("direita").value(0);
    TextMetrics metrics;
    EXPECT_NEAR(item.rect.right(), 12 + 150, 1e-3);
    EXPECT_NEAR(item.rect.width(), metrics.textWidth(right->font(), "Total:"), 1e-3);
    EXPECT_NEAR(item.rect.top(), 7 + 1, 1e-3);
    EXPECT_EQ(item.alignment, Qt::AlignRight | Qt::AlignTop);
    // No font was set on the label, so this fixes the default family.
    EXPECT_EQ(item.font.family(), "Arial");
}

} // namespace
