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
#include "platform/reportview/readingorder.h"
#include "platform/reportview/reportviewer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <poppler-qt6.h>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

// Drives a ReportViewer as a window would and checks what it shows, paints, finds, selects and
// prints. The fixture lays a report over 60 rows, 25 to a page and so three pages, and gives it to
// a shown viewer of 800 by 600 pixels. SetUp generates nothing, so a test calls printToDevices or
// print before it looks at a page. Wheel and mouse input is sent as synthetic events, and
// positions on the page are turned from millimetres into viewport pixels with pageRect and
// pixelsPerMm. The reading order and the streaming tests at the end do without this fixture.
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
        // The heights decide the page breaks: a 20 mm header, 25 rows of 10 mm and a 10 mm footer
        // take 280 of the 297 mm of a page. Changing one of them shifts the page counts, first
        // rows and search hits that the tests spell out.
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
        // Connected after setReport, so the list starts with the first page change that generating
        // causes.
        QObject::connect(&viewer, &ReportViewer::pageChanged, [this](int page) { pages.append(page); });
    }

    // Declaration order matters: members are destroyed from the last to the first, so the viewer
    // goes before the report it shows, the report before its pipeline, and the pipeline before the
    // query it reads.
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
    // ASSERT rather than EXPECT, because currentPage is dereferenced below and the page numbers
    // that follow presume three pages.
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
    // Out of range numbers are clamped to the nearest page: 99 goes to page 3 and -4 to page 1.
    viewer.gotoPage(99);
    viewer.gotoPage(2);
    viewer.gotoPage(-4);
    // One entry for each real change: 1 from generating, 2 and 3 going forward, 2 and 1 going
    // back, then 3, 2 and 1 from the three gotoPage calls. The two turns past an end add nothing,
    // so a viewer that signalled without moving would fail here.
    EXPECT_EQ(pages, (QList<int>{1, 2, 3, 2, 1, 3, 2, 1}));
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.gotoPage(3);
    EXPECT_EQ(viewer.status(), "Página 3 de 3");
    EXPECT_EQ(viewer.currentPage()->textsOf("seq").value(0), "51"); // 25 rows of 10 mm a page
}

// One zoom to try. The percent counts for the Percentage setting alone; the other cases leave it
// at 0.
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
    // A percentage goes in through its own setter, which must also switch the setting, as the
    // check after the branch demands.
    if (c.setting == ReportViewer::ZoomSetting::Percentage)
        viewer.setZoomPercentage(c.percent);
    else
        viewer.setZoomSetting(c.setting);
    EXPECT_EQ(viewer.zoomSetting(), c.setting);
    const QSize view = viewer.viewport()->size();
    const QRectF page = viewer.pageRect();
    // Whatever the zoom, the page keeps the proportions of A4, 210 by 297 mm.
    EXPECT_NEAR(page.width() / page.height(), 210.0 / 297.0, 1e-3);
    switch (c.setting) {
    case ReportViewer::ZoomSetting::PageWidth:
        EXPECT_NEAR(page.width(), view.width() - 2 * viewer.deadSpace(), 1e-6);
        EXPECT_NEAR(page.left(), viewer.deadSpace(), 1e-6);
        break;
    case ReportViewer::ZoomSetting::WholePage:
        EXPECT_NEAR(page.height(), view.height() - 2 * viewer.deadSpace(), 1e-6);
        // A page that fits in height leaves nothing to scroll, so the scrolling check below runs
        // with a step of 0 in this case.
        EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
        break;
    case ReportViewer::ZoomSetting::Percentage:
        // 25.4 mm make an inch, so at 150 percent on a screen of 96 dots per inch a millimetre
        // takes 1.5 * 96 / 25.4, about 5.67 pixels.
        EXPECT_NEAR(viewer.pixelsPerMm(), c.percent / 100.0 * viewer.logicalDpiX() / 25.4, 1e-9);
        break;
    }
    // Scrolling down moves the page up by as much.
    const double top = viewer.pageRect().top();
    // Capped at what the bar allows, since a larger value would be cut by the bar and the page
    // would move by less than the step. At 10 percent the page may well fit and the step be 0.
    const int step = std::min(100, viewer.verticalScrollBar()->maximum());
    viewer.verticalScrollBar()->setValue(step);
    EXPECT_NEAR(viewer.pageRect().top(), top - step, 1e-6);
    // Makes sure that at least one case really scrolls: a page nearly 800 pixels wide is some 1100
    // tall, far more than the window shows.
    if (c.setting == ReportViewer::ZoomSetting::PageWidth) {
        EXPECT_EQ(step, 100);
    }
}

