// The report viewer: generates into a page spool while the first pages are
// shown, then paints, zooms and turns pages from the spool.
#include "platform/reportview/reportviewer.h"

#include "platform/report/laidoutpage.h"
#include "platform/report/pagepainter.h"
#include "platform/report/report.h"
#include "platform/reportview/printerdevice.h"
#include "platform/reportview/readingorder.h"

#include "platform/data/numberlocale.h"
#include "platform/ui/waitcursor.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace korva::report {

ReportViewer::ReportViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // A vertical bar that came and went would change the viewport's width, and with it the
    // page-width scale that decides the page's height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_backgroundColor = palette().color(QPalette::Dark);
    m_pageColor = palette().color(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report *report)
{
    m_report = report;
    m_pages.reset();
    m_shown.reset();
    m_page = 0;
    forgetMarks();
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::printToDevices()
{
    // The progress callback below runs the event loop, so a second call can arrive while the first
    // is still on the stack; the flag turns it away.
    if (!m_report || m_generating)
        return;
    ui::WaitCursor wait;
    setGenerating(true);
    m_cancelRequested = false;
    m_pages = std::make_unique<PageSpool>();
    m_shown.reset();
    m_page = 0;
    forgetMarks();
    m_pages->setPageAdded([this](int pages) {
        // The new page is scanned before anything is shown, so its hits are known by the first
        // paint.
        scanForSearch();
        if (m_hit < 0 && searchHitCount() > 0)
            showHit(0); // the first hit of a search begun before any
        if (pages == 1) {
            // The first page goes on screen at once, before the rest is laid out.
            showPage(1);
            // repaint() draws at once. An update() would wait for the event loop, which runs here
            // only when the progress callback lets it.
            viewport()->repaint();
        }
        emit pageAdded(pages);
    });
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const QLocale &locale = data::numberLocale();
    setStatus(QStringLiteral("Gerando o relatório..."));
    bool completed = false;
    try {
        completed = m_report->generate(*m_pages, [&](const GenerationProgress &progress) {
            // Events are handled at most once per 100 ms, so the signals and repaints do not slow
            // the layout. Esc or a hidden window sets the cancel flag during processEvents(), and
            // the return value below passes it on.
            if (sinceEvents.elapsed() >= 100) {
                emit generationProgress(progress.rows, progress.totalRows);
                setStatus(progress.totalRows > 0
                              ? QStringLiteral("Gerando página %1 (%2 de %3 linhas)... Esc cancela")
                                    .arg(locale.toString(progress.pages), locale.toString(progress.rows),
                                         locale.toString(progress.totalRows))
                              : QStringLiteral("Gerando página %1 (%2 linhas)... Esc cancela")
                                    .arg(locale.toString(progress.pages), locale.toString(progress.rows)));
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            return !m_cancelRequested;
        });
    } catch (...) {
        // Without this reset an exception would leave the viewer marked as generating, and print()
        // and later generations would refuse to start.
        setGenerating(false);
        setStatus(QStringLiteral("Erro ao gerar o relatório."));
        throw;
    }
    // Cleared before showPage(), which leaves the status text alone while generating.
    setGenerating(false);
    if (!completed)
        m_pages->finish(m_pages->pageCount()); // the pages laid out count as the whole
    // Keeps the page the user turned to meanwhile; 0 becomes 1, which showPage() turns back into 0
    // when there are no pages.
    showPage(std::max(1, m_page));
    viewport()->update();
    // Set after showPage(), whose page status would otherwise replace this message.
    if (!completed)
        setStatus(QStringLiteral("Geração cancelada: %1 página(s) geradas.").arg(pageCount()));
}

// Every page turn ends here, so callers may pass numbers out of range: of 10 pages, 12 gives 10
// and 0 gives 1, while an empty spool gives 0. The selection is dropped only when the number
// changes, since showing the same page again leaves its millimetres valid.
void ReportViewer::showPage(int page)
{
    const int count = pageCount();
    const int target = count == 0 ? 0 : std::clamp(page, 1, count);
    const bool changed = target != m_page;
    if (changed)
        m_selection = {};
    m_page = target;
    // Must precede updateScrollBars(), which takes the paper size from the page on show.
    m_shown = m_pages && m_page > 0 ? m_pages->page(m_page) : nullptr;
    updateScrollBars();
    viewport()->update();
    if (count > 0 && !m_generating)
        setStatus(QStringLiteral("Página %1 de %2").arg(m_page).arg(count));
    if (changed)
        emit pageChanged(m_page);
}

void ReportViewer::firstPage()
{
    showPage(1);
}

void ReportViewer::priorPage()
{
    showPage(m_page - 1);
}

void ReportViewer::nextPage()
{
    showPage(m_page + 1);
}

void ReportViewer::lastPage()
{
    showPage(pageCount());
}

void ReportViewer::gotoPage(int page)
{
    showPage(page);
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void ReportViewer::setZoomPercentage(int percent)
{
    m_zoomPercentage = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

// The page on show decides; before there is one the report's paper stands in, and A4 without a
// report, so the zoom can be computed at any time.
QSizeF ReportViewer::pageSizeMm() const
{
    if (m_shown)
        return m_shown->size();
    return m_report ? m_report->pageSize() : QSizeF(210, 297);
}

// The fitted zooms divide the viewport, less the margin on both sides, by the paper: 860 pixels
// with a margin of 30 leave 800 for 210 mm, about 3.81 pixels per mm. The lower bound of 1 keeps
// the scale positive in a window smaller than its margins. A percentage refers to the screen's
// logical resolution: 100% at 96 dpi is 96 / 25.4, about 3.78.
double ReportViewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    const double byWidth = std::max(1.0, viewport()->width() - 2.0 * m_deadSpace) / page.width();
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return byWidth;
    case ZoomSetting::WholePage:
        return std::min(byWidth, std::max(1.0, viewport()->height() - 2.0 * m_deadSpace) / page.height());
    case ZoomSetting::Percentage:
        break;
    }
    return m_zoomPercentage / 100.0 * logicalDpiX() / 25.4;
}

// A page that fits is centred across the window; a wider one follows the horizontal bar.
// Vertically it starts at the margin, less the scrolled distance. Painting and mouse positions
// both rely on this rectangle.
QRectF ReportViewer::pageRect() const
{
    const double scale = pixelsPerMm();
    const QSizeF size = pageSizeMm() * scale;
    const double contentWidth = size.width() + 2.0 * m_deadSpace;
    const double x = contentWidth <= viewport()->width() ? (viewport()->width() - size.width()) / 2.0
                                                         : m_deadSpace - horizontalScrollBar()->value();
    const double y = m_deadSpace - verticalScrollBar()->value();
    return QRectF(QPointF(x, y), size);
}

// Each range is the part of page and margins that overhangs the viewport: content 1190 high in a
// window of 600 scrolls from 0 to 590. Call it whenever the page, zoom, margin or window size
// changes.
void ReportViewer::updateScrollBars()
{
    const QSizeF size = pageSizeMm() * pixelsPerMm();
    const int contentWidth = int(std::ceil(size.width())) + 2 * m_deadSpace;
    const int contentHeight = int(std::ceil(size.height())) + 2 * m_deadSpace;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void ReportViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor &color)
{
    m_pageColor = color;
    viewport()->update();
}

void ReportViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

bool ReportViewer::print()
{
    if (m_generating)
        return false;
    // printToDevices() only lays out pages in the spool; paper is reached through the
    // PrinterDevice below. If there are still no pages afterwards, nothing is printed.
    if (pageCount() == 0)
        printToDevices();
    if (pageCount() == 0)
        return false;
    PrinterDevice printer;
    printer.setDialogParent(this);
    printer.setDocumentName(m_documentName);
    return printer.print(*m_pages);
}

void ReportViewer::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_backgroundColor);
    // The local reference keeps the page alive until the paint is done.
    const std::shared_ptr<const LaidOutPage> page = m_shown;
    if (!page)
        return;
    const QRectF rect = pageRect();
    painter.fillRect(rect.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(rect, m_pageColor);
    const double scale = pixelsPerMm();
    // From here the painter works in millimetres from the page's top left corner, the units of the
    // text rectangles, the hits and the selection.
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    // The area to redraw, in page millimetres: with the page at x 30 and 4 pixels per mm, pixel
    // 110 becomes 20 mm.
    const QRectF exposed = painter.transform().inverted().mapRect(QRectF(event->rect()));
    m_painter.paint(painter, *page, exposed);
    paintMarks(painter);
}

// Expects the painter already in page millimetres and a page on show, as paintEvent() ensures. The
// colours are translucent and go on after the page, so the texts stay legible beneath.
void ReportViewer::paintMarks(QPainter &painter) const
{
    const QColor hitColor(255, 230, 0, 110);
    const QColor currentHitColor(255, 140, 0, 140);
    const std::vector<PageTextSearch::Hit> &hits = m_search.hits();
    for (size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].page == m_page)
            painter.fillRect(hits[i].rect, int(i) == m_hit ? currentHitColor : hitColor);
    }
    if (hasSelection()) {
        const QColor selectedColor(0, 120, 215, 70);
        for (const TextItem &text : m_shown->texts()) {
            if (text.rect.intersects(m_selection))
                painter.fillRect(text.rect, selectedColor);
        }
    }
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int)
{
    // The page's position is read from the scroll bars at paint time, so scrolling needs only a
    // repaint.
    viewport()->update();
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_generating) {
        cancelGeneration();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ReportViewer::hideEvent(QHideEvent *event)
{
    // A closed window's report is of no use: its generation must not go on
    // unseen. A minimised one still wants its pages.
    if (!event->spontaneous())
        cancelGeneration();
    QAbstractScrollArea::hideEvent(event);
}

void ReportViewer::forgetMarks()
{
    m_search.start(m_search.text()); // the same search, over the new pages
    m_hit = -1;
    m_selection = {};
}

void ReportViewer::setGenerating(bool generating)
{
    m_generating = generating;
    emit generatingChanged(generating);
}

void ReportViewer::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // Starts from the scale in effect, whatever the zoom setting, so leaving a fitted zoom
        // does not jump: 4 pixels per mm at 96 dpi is about 105.8%, and one step up gives 132%.
        const double percent = pixelsPerMm() * 25.4 / logicalDpiX() * 100.0;
        setZoomPercentage(int(std::lround(delta > 0 ? percent * 1.25 : percent / 1.25)));
        return;
    }
    QScrollBar *vertical = verticalScrollBar();
    // A page that fits the window has both ends of its bar at 0, so each wheel step turns the
    // page. The bar is set after the turn because showPage() gives it the new page's range; going
    // back lands at the bottom, to read on upwards.
    if (delta < 0 && vertical->value() == vertical->maximum() && m_page < pageCount()) {
        nextPage();
        vertical->setValue(0);
    } else if (delta > 0 && vertical->value() == 0 && m_page > 1) {
        priorPage();
        vertical->setValue(vertical->maximum());
    } else {
        QAbstractScrollArea::wheelEvent(event);
    }
}

