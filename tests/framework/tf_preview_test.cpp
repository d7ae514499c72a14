// The preview window: generating on the first entry into the page field,
// going to a typed page, the page keys, the zoom list, the shortcuts, and
// running modally.
#include "platform/ui/speedbutton.h"
#include "framework/tf_preview.h"
#include "framework/tnumedit.h"
#include "framework/tf_print_form5.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/reportview/reportviewer.h"
#include "platform/ui/moduleapplication.h"

#include "activewindow.h"
#include "modaldriver.h"
#include "reportfixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace korva;
using namespace korva::framework;
using korva::test::activate;
using korva::report::ReportViewer;

namespace {

// Drives the preview window as a user would, with keys, clicks and focus changes, and checks the
// viewer, the page field, the zoom list and the status line against a report of known size. SetUp
// builds the report over 60 rows and attaches it, but pages are laid out once open() gives the
// window focus and delivers the queued generation. Counters and hooks on the report's bands tell
// when generation runs and let a test act in the middle of it. LongPreview multiplies the rows for
// tests that cancel or print while pages are still coming, and ViewingForm with ViewerWatch covers
// the module's own modal viewer.
class Preview : public report::test::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The rows go in before the query is opened, so that it reads them.
        insertPlain(60);
        query = openShipping();
        pipeline.setQuery(query.get());
        report.setPipeline(&pipeline);
        // Counts how often this report starts generating; a test that expects 1 thereby proves
        // that nothing laid it out again.
        report.setBeforePrint([this] { ++generations; });
        report.pageHeader()->setHeight(20);
        report.detail()->setHeight(10);
        new report::DataText(report.detail(), "seq", "SEQ");
        report.pageFooter()->setHeight(10);
        new report::SystemVariable(report.pageFooter(), "pagina", report::SystemVariable::Kind::PageOfPages);
        // Errors that reach the module's handler land in errors, so a test can check their text or
        // that there were none.
        ui::ModuleApplication::instance()->setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });

        preview = std::make_unique<TF_Preview>();
        preview->ppViewer1->setReport(&report);
        preview->resize(800, 600);
    }
    void TearDown() override
    {
        // The window goes first: its viewer was given a pointer to report, which reads through
        // pipeline and query, and the base still has to tear down the data beneath them.
        preview.reset();
        ui::ModuleApplication::destroy();
        ReportFixture::TearDown();
    }

    // Shown as Execute shows it, without the modal loop; the generation the
    // first entry into the page field queues runs.
    void open()
    {
        // A failed ASSERT_TRUE leaves open() but not the calling test, whose own checks then fail
        // on a window without pages.
        ASSERT_TRUE(activate(preview.get()));
        // Delivers the generation queued by the focus change here and now, so the pages are laid
        // out, or generation has stopped, when open() returns.
        QCoreApplication::sendPostedEvents();
    }

    void typePage(const QString &page)
    {
        // Selecting the old number first makes the typed digits replace it instead of joining it.
        // The viewer does not move until Enter is pressed or the field loses focus.
        preview->NumEdit1->selectAll();
        QTest::keyClicks(preview->NumEdit1, page);
    }

    int page() const { return preview->ppViewer1->absolutePageNo(); }
    QScrollBar *vertical() const { return preview->ppViewer1->verticalScrollBar(); }

    // Members are destroyed in reverse order, so the window goes before the report, the report
    // before the pipeline and the pipeline before the query it reads.
    std::unique_ptr<data::Query> query;
    report::Pipeline pipeline{nullptr, "remessa"};
    report::Report report;
    std::unique_ptr<TF_Preview> preview;
    int generations = 0;
    QStringList errors;
};

