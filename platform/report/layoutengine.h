// Lays a report out into pages: walks the pipeline's rows, prints group
// footers and headers at breaks, the detail for each row, the summary at the
// end, and the page header and footer around every page. Bands are measured
// whole before they are placed, so none is split; one that does not fit
// starts a new page. A detail does not leave its group headers behind at the
// foot of a page, nor a group footer its last detail. Pages are opened only
// for a band that prints, so the report ends without a blank page. Page
// numbers are filled in when the page count is known.
#pragma once

#include "platform/report/document.h"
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
class Sum;
class SubReport;
class SystemVariable;

class LayoutEngine
{
public:
    explicit LayoutEngine(Report &report);
    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

    // Throws ReportError, and whatever a band handler throws.
    std::shared_ptr<Document> run();

private:
    struct PendingText
    {
        QRectF rect;
        quint32 text;
        quint32 style;
        const SystemVariable *variable; // page numbers, filled in at the end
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
    struct PageNumberFixup
    {
        int page;
        int text;
        const SystemVariable *variable;
    };
    struct KeepMark
    {
        bool valid = false;
        size_t texts = 0, lines = 0, images = 0, fixups = 0;
        double y = 0;
    };

    void runBody(Report &report);
    void placeBand(Band *band);
    void emitBand(const BandInstance &instance, double top);
    void buildBand(Band *band, BandInstance &instance);
    ContainerExtent layoutContainer(const QList<Component *> &components, QPointF origin, double clipBottom,
                                    BandInstance &instance);
    quint32 styleOf(const Component *component, bool wordWrap);

    void ensurePage();
    void openPage();
    void closePage();
    void moveChainToNewPage();
    bool reportProgress();

    Report &m_report;
    ProgressCallback m_progress;
    std::shared_ptr<Document> m_document;
    TextMetrics m_metrics;
    QDateTime m_printTime;
    LaidOutPage *m_page = nullptr;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    std::vector<PageNumberFixup> m_fixups;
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
};

} // namespace korva::report