void ReportViewer::find(const QString &text)
{
    m_search.start(text);
    m_hit = -1;
    scanForSearch();
    const std::vector<PageTextSearch::Hit> &hits = m_search.hits();
    // Takes the first listed hit that is not before the current page, else starts over at 0: with
    // hits on pages 1, 4 and 7 and page 3 on show, it picks index 1.
    const auto fromHere = std::find_if(hits.begin(), hits.end(),
                                       [this](const PageTextSearch::Hit &hit) { return hit.page >= m_page; });
    if (!hits.empty())
        showHit(fromHere == hits.end() ? 0 : int(fromHere - hits.begin()));
    viewport()->update();
    emit searchChanged();
}

void ReportViewer::findNext()
{
    if (searchHitCount() > 0)
        showHit((m_hit + 1) % searchHitCount());
}

void ReportViewer::findPrevious()
{
    if (searchHitCount() > 0)
        showHit((std::max(m_hit, 0) + searchHitCount() - 1) % searchHitCount());
}

void ReportViewer::scanForSearch()
{
    if (!m_search.isActive() || !m_pages)
        return;
    const bool hadHits = searchHitCount() > 0;
    // Resumes at the first page not yet scanned, so calling this after each added page does not
    // repeat earlier ones.
    while (m_search.nextPage() <= pageCount())
        m_search.scan(*m_pages->page(m_search.nextPage()));
    if (searchHitCount() > 0 && !hadHits)
        viewport()->update();
    emit searchChanged();
}