TEST_F(Preview, GeneratesOnTheFirstEntryIntoThePageFieldOnly)
{
    open();
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    EXPECT_TRUE(preview->executed());
    EXPECT_EQ(generations, 1);
    // 60 rows at 25 a page fill two pages and leave 10 rows for the third.
    EXPECT_EQ(preview->ppViewer1->pageCount(), 3);
    EXPECT_EQ(preview->NumEdit1->Value(), 1);
    EXPECT_EQ(preview->L_Status->text(), "Página 1 de 3");

    // Leaves and re-enters the field twice; the count must stay at 1, since a second generation
    // would lose the user's place and repeat the work.
    preview->AdrockComboBox1->setFocus();
    preview->NumEdit1->setFocus();
    preview->AdrockComboBox1->setFocus();
    preview->NumEdit1->setFocus();
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    EXPECT_EQ(generations, 1);
}

TEST_F(Preview, GoesToTheTypedPageOnEnterOrOnLeavingTheField)
{
    open();
    typePage("2");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(page(), 2);

    typePage("3");
    // Moving the focus away takes the place of Enter here: the typed 3 is applied as the field is
    // left.
    preview->AdrockComboBox1->setFocus();
    EXPECT_EQ(page(), 3);

    preview->NumEdit1->setFocus();
    preview->ppViewer1->firstPage();
    EXPECT_EQ(preview->NumEdit1->Value(), 1); // the field follows the viewer
    // Page 9 of 3 is no error: the viewer stops at page 3 and the field is corrected to match.
    typePage("9");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(page(), 3); // the viewer shows its last page
    EXPECT_EQ(preview->NumEdit1->Value(), 3);
    EXPECT_TRUE(errors.isEmpty());

    // Eleven digits exceed what a 32-bit int can hold, so this is refused with an error instead of
    // being cut to the last page like the 9 above. The viewer stays where it was.
    typePage("99999999999");
    QTest::keyClick(preview->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(errors, QStringList{"'99999999999' não é um número de página válido"});
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(Preview, PageKeysScrollAndTurnAtTheEdgesOfAPage)
{
    open();
    const int bottom = vertical()->maximum();
    // The steps below need room: with a shorter scroll range the first Page Down would already
    // reach the bottom and the exact positions would not hold.
    ASSERT_GT(bottom, 10 * vertical()->singleStep()); // a page taller than the window

    // Page Down moves ten single steps and Down one more, which gives the 10 and 11 checked here.
    // The keys go to the page field, yet it is the viewer that scrolls.
    QTest::keyClick(preview->NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), 10 * vertical()->singleStep());
    QTest::keyClick(preview->NumEdit1, Qt::Key_Down);
    EXPECT_EQ(vertical()->value(), 11 * vertical()->singleStep());
    // End without Ctrl goes to the bottom of the current page, not to the last page; it also sets
    // up the page turn that follows.
    QTest::keyClick(preview->NumEdit1, Qt::Key_End);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), bottom);

    QTest::keyClick(preview->NumEdit1, Qt::Key_PageDown); // at the bottom: the next page, from its top
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(vertical()->value(), 0);
    QTest::keyClick(preview->NumEdit1, Qt::Key_PageUp); // at the top: the previous page, at its bottom
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), bottom);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Home);
    EXPECT_EQ(vertical()->value(), 0);

    // With Ctrl, End and Home move through the whole report: from page 1 to page 3, and further
    // down back to page 1.
    QTest::keyClick(preview->NumEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 3);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(vertical()->value(), 0);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview->NumEdit1->Value(), 1);

    // At 150% the page is wider than the window, which gives Left and Right something to scroll;
    // the ASSERT_GT below makes sure of it.
    preview->ppViewer1->setZoomPercentage(150);
    QScrollBar *horizontal = preview->ppViewer1->horizontalScrollBar();
    ASSERT_GT(horizontal->maximum(), 0);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Right);
    EXPECT_EQ(horizontal->value(), horizontal->singleStep());
    QTest::keyClick(preview->NumEdit1, Qt::Key_Left);
    EXPECT_EQ(horizontal->value(), 0);
}