// The last argument names each case by its title, so titles must be unique and made of letters and
// digits, as GoogleTest requires of test names.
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
    // Pixel (5, 5) has to fall in the dead space around the page, and the next sample, 3 mm in and
    // 5 mm down, on paper without text.
    EXPECT_EQ(shot.pixel(5, 5), viewer.backgroundColor().rgb());
    EXPECT_EQ(shot.pixel(int(page.left() + 3 * scale), int(page.top() + 5 * scale)), viewer.pageColor().rgb());
    // The title (bold 14 points, at the top margin) leaves dark pixels.
    const TextItem title = viewer.currentPage()->textsNamed("titulo").value(0);
    int dark = 0;
    // Samples the first 40 mm of the title every 0.2 mm, about 200 points a row, and turns each
    // from page millimetres into a pixel of the shot. A grey below 100 counts as ink; more than 50
    // such points are asked for, so a few stray dark pixels do not pass for a title.
    for (double y = title.rect.top(); y < title.rect.bottom(); y += 0.2) {
        for (double x = title.rect.left(); x < title.rect.left() + 40; x += 0.2) {
            if (qGray(shot.pixel(int(page.left() + x * scale), int(page.top() + y * scale))) < 100)
                ++dark;
        }
    }
    EXPECT_GT(dark, 50);
}

// Stands in for the user at the print dialog: it points the printer at a PDF file and accepts, so
// printing runs without a window to answer. The output path must be set before the viewer prints.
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
    // The service is shared by the whole program and this dialog lives on the stack, so the former
    // one is put back before the first assertion. An ASSERT that left the test early would
    // otherwise leave a dangling pointer behind.
    PrintDialogService *previous = setPrintDialogService(&dialog);
    const bool printed = viewer.print(); // generates first
    setPrintDialogService(previous);
    EXPECT_TRUE(printed);
    EXPECT_EQ(viewer.pageCount(), 3);
    const auto pdf = Poppler::Document::load(dialog.output);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 3);
    // Poppler counts pages from 0, so page(2) is the third, and an empty rectangle asks for the
    // text of the whole page.
    EXPECT_TRUE(pdf->page(2)->text(QRectF()).contains("Página 3 de 3"));
}

// One notch of the wheel over the page, with the modifiers given.
static void turnWheel(ReportViewer &viewer, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(viewer.viewport()->width() / 2.0, viewer.viewport()->height() / 2.0);
    // Qt gives the wheel angle in eighths of a degree and a usual notch is 15 degrees, hence 120.
    // Positive notches turn up and negative ones down. The pixel delta stays empty, as with a
    // plain mouse, so the viewer has the angle alone to go by.
    QWheelEvent wheel(at, viewer.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer.viewport(), &wheel);
}

TEST_F(Viewer, TheWheelGoesOnIntoTheNextAndPreviousPageAtAPageEdge)
{
    viewer.printToDevices();
    QScrollBar *vertical = viewer.verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0); // a page taller than the window
    // With room left on the page a notch scrolls within it and does not turn the page.
    turnWheel(viewer, -1);
    EXPECT_GT(vertical->value(), 0);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    vertical->setValue(vertical->maximum());
    turnWheel(viewer, -1); // down at the bottom: the next page, from its top
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(vertical->value(), 0);
    turnWheel(viewer, 1); // up at the top: the previous page, at its bottom
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    // Having landed at the bottom of page 1, a further notch up scrolls again instead of turning.
    turnWheel(viewer, 1);
    EXPECT_LT(vertical->value(), vertical->maximum());

    vertical->setValue(0);
    turnWheel(viewer, 1); // nothing before the first page
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(vertical->value(), 0);
    viewer.lastPage();
    vertical->setValue(vertical->maximum());
    turnWheel(viewer, -1); // nor after the last
    EXPECT_EQ(viewer.absolutePageNo(), 3);
}

TEST_F(Viewer, CtrlWheelZoomsInAndOut)
{
    viewer.printToDevices();
    viewer.setZoomPercentage(100);
    const double normal = viewer.pixelsPerMm();
    turnWheel(viewer, 1, Qt::ControlModifier);
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    EXPECT_GT(viewer.pixelsPerMm(), normal);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), 0); // zoomed, not scrolled
    // One notch up and two down end one step below where it began, so the scale must now be under
    // that of 100 percent.
    turnWheel(viewer, -1, Qt::ControlModifier);
    turnWheel(viewer, -1, Qt::ControlModifier);
    EXPECT_LT(viewer.pixelsPerMm(), normal);
    EXPECT_EQ(viewer.absolutePageNo(), 1);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth); // from the width the page has on screen
    const double byWidth = viewer.pixelsPerMm();
    turnWheel(viewer, 1, Qt::ControlModifier);
    EXPECT_GT(viewer.pixelsPerMm(), byWidth);
}

