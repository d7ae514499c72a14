// Lays a report out into pages: walks the pipeline's rows, prints group
// footers and headers at breaks, the detail for each row, the summary at the
// end, and the page header and footer around every page. Bands are measured
// whole before they are placed, so none is split; one that does not fit
// starts a new page. A detail does not leave its group headers behind at the
// foot of a page, nor a group footer its last detail. Pages are opened only
// for a band that prints, so the report ends without a blank page.
//
// Pages stream: the engine holds only the page it is filling and hands each
// one to a PageSink as it closes; the main pipeline lets go of the rows
// behind it. A long report therefore costs the memory of one page and a few
// blocks of rows, whatever its length. Closed pages are not laid out again:
// the viewer and the printer spool them to a temporary file (PageSpool) and
// read back the page they need, so band handlers run once per band, in
// order, seeing the row, group values and running sums of that band, and no
// restart state is needed. Page numbers with the page count ("Página X de
// Y") are slots in their page, filled by the sink once the count is known:
// the in-memory Document at the end, the spool when a page is read ("?"
// until then), the PDF writer by spooling first when the report shows the
// count and painting each page as it closes when it does not.
#pragma once

#include "platform/report/laidoutpage.h"
#include "platform/report/pageresources.h"
#include "platform/report/report.h"
#include "platform/report/textmetrics.h"

#include <QDateTime>
#include <QHash>
#include <QPointF>

#include <memory>
#include <vector>

namespace korva::report {

class Band;
class Component;
class PageSink;
class Sum;
class SubReport;
class SystemVariable;

class LayoutEngine
{
public:
    LayoutEngine(Report &report, PageSink &sink);
    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

    // Lays every page out into the sink. Throws ReportError, and whatever a band handler throws.
    void run();
    bool isCancelled() const { return m_cancelled; }
    int pageCount() const { return m_pageCount; }
    int rowCount() const { return m_rows; } // of the main pipeline

private:
    struct PendingText
    {
        QRectF rect;
        QString text;
        quint32 style;
        const SystemVariable *variable; // page numbers, filled in by the sink
    };
    struct PendingLine
    {
        QPointF from, to;
        float weight;
        quint32 style;
    };
    struct PendingImage
    {
        QRectF rect;
        quint32 image;
        quint32 style;
    };
    struct PendingSubReport
    {
        SubReport *subReport;
        double top;
    };
    struct BandInstance
    {
        std::vector<PendingText> texts;
        std::vector<PendingLine> lines;
        std::vector<PendingImage> images;
        std::vector<PendingSubReport> subReports;
        double height = 0;
        bool empty() const { return texts.empty() && lines.empty() && images.empty() && subReports.empty(); }
    };
    struct ContainerExtent
    {
        double actualBottom = 0; // of the visible components, after stretching and shifting
        double designBottom = 0; // of all components as designed
        bool hasComponents = false;
    };
    struct KeepMark
    {
        bool valid = false;
        size_t texts = 0, lines = 0, images = 0, pageSlots = 0, strings = 0;
        double y = 0;
    };

    void runBody(Report &report);
    void placeBand(Band *band);
    void emitBand(const BandInstance &instance, double top);
    void buildBand(Band *band, BandInstance &instance);
    ContainerExtent layoutContainer(const QObject *container, QPointF origin, double clipBottom, BandInstance &instance);
    // The container's components top down, as a stable sort of the designed order.
    const QList<Component *> &componentsOf(const QObject *container);
    quint32 styleOf(const Component *component, bool wordWrap);
    quint32 pageNumberFormatOf(const SystemVariable *variable);

    void ensurePage();
    void openPage();
    void closePage();
    void moveChainToNewPage();
    KeepMark markHere() const;
    bool reportProgress();

    Report &m_report;
    PageSink &m_sink;
    ProgressCallback m_progress;
    std::shared_ptr<PageResources> m_resources;
    TextMetrics m_metrics;
    QDateTime m_printTime;
    std::unique_ptr<LaidOutPage> m_page;
    int m_pageCount = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    KeepMark m_mark;
    int m_lastKind = -1;
    int m_rows = 0;
    bool m_cancelled = false;
    struct CachedStyle
    {
        quint32 version;
        bool wordWrap;
        quint32 id;
    };
    QHash<const Component *, CachedStyle> m_styles;
    QHash<const SystemVariable *, quint32> m_pageNumberFormats;
    struct OrderedComponents
    {
        QList<Component *> designed; // in the order they were created
        QList<Component *> topDown;
        std::vector<double> tops;    // of topDown when it was sorted
    };
    QHash<const QObject *, OrderedComponents> m_components;
};

} // namespace korva::report