TEST_F(Preview, ZoomListSetsTheViewerAndGivesTheFocusBack)
{
    struct Case
    {
        const char *item;
        ReportViewer::ZoomSetting setting;
        int percent;
    };
    // The cases run in this order on one window, so each starts from the zoom the one before it
    // left. Página Inteira and Tamanho Normal share the percentage 100 and differ in the setting
    // alone, which is why both values are checked.
    const Case cases[] = {
        {"Página Inteira", ReportViewer::ZoomSetting::WholePage, 100},
        {"Tamanho Normal", ReportViewer::ZoomSetting::Percentage, 100},
        {"10%", ReportViewer::ZoomSetting::Percentage, 10},
        {"25%", ReportViewer::ZoomSetting::Percentage, 25},
        {"50%", ReportViewer::ZoomSetting::Percentage, 50},
        {"75%", ReportViewer::ZoomSetting::Percentage, 75},
        {"150%", ReportViewer::ZoomSetting::Percentage, 150},
        {"100%", ReportViewer::ZoomSetting::Percentage, 100},
        {"Largura da Página", ReportViewer::ZoomSetting::PageWidth, 100},
    };
    open();
    QComboBox *zoom = preview->AdrockComboBox1;
    // Matches the nine cases above, so an item added to the list without a case makes the test
    // fail.
    ASSERT_EQ(zoom->count(), 9);
    EXPECT_EQ(zoom->currentText(), "Largura da Página");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // The list takes the focus first, so that finding it in the page field afterwards proves
        // it was handed back.
        zoom->setFocus();
        const int index = zoom->findText(QString::fromUtf8(c.item));
        ASSERT_GE(index, 0);
        zoom->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit zoom->activated(index);
        EXPECT_EQ(preview->ppViewer1->zoomSetting(), c.setting);
        EXPECT_EQ(preview->ppViewer1->zoomPercentage(), c.percent);
        EXPECT_TRUE(preview->NumEdit1->hasFocus());
    }
    // Nine changes of zoom redraw the pages already laid out; the report is not generated again.
    EXPECT_EQ(generations, 1);
}

// Records the page count of each print request and answers false without opening a dialog, so a
// test can tell whether and how often printing was asked for.
class CountingPrintDialog : public report::PrintDialogService
{
public:
    bool exec(QPrinter &, int pageCount, QWidget *) override
    {
        pages << pageCount;
        return false;
    }
    QList<int> pages;
};

TEST_F(Preview, MenuShortcutsActAnywhereInTheWindow)
{
    CountingPrintDialog dialog;
    // The service is global and dialog is a local object, so the previous one must be put back
    // before the test returns.
    report::PrintDialogService *previous = report::setPrintDialogService(&dialog);
    open();

    QTest::keyClick(preview->NumEdit1, Qt::Key_Z, Qt::ControlModifier); // not the field's undo
    EXPECT_TRUE(preview->AdrockComboBox1->hasFocus());
    // Sent to the zoom list, not the page field, to show that the shortcut does not depend on
    // which control has the focus.
    QTest::keyClick(preview->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    QTest::keyClick(preview->NumEdit1, Qt::Key_P, Qt::ControlModifier);
    // One entry of 3: printing was asked for once, for the whole three-page report.
    EXPECT_EQ(dialog.pages, QList<int>{3});
    preview->AdrockComboBox1->setFocus();
    QTest::keyClick(preview->AdrockComboBox1, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());

    report::setPrintDialogService(previous);
    EXPECT_TRUE(errors.isEmpty());
}

// Every zoom item shows whole in the list's fixed 124 x 22 box.
TEST_F(Preview, ZoomItemsFitTheirBox)
{
    open();
    QComboBox *zoom = preview->AdrockComboBox1;
    QStyleOptionComboBox option;
    option.initFrom(zoom);
    // Asks the style for the part of the box that is left for text once the frame and the arrow
    // are taken off; an item wider than this would be cut.
    const QRect text = zoom->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, zoom);
    for (int item = 0; item < zoom->count(); ++item)
        EXPECT_LE(zoom->fontMetrics().horizontalAdvance(zoom->itemText(item)), text.width())
            << zoom->itemText(item).toStdString() << " in " << text.width();
}