// SEQ runs 1 to 60, 25 rows a page: the texts with a 5 are 5, 15, 25 on the
// first page, 35, 45, 50 on the second and 51 to 59 on the third.
TEST_F(Viewer, FindsATextOnEveryPageAndStepsThroughTheHits)
{
    viewer.printToDevices();
    QList<int> searches;
    // Records the current hit at each searchChanged signal; that a search signals at all is what
    // gets checked.
    QObject::connect(&viewer, &ReportViewer::searchChanged, [&] { searches.append(viewer.currentSearchHit()); });
    viewer.find("5");
    EXPECT_FALSE(searches.isEmpty());
    // Hits count texts, not occurrences: 55 holds two fives but counts once, which gives 3 + 3 + 9
    // = 15.
    EXPECT_EQ(viewer.searchHitCount(), 15);
    EXPECT_EQ(viewer.currentSearchHit(), 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    struct Step
    {
        bool forward;
        int hit;
        int page;
    };
    // Hit 4 is 35, the first on page 2, so stepping there and back turns the page both ways. Past
    // the ends the steps wrap: before hit 1 comes hit 15 on page 3, and after it hit 1 again.
    const Step steps[] = {{true, 2, 1}, {true, 3, 1}, {true, 4, 2}, {false, 3, 1},
                          {false, 2, 1}, {false, 1, 1}, {false, 15, 3}, {true, 1, 1}};
    for (const Step &step : steps) {
        step.forward ? viewer.findNext() : viewer.findPrevious();
        EXPECT_EQ(viewer.currentSearchHit(), step.hit);
        EXPECT_EQ(viewer.absolutePageNo(), step.page);
    }

    viewer.gotoPage(2);
    viewer.find("CONFERÊNCIA"); // any case; from the page shown on
    EXPECT_EQ(viewer.searchHitCount(), 3);
    // The title stands once on each page. Searching from page 2 makes the second of the three hits
    // current, where a search from page 1 would start at the first.
    EXPECT_EQ(viewer.currentSearchHit(), 2);
    EXPECT_EQ(viewer.absolutePageNo(), 2);

    viewer.find("não há");
    EXPECT_EQ(viewer.searchHitCount(), 0);
    EXPECT_EQ(viewer.currentSearchHit(), 0);
    // Without hits the step has nowhere to go and the page shown stays.
    viewer.findNext();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
}

TEST_F(Viewer, ASearchCoversThePagesStillBeingLaidOut)
{
    // Starts at -1, so a callback that never reached row 30 is told apart from a search that found
    // nothing.
    int hitsWhenSearched = -1;
    int rows = 0;
    report.detail()->setBeforePrint([&] {
        if (++rows == 30) { // the first page closed, the second under way
            viewer.find("5");
            hitsWhenSearched = viewer.searchHitCount();
        }
    });
    viewer.printToDevices();
    // When row 30 is being laid out only the 25 rows of page 1 are finished, with 5, 15 and 25
    // among them. The later pages add their hits to the same search, up to 15, and the current hit
    // stays the first.
    EXPECT_EQ(hitsWhenSearched, 3);
    EXPECT_EQ(viewer.searchHitCount(), 15);
    EXPECT_EQ(viewer.currentSearchHit(), 1);
}

// Yellowish pixels in a rectangle of the page, in millimetres.
static int highlighted(ReportViewer &viewer, const QRectF &rect)
{
    const QImage shot = viewer.viewport()->grab().toImage();
    const QRectF page = viewer.pageRect();
    const double scale = viewer.pixelsPerMm();
    // pageRect already includes the scroll position, so the result is the place of the rectangle
    // in the grabbed viewport.
    const QRect area = QRectF(page.topLeft() + rect.topLeft() * scale, rect.size() * scale).toRect();
    int count = 0;
    // QRect's bottom and right are the last pixels inside, hence the inclusive bounds.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // White paper has full blue and dark text little red, so neither passes; strong red
            // and green with weaker blue does.
            if (c.red() > 200 && c.green() > 150 && c.blue() < 170)
                ++count;
        }
    }
    return count;
}

