// The screen viewer: generating into it, turning pages, zooming, scrolling,
// painting and printing what it shows.
#include "streamingfixture.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/label.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/reportview/reportviewer.h"

#include <QPrinter>
#include <QScrollBar>

#include <poppler-qt6.h>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

class Viewer : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        insertPlain(60);
        query = openShipping();
        pipeline.setQuery(query.get());
        report.setPipeline(&pipeline);
        report.pageHeader()->setHeight(20);
        auto *title = new Label(report.pageHeader(), "titulo", "Conferência de Expedição");
        title->setGeometry(0, 0, 150, 8);
        title->setFont("Arial", 14, true);
        report.detail()->setHeight(10);
        new DataText(report.detail(), "seq", "SEQ");
        report.pageFooter()->setHeight(10);
        new SystemVariable(report.pageFooter(), "pagina", SystemVariable::Kind::PageOfPages);
        viewer.resize(800, 600);
        viewer.show();
        viewer.setReport(&report);
        QObject::connect(&viewer, &ReportViewer::pageChanged, [this](int page) { pages.append(page); });
    }

    std::unique_ptr<data::Query> query;
    Pipeline pipeline{nullptr, "remessa"};
    Report report;
    ReportViewer viewer;
    QList<int> pages;
};

TEST_F(Viewer, GeneratesOnceAndTurnsPages)
{
    EXPECT_EQ(viewer.pageCount(), 0);
    viewer.printToDevices();
    ASSERT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.status(), "Página 1 de 3");
    EXPECT_EQ(viewer.currentPage()->textsOf("pagina"), QStringList{"Página 1 de 3"});

    viewer.nextPage();
    viewer.lastPage();
    viewer.nextPage(); // stays on the last page
    viewer.priorPage();
    viewer.firstPage();
    viewer.priorPage(); // stays on the first page
    viewer.gotoPage(99);
    viewer.gotoPage(2);
    viewer.gotoPage(-4);
    EXPECT_EQ(pages, (QList<int>{1, 2, 3, 2, 1, 3, 2, 1}));
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.gotoPage(3);
    EXPECT_EQ(viewer.status(), "Página 3 de 3");
    EXPECT_EQ(viewer.currentPage()->textsOf("seq").value(0), "51"); // 25 rows of 10 mm a page
}

struct ZoomCase
{
    const char *title;
    ReportViewer::ZoomSetting setting;
    int percent;
};

class Zoom : public Viewer, public testing::WithParamInterface<ZoomCase>
{
};

TEST_P(Zoom, ThePageFitsAsTheZoomSays)
{
    const ZoomCase c = GetParam();
    viewer.printToDevices();
    if (c.setting == ReportViewer::ZoomSetting::Percentage)
        viewer.setZoomPercentage(c.percent);
    else
        viewer.setZoomSetting(c.setting);
    EXPECT_EQ(viewer.zoomSetting(), c.setting);
    const QSize view = viewer.viewport()->size();
    const QRectF page = viewer.pageRect();
    EXPECT_NEAR(page.width() / page.height(), 210.0 / 297.0, 1e-3);
    switch (c.setting) {
    case ReportViewer::ZoomSetting::PageWidth:
        EXPECT_NEAR(page.width(), view.width() - 2 * viewer.deadSpace(), 1e-6);
        EXPECT_NEAR(page.left(), viewer.deadSpace(), 1e-6);
        break;
    case ReportViewer::ZoomSetting::WholePage:
        EXPECT_NEAR(page.height(), view.height() - 2 * viewer.deadSpace(), 1e-6);
        EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
        break;
    case ReportViewer::ZoomSetting::Percentage:
        EXPECT_NEAR(viewer.pixelsPerMm(), c.percent / 100.0 * viewer.logicalDpiX() / 25.4, 1e-9);
        break;
    }
    // Scrolling down moves the page up by as much.
    const double top = viewer.pageRect().top();
    const int step = std::min(100, viewer.verticalScrollBar()->maximum());
    viewer.verticalScrollBar()->setValue(step);
    EXPECT_NEAR(viewer.pageRect().top(), top - step, 1e-6);
    if (c.setting == ReportViewer::ZoomSetting::PageWidth) {
        EXPECT_EQ(step, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Zoom,
                         testing::Values(ZoomCase{"PageWidth", ReportViewer::ZoomSetting::PageWidth, 0},
                                         ZoomCase{"WholePage", ReportViewer::ZoomSetting::WholePage, 0},
                                         ZoomCase{"TenPercent", ReportViewer::ZoomSetting::Percentage, 10},
                                         ZoomCase{"Normal", ReportViewer::ZoomSetting::Percentage, 100},
                                         ZoomCase{"OneAndAHalf", ReportViewer::ZoomSetting::Percentage, 150}),
                         [](const testing::TestParamInfo<ZoomCase> &info) { return std::string(info.param.title); });

TEST_F(Viewer, PaintsThePageOnItsBackground)
{
    viewer.printToDevices();
    const QImage shot = viewer.viewport()->grab().toImage();
    const QRectF page = viewer.pageRect();
    const double scale = viewer.pixelsPerMm();
    EXPECT_EQ(shot.pixel(5, 5), viewer.backgroundColor().rgb());
    EXPECT_EQ(shot.pixel(int(page.left() + 3 * scale), int(page.top() + 5 * scale)), viewer.pageColor().rgb());
    // The title (bold 14 points, at the top margin) leaves dark pixels.
    const TextItem title = viewer.currentPage()->textsNamed("titulo").value(0);
    int dark = 0;
    for (double y = title.rect.top(); y < title.rect.bottom(); y += 0.2) {
        for (double x = title.rect.left(); x < title.rect.left() + 40; x += 0.2) {
            if (qGray(shot.pixel(int(page.left() + x * scale), int(page.top() + y * scale))) < 100)
                ++dark;
        }
    }
    EXPECT_GT(dark, 50);
}

class AcceptingDialog : public PrintDialogService
{
public:
    bool exec(QPrinter &printer, int, QWidget *) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    }
    QString output;
};

TEST_F(Viewer, PrintsThePagesItShows)
{
    AcceptingDialog dialog;
    dialog.output = dir.filePath("visualizador.pdf");
    PrintDialogService *previous = setPrintDialogService(&dialog);
    const bool printed = viewer.print(); // generates first
    setPrintDialogService(previous);
    EXPECT_TRUE(printed);
    EXPECT_EQ(viewer.pageCount(), 3);
    const auto pdf = Poppler::Document::load(dialog.output);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 3);
    EXPECT_TRUE(pdf->page(2)->text(QRectF()).contains("Página 3 de 3"));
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

} // namespace