// Esc in an open drop-down list or menu closes only that pop-up.
TEST_F(Preview, EscInAnOpenPopupClosesOnlyThePopup)
{
    open();
    const std::vector<std::function<void()>> openers = {
        [this] { preview->AdrockComboBox1->showPopup(); },
        [this] { preview->PopupMenu1->popup(preview->mapToGlobal(QPoint(40, 40))); },
    };
    // Whether a window-wide Esc shortcut may take the key: on a real display
    // the shortcut is tried after the pop-up has already closed itself.
    const auto shortcutOverridden = [this] {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
        // Cleared before sending, so that an accepted event can only mean that something in the
        // window claimed the key.
        override.setAccepted(false);
        QCoreApplication::sendEvent(preview->AdrockComboBox1, &override);
        return override.isAccepted();
    };
    // With no pop-up open the key must stay free, or Esc could no longer close the window. Inside
    // the loop the opposite is required.
    EXPECT_FALSE(shortcutOverridden());
    for (const auto &openPopup : openers) {
        openPopup();
        // Read after opening, because the pop-up that receives the key differs between the
        // drop-down list and the menu.
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(shortcutOverridden());
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(preview->isVisible());
    }
    // Both pop-ups are closed by now, so the same key on the same control closes the window.
    QTest::keyClick(preview->AdrockComboBox1, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(Preview, ExecuteShowsTheReportMaximisedUntilTheWindowCloses)
{
    // Shares the pipeline of the attached report but has its own bands, so its page count tells
    // the two apart.
    report::Report other;
    other.setPipeline(&pipeline);
    other.detail()->setHeight(100);
    // Starts at a count no report can have, so that a driver that did not get to act is not
    // mistaken for an empty report.
    int seenPages = -1;
    bool maximised = false;
    // Runs while Execute blocks in its modal loop. False means the moment has not come yet, true
    // that the work is done.
    const test::ModalDriver driver([&](QWidget *modal) {
        if (modal != preview.get())
            return false;
        // Activating the window brings the focus to the page field, which sets the generation off;
        // until it has finished, executed() sends the driver round again.
        activate(preview.get());
        if (!preview->executed())
            return false;
        seenPages = preview->ppViewer1->pageCount();
        maximised = preview->windowState().testFlag(Qt::WindowMaximized);
        // Ends the modal loop. Without this click Execute below would not return.
        preview->B_Sair->click();
        return true;
    });

    preview->Execute(&other);

    EXPECT_EQ(seenPages, 30); // 60 rows of 100 mm, two a page
    EXPECT_TRUE(maximised);
    EXPECT_FALSE(preview->isVisible());
    // The counter hangs on report alone, so 0 shows that Execute generated the other one.
    EXPECT_EQ(generations, 0); // the report it was given, not the one attached before
}

TEST_F(Preview, AGenerationErrorIsReportedAndTheWindowStaysOpen)
{
    // The query has no such field, which comes to light when the rows are laid out, not when the
    // text is added.
    new report::DataText(report.detail(), "falta", "CAMPO_QUE_NAO_HA");
    open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("CAMPO_QUE_NAO_HA")) << errors.first().toStdString();
    // A failed generation must not count as done, although the window remains usable.
    EXPECT_FALSE(preview->executed());
    EXPECT_TRUE(preview->isVisible());
}


// A report of thousands of pages, long enough to be cancelled while its
// pages are still coming.
class LongPreview : public Preview
{
protected:
    void SetUp() override
    {
        Preview::SetUp();
        // The open query would keep reading the rows as they were.
        pipeline.setQuery(nullptr);
        query.reset();
        // Each pass copies the table onto itself and doubles it: 60 rows become 120, then 240, and
        // after seven passes 7,680.
        for (int doubling = 0; doubling < 7; ++doubling)
            owner->execute("INSERT INTO REMESSA SELECT * FROM REMESSA");
        // Opened after the inserts, so that it sees the added rows.
        query = openShipping();
        pipeline.setQuery(query.get());
        report.detail()->setHeight(100); // two rows a page: 3,840 pages
    }
};

// A report window whose Visualiza shows one report in the module's viewer.
class ViewingForm : public TF_Print_Form5
{
public:
    explicit ViewingForm(report::Report *report)
    {
        B_Visualiza->OnClick = [this, report](QObject *sender) {
            // Counted before the call, because Preview blocks until the viewer closes; a click
            // that the form drops does not get here and leaves the count as it was.
            ++views;
            Preview(sender, report);
        };
    }
    int views = 0;
};

// Acts on the module's viewer as its tenth page is laid out, as a user would
// while the pages are still coming, and frees a viewer left hidden in its
// modal loop afterwards, so that fault fails the test instead of hanging it.
class ViewerWatch
{
public:
    // Hooks into the detail band, which calls back for each row while pages are laid out. The
    // watch has to live until the viewer has closed, and it takes the single hook the band has, so
    // a test using it cannot set its own.
    ViewerWatch(report::Report &report, std::function<void(TF_Preview *)> act) : m_report(report)
    {
        report.detail()->setBeforePrint([this, act = std::move(act)] {
            if (!acted && F_Preview && F_Preview->ppViewer1->pageCount() >= 10) {
                // Set before acting: the action may let events run and lay out further rows, which
                // would otherwise trigger it a second time.
                acted = true;
                act(F_Preview);
            }
        });
        QObject::connect(&m_timer, &QTimer::timeout, [this] { freeHangingViewer(); });
        // An interval of 0 fires on each turn of the event loop, including the viewer's modal
        // loop, where the test body itself is blocked.
        m_timer.start(0);
    }
    // The hook captures this object and the report outlives it, so it is removed here; the next
    // report then runs undisturbed.
    ~ViewerWatch() { m_report.detail()->setBeforePrint({}); }

    bool acted = false;
    bool leftHanging = false;

private:
    void freeHangingViewer()
    {
        TF_Preview *viewer = F_Preview;
        // The tick is counted last in the chain, so only turns on which the viewer is hidden and
        // idle add up. The viewer has 20 such turns to leave its loop by itself; the 21st frees
        // it.
        if (acted && viewer && viewer->isHidden() && !viewer->ppViewer1->isGenerating() && ++m_idleTicks > 20) {
            leftHanging = true;
            viewer->show(); // a hidden dialog's done() does not end its loop
            viewer->done(0);
        }
    }

    report::Report &m_report;
    QTimer m_timer;
    int m_idleTicks = 0;
};

TEST_F(LongPreview, CancellingWhilePagesAreComingLeavesTheWindowReadyForTheNextReport)
{
    // Three ways for a user to leave the window in the middle of a report, all of which must end
    // the same way.
    const struct
    {
        const char *how;
        std::function<void(TF_Preview *)> cancel;
    } cases[] = {
        {"Esc", [](TF_Preview *viewer) { QTest::keyClick(viewer->NumEdit1, Qt::Key_Escape); }},
        {"Sair", [](TF_Preview *viewer) { viewer->B_Sair->click(); }},
        {"closing the window", [](TF_Preview *viewer) { viewer->close(); }},
    };
    ViewingForm form(&report);
    ASSERT_TRUE(activate(&form));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Declared before the watch so that it outlives it, since the action captures it by
        // reference.
        QString lastStatus;
        ViewerWatch watch(report, [&](TF_Preview *viewer) {
            // Connected from inside the action because the viewer does not exist before the click.
            // The viewer is gone when the test checks the text, so the last status is copied as it
            // comes.
            QObject::connect(viewer->ppViewer1, &ReportViewer::statusChanged,
                             [&](const QString &status) { lastStatus = status; });
            c.cancel(viewer);
        });
        const int viewsBefore = form.views;
        // Returns once the modal viewer has closed; the cancelling above happens within this call.
        form.B_Visualiza->click();
        EXPECT_EQ(form.views, viewsBefore + 1); // the click was not dropped as a second one
        EXPECT_TRUE(watch.acted);
        EXPECT_FALSE(watch.leftHanging);
        // Were the button still marked as clicked, the form would take the next click for a
        // repeat, and the following case would show no report.
        EXPECT_FALSE(form.botaoClicado());
        EXPECT_EQ(F_Preview, nullptr);
        EXPECT_TRUE(lastStatus.startsWith("Geração cancelada")) << lastStatus.toStdString();
    }

    // The next report runs whole.
    int pagesShown = 0;
    // The last watch is gone and its hook with it, so this run is not cut short; the driver waits
    // until the report is complete and then closes the viewer.
    const test::ModalDriver driver([&](QWidget *modal) {
        if (modal != F_Preview || !F_Preview->executed())
            return false;
        pagesShown = F_Preview->ppViewer1->pageCount();
        F_Preview->B_Sair->click();
        return true;
    });
    form.B_Visualiza->click();
    // 7,680 rows at two a page.
    EXPECT_EQ(pagesShown, 3840);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}