TEST_F(Viewer, HighlightsEveryHitOnThePage)
{
    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    viewer.printToDevices();
    const QList<TextItem> seq = viewer.currentPage()->textsNamed("seq");
    ASSERT_EQ(seq.size(), 25);
    // Row index 4 holds the 5. It has no yellow before the search, so what is counted afterwards
    // comes from the highlight.
    EXPECT_EQ(highlighted(viewer, seq[4].rect), 0);
    viewer.find("5");
    viewer.verticalScrollBar()->setValue(0); // the whole page in sight
    // Indexes 4, 14 and 24 hold 5, 15 and 25. Index 3 holds 4, which is no hit and must stay
    // plain.
    for (const int row : {4, 14, 24})
        EXPECT_GT(highlighted(viewer, seq[row].rect), 20) << seq[row].text.toStdString();
    EXPECT_EQ(highlighted(viewer, seq[3].rect), 0);
}

// Presses the left button at one point of the page, moves to the other and releases there. Points
// are in millimetres from the page's top left corner and may lie in either order.
static void drag(ReportViewer &viewer, const QPointF &fromMm, const QPointF &toMm)
{
    const QRectF page = viewer.pageRect();
    const double scale = viewer.pixelsPerMm();
    const QPointF from = page.topLeft() + fromMm * scale;
    const QPointF to = page.topLeft() + toMm * scale;
    QWidget *area = viewer.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, from, area->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(area, &press);
    // A move has no button that caused it, but the left one is still held; the release below names
    // the left button and leaves none held.
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, area->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(area, &release);
}

TEST_F(Viewer, DraggingSelectsTheTextsItTouchesAndCopiesThemInReadingOrder)
{
    viewer.printToDevices();
    const TextItem title = viewer.currentPage()->textsNamed("titulo").value(0);
    const TextItem second = viewer.currentPage()->textsNamed("seq").value(1);
    EXPECT_FALSE(viewer.hasSelection());
    // From below the second row up to the title's corner.
    drag(viewer, second.rect.center(), title.rect.topLeft() - QPointF(1, 1));
    EXPECT_TRUE(viewer.hasSelection());
    EXPECT_EQ(viewer.selectedText(), "Conferência de Expedição\n1\n2");
    // Emptied first, so the text found afterwards can only come from copySelection.
    QGuiApplication::clipboard()->clear();
    viewer.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Conferência de Expedição\n1\n2");

    viewer.nextPage(); // a selection belongs to its page
    EXPECT_FALSE(viewer.hasSelection());
    EXPECT_EQ(viewer.selectedText(), "");
}

TEST(ReadingOrder, LinesTopToBottomAndTextsLeftToRight)
{
    // Each text is 20 mm wide and 5 mm high, so half a line is 2.5 mm.
    const auto at = [](const char *text, double x, double y) {
        TextItem item;
        item.text = QString::fromUtf8(text);
        item.rect = QRectF(x, y, 20, 5);
        return item;
    };
    struct Case
    {
        const char *name;
        QList<TextItem> texts;
        const char *plain;
    };
    // A drop of 1.5 mm keeps B on A's line, where the left one comes first; a drop of 3 mm starts
    // a new one. In that case B lies to the left, so sharing a line would have given B before A.
    // Tabs part the texts of a line and line feeds the lines.
    const Case cases[] = {
        {"one line, out of order", {at("B", 50, 10), at("A", 10, 10)}, "A\tB"},
        {"a text set a little lower shares the line", {at("B", 50, 11.5), at("A", 10, 10)}, "A\tB"},
        {"lines top to bottom", {at("C", 10, 30), at("A", 10, 10), at("B", 60, 10)}, "A\tB\nC"},
        {"half a line lower starts a line", {at("B", 10, 13), at("A", 50, 10)}, "A\nB"},
        {"nothing", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainText(c.texts), QString::fromUtf8(c.plain));
    }
}

TEST_F(Streaming, TheViewerShowsTheFirstPageWhileTheRestIsLaidOut)
{
    auto report = groupedReport();
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReport(report.get());
    // A copy of the viewer's state at the moment of a page change. It has to be taken inside the
    // signal, because by the time printToDevices returns the generating is over.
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
    // The first page is shown before the last is laid out, so its footer has a question mark for
    // the total.
    EXPECT_EQ(seen[0].pageOfPages, QStringList{"Página 1 de ?"});

    // Once the count is known the page shows it.
    const auto document = report->generate();
    EXPECT_TRUE(viewer.isPageCountKnown());
    EXPECT_EQ(viewer.pageCount(), document->pageCount());
    EXPECT_EQ(viewer.currentPage()->textsOf("pagina"), QStringList{QString("Página 1 de %1").arg(document->pageCount())});
    viewer.lastPage();
    // Pages of the document count from 0, those of the viewer from 1.
    EXPECT_EQ(viewer.currentPage()->textsOf("lote"), document->page(document->pageCount() - 1).textsOf("lote"));
    EXPECT_EQ(viewer.status(), QString("Página %1 de %1").arg(document->pageCount()));
}

} // namespace
