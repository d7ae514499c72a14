// Streaming keeps the output as it was: a grouped report of several pages
// with "Página X de Y", a chain that moves to the next page and a sub-report
// that flows over a page break lays out, spools, and reads back from a PDF,
// exactly as the engine that kept every page in memory did (its output is
// recorded in golden/; KORVA_WRITE_GOLDEN=1 records the current output
// instead). A cancelled PDF leaves no file; the viewer shows the first page
// while the rest is laid out; rows behind the layout are let go and read
// again when asked for.
#include "reportfixture.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pagespool.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"
#include "platform/reportview/reportviewer.h"

#include "platform/clock/localclock.h"

#include <QDir>
#include <QFile>

#include <poppler-qt6.h>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

QString goldenPath(const QString &name)
{
    return QStringLiteral(KORVA_REPORT_GOLDEN_DIR "/") + name;
}

// Compares text with the recorded file, or records it.
void expectGolden(const QString &name, const QString &text)
{
    QFile file(goldenPath(name));
    if (qEnvironmentVariableIntValue("KORVA_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = text.split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << name.toStdString() << " line " << i + 1;
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// Every item of a page in the order laid out, positions to a hundredth of a millimetre.
void dumpPage(const LaidOutPage &page, QStringList &lines)
{
    {
        lines << QStringLiteral("page %1").arg(page.number());
        for (const TextItem &t : page.texts()) {
            lines << QStringLiteral("  text %1 \"%2\" %3 %4 %5 %6%7")
                         .arg(t.name, QString(t.text).replace(u'\n', QLatin1String("\\n")), number(t.rect.x()),
                              number(t.rect.y()), number(t.rect.width()), number(t.rect.height()),
                              t.wordWrap ? QStringLiteral(" wrap") : QString());
        }
        for (const LineItem &l : page.lines()) {
            lines << QStringLiteral("  line %1 %2 %3 %4 %5 %6")
                         .arg(l.name, number(l.from.x()), number(l.from.y()), number(l.to.x()), number(l.to.y()),
                              number(l.weight));
        }
    }
}

QString dump(const Document &document)
{
    QStringList lines;
    for (int p = 0; p < document.pageCount(); ++p)
        dumpPage(document.page(p), lines);
    return lines.join(u'\n') + u'\n';
}

QString dump(PageSpool &spool)
{
    QStringList lines;
    for (int n = 1; n <= spool.pageCount(); ++n)
        dumpPage(*spool.page(n), lines);
    return lines.join(u'\n') + u'\n';
}

class Streaming : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        clock::setLocalClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)); });
        // Orders of 7 to 40 rows, two lines each, a few days: breaks at every level and at page feet.
        QList<ShippingRow> rows;
        for (int order = 1; order <= 9; ++order) {
            const int count = 7 + (order * 13) % 34;
            for (int i = 0; i < count; ++i) {
                rows.append({order, i < count / 2 ? "BOVINO" : "SUINO", 10 + i % 3,
                             QString("2026-12-0%1").arg(1 + (i / 5) % 3), QString::number(10 + i * 0.125 + order),
                             {}});
            }
        }
        insert(rows);
        insertLots(70);
        openQueries();
    }
    void openQueries()
    {
        query = openShipping();
        lots = open("SELECT NUMERO, ORIGEM FROM LOTE ORDER BY NUMERO");
        pipeline.setQuery(query.get());
        lotPipeline.setQuery(lots.get());
    }
    // Open statements keep the connection's snapshot: they go before rows are added.
    void addRows(int count, int order)
    {
        query.reset();
        lots.reset();
        insertPlain(count, order);
        openQueries();
    }
    void TearDown() override
    {
        clock::resetLocalClock();
        ReportFixture::TearDown();
    }

    std::unique_ptr<Report> groupedReport()
    {
        auto report = std::make_unique<Report>();
        report->setMargins(QMarginsF(10, 10, 10, 10));
        report->setPipeline(&pipeline);
        report->pageHeader()->setHeight(20);
        auto *title = new Label(report->pageHeader(), "titulo", "Conferência de Expedição - Analítico");
        title->setGeometry(40, 2, 150, 8);
        title->setFont("Arial", 14, true);
        title->setAlignment(Qt::AlignRight | Qt::AlignTop);
        (new Line(report->pageHeader(), "linha"))->setGeometry(0, 18, 190, 1);
        report->pageFooter()->setHeight(10);
        (new SystemVariable(report->pageFooter(), "data", SystemVariable::Kind::PrintDateTime))->setGeometry(0, 1, 50, 4);
        auto *page = new SystemVariable(report->pageFooter(), "pagina", SystemVariable::Kind::PageOfPages);
        page->setGeometry(150, 1, 40, 4);
        page->setAlignment(Qt::AlignRight | Qt::AlignTop);

        const QStringList fields{"PEDIDO", "LINHA"};
        for (int level = 0; level < 2; ++level) {
            Group *group = report->addGroup(QString("grupo%1").arg(level + 1), fields[level]);
            group->header()->setHeight(6);
            (new DataText(group->header(), QString("quebra%1").arg(level + 1), fields[level]))->setGeometry(level * 10, 1, 50, 4);
            group->footer()->setHeight(7);
            (new Label(group->footer(), QString("total%1").arg(level + 1), "Total:"))->setGeometry(60, 1, 20, 4);
            auto *sum = new Sum(group->footer(), QString("soma%1").arg(level + 1), "PESO");
            sum->setResetGroup(group);
            sum->setDisplayFormat("#,0.000;-#,0.000");
            sum->setGeometry(90, 1, 30, 4);
            sum->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
        report->detail()->setHeight(5);
        auto *product = new DataText(report->detail(), "produto", "PRODUTO");
        product->setGeometry(20, 0.5, 20, 4);
        auto *day = new DataText(report->detail(), "producao", "PRODUCAO");
        day->setGeometry(45, 0.5, 25, 4);
        auto *weight = new DataText(report->detail(), "peso", "PESO");
        weight->setGeometry(90, 0.5, 30, 4);
        weight->setDisplayFormat("#,0.000;-#,0.000");
        weight->setAlignment(Qt::AlignRight | Qt::AlignTop);
        (new Line(report->detail(), "regua"))->setGeometry(20, 4.8, 100, 0.2);

        report->summary()->setHeight(20);
        auto *grand = new Sum(report->summary(), "geral", "PESO");
        grand->setDisplayFormat("#,0.000;-#,0.000");
        grand->setGeometry(90, 1, 30, 4);
        auto *sub = new SubReport(report->summary(), "subLotes");
        sub->setGeometry(0, 8, 190, 10);
        sub->setPipeline(&lotPipeline);
        Report *child = sub->childReport();
        child->title()->setHeight(5);
        (new Label(child->title(), "cabecalhoLote", "Lote"))->setGeometry(0, 0, 20, 4);
        child->detail()->setHeight(4);
        (new DataText(child->detail(), "lote", "NUMERO"))->setGeometry(0, 0, 20, 4);
        (new DataText(child->detail(), "origem", "ORIGEM"))->setGeometry(25, 0, 40, 4);
        return report;
    }

    std::unique_ptr<data::Query> query;
    std::unique_ptr<data::Query> lots;
    Pipeline pipeline{nullptr, "remessa"};
    Pipeline lotPipeline{nullptr, "lotes"};
};