// SEQ runs 1 to 60, 25 rows a page: 15 texts hold a 5, the last on page 3.
TEST_F(Preview, CtrlFSearchesAndF3StepsThroughTheHits)
{
    open();
    // These widgets are found by object name, so renaming one gives a null pointer, which the
    // ASSERT_TRUE below catches before it is used.
    auto *bar = preview->findChild<QFrame *>("searchBar");
    auto *field = preview->findChild<QLineEdit *>("searchField");
    auto *count = preview->findChild<QLabel *>("searchCount");
    ASSERT_TRUE(bar && field && count);
    EXPECT_FALSE(bar->isVisible());

    QTest::keyClick(preview->NumEdit1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "5");
    // The search runs as the text is typed, without Enter. The hits are 5, 15, 25, 35, 45 and the
    // ten numbers from 50 to 59, with 55 counted once.
    EXPECT_EQ(count->text(), "1 de 15");
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *count;
        int page;
    };
    // Page 1 ends at row 25 and holds hits 1 to 3; page 2 ends at row 50 and holds 4 to 6. So the
    // step from 3 to 4 turns the page, Shift+F3 turns it back, and going back from hit 1 wraps
    // round to 15 on page 3.
    const Step steps[] = {
        {Qt::Key_F3, Qt::NoModifier, "2 de 15", 1},     {Qt::Key_Return, Qt::NoModifier, "3 de 15", 1},
        {Qt::Key_F3, Qt::NoModifier, "4 de 15", 2},     {Qt::Key_F3, Qt::ShiftModifier, "3 de 15", 1},
        {Qt::Key_F3, Qt::ShiftModifier, "2 de 15", 1},  {Qt::Key_F3, Qt::ShiftModifier, "1 de 15", 1},
        {Qt::Key_F3, Qt::ShiftModifier, "15 de 15", 3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.count);
        QTest::keyClick(field, step.key, step.modifiers);
        EXPECT_EQ(count->text(), step.count);
        EXPECT_EQ(page(), step.page);
        EXPECT_EQ(preview->NumEdit1->Value(), step.page);
    }

    // From hit 15 the search wraps forward to the first, and it does so although the key goes to
    // the page field.
    QTest::keyClick(preview->NumEdit1, Qt::Key_F3); // anywhere in the window
    EXPECT_EQ(count->text(), "1 de 15");
    // Added to the 5 already there, this makes 5x, which no text contains.
    QTest::keyClicks(field, "x");
    EXPECT_EQ(count->text(), "Texto não encontrado");

    QTest::keyClick(field, Qt::Key_Escape); // closes the search, not the window
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->NumEdit1->hasFocus());
    // Closing the search also drops its hits, so no marks stay behind on the pages.
    EXPECT_EQ(preview->ppViewer1->searchHitCount(), 0);
    QTest::keyClick(preview->NumEdit1, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Preview, CtrlCCopiesTheTextsSelectedOnThePage)
{
    open();
    // The name is the one the text was given in SetUp; the first two entries are the rows with SEQ
    // 1 and 2.
    const QList<report::TextItem> seq = preview->ppViewer1->currentPage()->textsNamed("seq");
    ASSERT_GE(seq.size(), 2);
    preview->ppViewer1->setSelection(seq[0].rect.united(seq[1].rect));
    // A known text beforehand rules out that an earlier clipboard content satisfies the check.
    QGuiApplication::clipboard()->setText("antes");
    ASSERT_TRUE(preview->NumEdit1->hasFocus());
    // The page field has the focus and could take Ctrl+C for its own text; the selection on the
    // page must win, with one line for each text.
    QTest::keyClick(preview->NumEdit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\n2");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LongPreview, AProgressBarWithCancelarShowsWhilePagesAreComing)
{
    auto *bar = preview->findChild<QFrame *>("generationBar");
    auto *cancel = preview->findChild<QPushButton *>("cancelGeneration");
    ASSERT_TRUE(bar && cancel);
    EXPECT_EQ(cancel->text(), "Cancelar");
    bool shownWhileGenerating = false;
    int rows = 0;
    report.detail()->setBeforePrint([&] {
        // At two rows a page the 20th row falls early in the 3,840 pages, so the bar is inspected
        // and the button pressed while generation is under way.
        if (++rows == 20) {
            shownWhileGenerating = bar->isVisible() && cancel->isVisible();
            cancel->click();
        }
    });
    open();
    // Read after open() returns because the widgets were checked from inside the generation; by
    // now the bar has to be hidden again.
    EXPECT_TRUE(shownWhileGenerating);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(preview->isVisible()); // cancelling keeps the pages laid out so far
    EXPECT_LT(preview->ppViewer1->pageCount(), 3840);
    EXPECT_TRUE(preview->L_Status->text().startsWith("Geração cancelada")) << preview->L_Status->text().toStdString();
    EXPECT_TRUE(errors.isEmpty());
}

// Imprime and Ctrl+P wait for the last page, and the status line says so;
// what is printed then is named after the document the window was given.
TEST_F(LongPreview, PrintingWaitsForTheLastPage)
{
    // Records the document name as well as the page count, since the name travels on the printer
    // and not as an argument.
    class NamingPrintDialog : public report::PrintDialogService
    {
    public:
        bool exec(QPrinter &printer, int pageCount, QWidget *) override
        {
            pages << pageCount;
            names << printer.docName();
            return false;
        }
        QList<int> pages;
        QStringList names;
    } dialog;
    report::PrintDialogService *previous = report::setPrintDialogService(&dialog);
    auto *cancel = preview->findChild<QPushButton *>("cancelGeneration");
    ASSERT_TRUE(cancel);
    preview->ppViewer1->setDocumentName("Expedicao-Analitico-Emp1-2026-11");
    bool buttonEnabled = true;
    bool actionEnabled = true;
    QString status;
    int rows = 0;
    report.detail()->setBeforePrint([&] {
        // Acts on the 20th row alone; the values are stored here and checked after open(), when
        // the generation has stopped.
        if (++rows != 20)
            return;
        buttonEnabled = preview->B_Imprime->isEnabled();
        actionEnabled = preview->Imprime1->isEnabled();
        status = preview->L_Status->text();
        // Both ways to print are tried while they are disabled. The empty list checked after
        // open() shows that neither got through to the dialog.
        QTest::keyClick(preview->NumEdit1, Qt::Key_P, Qt::ControlModifier);
        preview->B_Imprime->click();
        cancel->click();
    });
    open();
    EXPECT_FALSE(buttonEnabled);
    EXPECT_FALSE(actionEnabled);
    EXPECT_TRUE(status.endsWith("Aguardando as últimas páginas para imprimir…")) << status.toStdString();
    EXPECT_TRUE(dialog.pages.isEmpty());

    // The pages laid out when it stopped are the report.
    EXPECT_TRUE(preview->B_Imprime->isEnabled());
    EXPECT_TRUE(preview->Imprime1->isEnabled());
    EXPECT_FALSE(preview->L_Status->text().contains("Aguardando")) << preview->L_Status->text().toStdString();
    QTest::keyClick(preview->NumEdit1, Qt::Key_P, Qt::ControlModifier);
    // Exactly one entry: the attempts made during generation were dropped, not saved up and
    // carried out later.
    EXPECT_EQ(dialog.pages, QList<int>{preview->ppViewer1->pageCount()});
    EXPECT_EQ(dialog.names, QStringList{"Expedicao-Analitico-Emp1-2026-11"});
    report::setPrintDialogService(previous);
    EXPECT_TRUE(errors.isEmpty());
}

// Ctrl+wheel zooms by a quarter: the zoom box shows the percentage reached,
// in one item of its own that the list's items then replace.
TEST_F(Preview, TheZoomBoxFollowsCtrlWheel)
{
    open();
    QComboBox *zoom = preview->AdrockComboBox1;
    const int items = zoom->count();
    const auto wheel = [this](int delta) {
        // A delta of 120 is one notch of an ordinary wheel. The event goes to the viewport, at the
        // same point in local and global coordinates.
        QWheelEvent event(QPointF(50, 50), preview->ppViewer1->viewport()->mapToGlobal(QPointF(50, 50)), {},
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview->ppViewer1->viewport(), &event);
    };
    // Two notches in and one out; each has to change the percentage and the text of the box.
    for (int delta : {120, 120, -120}) {
        SCOPED_TRACE(delta);
        const int before = preview->ppViewer1->zoomPercentage();
        wheel(delta);
        ASSERT_EQ(preview->ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::Percentage);
        EXPECT_NE(preview->ppViewer1->zoomPercentage(), before);
        EXPECT_EQ(zoom->currentText(), QString("%1%").arg(preview->ppViewer1->zoomPercentage()));
        // However many percentages are passed through, they share one extra item, so the list
        // grows by one at most.
        EXPECT_LE(zoom->count(), items + 1);
    }
    const int index = zoom->findText("Página Inteira");
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
    EXPECT_EQ(preview->ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::WholePage);
    EXPECT_EQ(zoom->currentText(), "Página Inteira");
    // A percentage the list holds is shown by its item.
    preview->ppViewer1->setZoomPercentage(50);
    EXPECT_EQ(zoom->currentText(), "50%");
    EXPECT_TRUE(errors.isEmpty());
}

// A five-digit page with its separator shows in the field's own font, and the
// group's buttons and the zoom group make room for it.
TEST_F(Preview, AFiveDigitPageShowsWholeInTheFieldsFont)
{
    open();
    TNumEdit *field = preview->NumEdit1;
    // Set directly, since the report has three pages and the viewer would not go this far.
    field->SetValue(10849);
    const TNumEdit::ShownNumber shown = field->shownNumber();
    EXPECT_TRUE(shown.complete);
    EXPECT_EQ(shown.text, "10.849");
    // The number must fit without being shown in a smaller font than the field's own.
    EXPECT_EQ(shown.font, field->font());
    const QRect group = preview->Panel2->geometry();
    // From left to right: button, field, buttons, end of the group, zoom group, end of the bar.
    // Positions count from the parent's edge, so SpeedButton6 is compared with the width of the
    // group, not with its place in the window.
    EXPECT_LT(preview->SpeedButton4->geometry().right(), field->x());
    EXPECT_LT(field->geometry().right(), preview->SpeedButton5->x());
    EXPECT_LT(preview->SpeedButton6->geometry().right(), group.width());
    EXPECT_LT(group.right(), preview->Panel3->x());
    EXPECT_LE(preview->Panel3->geometry().right(), preview->Panel4->width());
}

// While the pages come the bar says how many are out.
TEST_F(LongPreview, TheGenerationBarCountsThePages)
{
    auto *pages = preview->findChild<QLabel *>("generationPages");
    auto *cancel = preview->findChild<QPushButton *>("cancelGeneration");
    ASSERT_TRUE(pages && cancel);
    QStringList seen;
    QStringList expected;
    int rows = 0;
    report.detail()->setBeforePrint([&] {
        ++rows;
        // Row 20 checks a small count and row 2500 one of about 1,250 pages, where the Brazilian
        // thousands point appears in the text.
        if (rows == 20 || rows == 2500) {
            seen << pages->text();
            // Built from the viewer's own count at the same moment, so the label has to be up to
            // date and not merely close.
            expected << QString("%1 páginas").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(preview->ppViewer1->pageCount()));
        }
        // Stops here, as the remaining pages would add time and no further check.
        if (rows == 2500)
            cancel->click();
    });
    open();
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