void ReportViewer::showHit(int hit)
{
    m_hit = hit;
    const PageTextSearch::Hit &found = m_search.hits()[size_t(hit)];
    // The page comes first, as its size sets the scale and the scroll ranges used below. With a
    // margin of 30, 4 pixels per mm and a window 600 high, a hit at 100 mm scrolls to 30 + 400 -
    // 200 = 230; the bars clamp values beyond their range.
    showPage(found.page);
    // The hit a third down the window, so the lines before it show too.
    const double scale = pixelsPerMm();
    verticalScrollBar()->setValue(int(m_deadSpace + found.rect.top() * scale - viewport()->height() / 3.0));
    horizontalScrollBar()->setValue(int(m_deadSpace + found.rect.left() * scale - viewport()->width() / 3.0));
    viewport()->update();
    emit searchChanged();
}

QPointF ReportViewer::toPageMm(const QPointF &viewportPoint) const
{
    const QRectF rect = pageRect();
    return (viewportPoint - rect.topLeft()) / pixelsPerMm();
}

void ReportViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_shown) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Held in page millimetres, so the anchor stays on the same spot if the view scrolls during
    // the drag. Clearing the selection makes a plain click deselect.
    m_selectionStart = toPageMm(event->position());
    setSelection({});
}

void ReportViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_shown) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Dragging up or left gives a negative width or height, which hasSelection() would take for
    // empty; normalized() swaps the edges.
    setSelection(QRectF(m_selectionStart, toPageMm(event->position())).normalized());
}

void ReportViewer::setSelection(const QRectF &pageMm)
{
    m_selection = pageMm;
    viewport()->update();
}

QString ReportViewer::selectedText() const
{
    if (!hasSelection() || !m_shown)
        return {};
    QList<TextItem> selected;
    for (const TextItem &text : m_shown->texts()) {
        // The same test as in paintMarks(), so what is copied is what is highlighted; change both
        // together.
        if (text.rect.intersects(m_selection))
            selected.append(text);
    }
    return plainText(selected);
}

void ReportViewer::copySelection() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

} // namespace korva::report
