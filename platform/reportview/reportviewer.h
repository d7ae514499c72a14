// The screen viewer: generates a report into a page spool, shows the first
// page as soon as it closes and lets the user turn the pages laid out so far
// while the rest follows; paints the page on show, zooms to the page width,
// the whole page or a percentage, and scrolls. The page count is unknown
// ("Página 1 de ?") until the last page closes. Generation reports its
// progress in the status text and keeps the window responsive; Esc or
// cancelGeneration() stops it, keeping the pages laid out so far, and so
// does hiding the viewer. The wheel scrolls on into the next or previous
// page at a page's edge and zooms with Ctrl. A search highlights every text
// that contains the searched one, on all pages so far and those to come.
// Dragging the mouse over the page selects the texts it touches.
#pragma once

#include "platform/report/pagepainter.h"
#include "platform/report/pagespool.h"
#include "platform/report/report.h"
#include "platform/reportview/pagetextsearch.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>

#include <memory>

namespace korva::report {

class LaidOutPage;

class ReportViewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    Report *report() const { return m_report; }
    // Forgets the pages of an earlier report.
    void setReport(Report *report);

    // Generates the report's pages, showing the first as soon as it is laid
    // out; returns when the last is, or when cancelled. Throws what the
    // generation throws.
    void printToDevices();
    bool isGenerating() const { return m_generating; }
    void cancelGeneration() { m_cancelRequested = true; }

    // The pages laid out so far.
    int pageCount() const { return m_pages ? m_pages->pageCount() : 0; }
    bool isPageCountKnown() const { return m_pages && m_pages->isFinished(); }
    int absolutePageNo() const { return m_page; } // 0 without pages
    std::shared_ptr<const LaidOutPage> currentPage() const { return m_shown; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Pages outside the report go to the first or the last.
    void gotoPage(int page);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    // Also switches the zoom setting to the percentage.
    void setZoomPercentage(int percent);
    // Screen pixels per millimetre of paper at the current zoom.
    double pixelsPerMm() const;
    // Where the current page lies in the viewport.
    QRectF pageRect() const;

    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor &color);

    QString status() const { return m_status; }

    // Starts a search over every page, showing the first hit from the
    // current page on; an empty text ends the search.
    void find(const QString &text);
    QString searchText() const { return m_search.text(); }
    // Both wrap around.
    void findNext();
    void findPrevious();
    int searchHitCount() const { return int(m_search.hits().size()); }
    int currentSearchHit() const { return m_hit + 1; } // 0 without one

    // The texts the mouse selected on the current page, in reading order.
    bool hasSelection() const { return !m_selection.isEmpty(); }
    QString selectedText() const;
    void setSelection(const QRectF &pageMm);
    void copySelection() const;

    // What the print job and a file printed to are named after; empty gives
    // the printer's default.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const { return m_documentName; }

    // Sends the generated pages to the printer (generating them first when
    // needed), through the print dialog unless the report switched it off.
    // False when the user cancelled the dialog.
    bool print();

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);
    void generatingChanged(bool generating);
    // totalRows is -1 while not known.
    void generationProgress(int rows, int totalRows);
    // A page of the generation closed.
    void pageAdded(int pageCount);
    // The zoom setting or percentage changed, by a call or by Ctrl+wheel.
    void zoomChanged();
    void searchChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setStatus(const QString &status);
    void showPage(int page);
    void updateScrollBars();
    QSizeF pageSizeMm() const;
    QPointF toPageMm(const QPointF &viewportPoint) const;
    void setGenerating(bool generating);
    // Hits and selection belong to the pages they were made on.
    void forgetMarks();
    void scanForSearch();
    void showHit(int hit);
    void paintMarks(QPainter &painter) const;

    QPointer<Report> m_report;
    std::unique_ptr<PageSpool> m_pages;
    std::shared_ptr<const LaidOutPage> m_shown;
    PagePainter m_painter;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    int m_deadSpace = 30;
    QColor m_backgroundColor;
    QColor m_pageColor;
    QString m_status;
    bool m_generating = false;
    bool m_cancelRequested = false;
    PageTextSearch m_search;
    int m_hit = -1;
    QPointF m_selectionStart; // millimetres on the page
    QRectF m_selection;
    QString m_documentName;
};

} // namespace korva::report