TEST_F(Streaming, LaidOutPagesAreThoseOfThePreviousEngine)
{
    auto report = groupedReport();
    const auto document = report->generate();
    ASSERT_GT(document->pageCount(), 5);
    expectGolden("grouped_report.txt", dump(*document));
}

TEST_F(Streaming, SpooledPagesAreThoseOfThePreviousEngine)
{
    auto report = groupedReport();
    PageSpool spool;
    ASSERT_TRUE(report->generate(spool));
    EXPECT_EQ(spool.finalPageCount(), spool.pageCount());
    expectGolden("grouped_report.txt", dump(spool));
}

TEST_F(Streaming, APdfReadsBackAsThePreviousEnginesDid)
{
    auto report = groupedReport();
    const QString file = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    QString text;
    for (int p = 0; p < pdf->numPages(); ++p)
        text += QStringLiteral("page %1\n%2\n").arg(p + 1).arg(pdf->page(p)->text(QRectF()));
    expectGolden("grouped_report_pdf.txt", text);
}

TEST_F(Streaming, ACancelledPdfLeavesNoFile)
{
    for (const bool countsPages : {true, false}) {
        auto report = groupedReport();
        if (!countsPages)
            delete report->component<SystemVariable>("pagina");
        addRows(600, 1); // enough rows for the layout to ask twice
        const QString file = dir.filePath(QStringLiteral("cancelado%1.pdf").arg(countsPages));
        int calls = 0;
        EXPECT_FALSE(PdfDevice(file).write(*report, [&](const GenerationProgress &) { return ++calls < 2; }));
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(QFile::exists(file)) << countsPages;
        EXPECT_TRUE(QDir(dir.path()).entryList({"cancelado*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(Streaming, TheViewerShowsTheFirstPageWhileTheRestIsLaidOut)
{
    auto report = groupedReport();
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReport(report.get());
    struct Seen
    {
        int page;
        bool generating;
        QStringList pageOfPages;
        int pagesSoFar;
    };
    QList<Seen> seen;
    QObject::connect(&viewer, &ReportViewer::pageChanged, [&](int page) {
        seen.append({page, viewer.isGenerating(), viewer.currentPage()->textsOf("pagina"), viewer.pageCount()});
    });
    viewer.printToDevices();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen[0].page, 1);
    EXPECT_TRUE(seen[0].generating);
    EXPECT_EQ(seen[0].pagesSoFar, 1);
    EXPECT_EQ(seen[0].pageOfPages, QStringList{"Página 1 de ?"});

    // Once the count is known the page shows it.
    const auto document = report->generate();
    EXPECT_TRUE(viewer.isPageCountKnown());
    EXPECT_EQ(viewer.pageCount(), document->pageCount());
    EXPECT_EQ(viewer.currentPage()->textsOf("pagina"), QStringList{QString("Página 1 de %1").arg(document->pageCount())});
    viewer.lastPage();
    EXPECT_EQ(viewer.currentPage()->textsOf("lote"), document->page(document->pageCount() - 1).textsOf("lote"));
    EXPECT_EQ(viewer.status(), QString("Página %1 de %1").arg(document->pageCount()));
}

TEST_F(Streaming, RowsBehindTheLayoutAreLetGoAndReadAgainWhenAsked)
{
    addRows(5000, 10); // a few blocks of rows
    auto report = groupedReport();
    const auto first = report->generate();
    const auto second = report->generate(); // reads the released rows again
    ASSERT_EQ(first->pageCount(), second->pageCount());
    for (int p = 0; p < first->pageCount(); ++p)
        ASSERT_EQ(first->page(p).textsOf("peso"), second->page(p).textsOf("peso")) << p;
    // The query still answers for any row.
    query->first();
    EXPECT_EQ(query->fieldByName("SEQ").asInteger(), 1);
    query->setRecNo(4000);
    EXPECT_EQ(query->fieldByName("SEQ").asInteger(), 4000);
    EXPECT_EQ(query->fieldByName("PRODUCAO").displayText(), "01/12/2026");
}

} // namespace
