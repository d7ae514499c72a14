// A banded report: paper, margins, the bands, the groups (outermost first)
// over the data pipeline and the before-print handler.
//
// generate() lays the whole report out into a Document of positioned texts,
// lines and images, kept in memory, or streams the pages to a sink as they
// close; the outputs (PdfDevice here, the viewer and the printer in
// platform/reportview) take the report and their own options. Everything runs on
// the caller's thread; the progress callback may process events and returns
// false to cancel.
#pragma once

#include "platform/report/pipeline.h"
#include "platform/report/units.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>

namespace korva::report {

class Band;
class Component;
class Document;
class Group;
class PageSink;


struct GenerationProgress
{
    int rows = 0;       // rows of the main pipeline laid out
    int totalRows = -1; // -1 while the query still has rows to fetch
    int pages = 0;      // pages begun
};

// Return false to cancel the generation.
using ProgressCallback = std::function<bool(const GenerationProgress &)>;

class Report : public QObject
{
    Q_OBJECT
public:
    enum class Orientation { Portrait, Landscape };

    explicit Report(QObject *parent = nullptr, const QString &name = {});
    ~Report() override;

    // The paper as designed in portrait; landscape turns it.
    void setPaperSize(const QSizeF &mm) { m_paperSize = mm; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    // The page as it prints, in millimetres.
    QSizeF pageSize() const;
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &mm) { m_margins = mm; }
    // Lengths code passes through toMillimetres are in this unit.
    Unit unit() const { return m_unit; }
    void setUnit(Unit unit) { m_unit = unit; }
    double toMillimetres(double value) const { return toMm(value, m_unit); }

    Band *title() const { return m_title; }
    Band *pageHeader() const { return m_pageHeader; }
    Band *detail() const { return m_detail; }
    Band *pageFooter() const { return m_pageFooter; }
    Band *summary() const { return m_summary; }

    // Appends a group inside the ones already there.
    Group *addGroup(const QString &name, const QString &breakField);
    QList<Group *> groups() const { return m_groups; }

    Pipeline *pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline *pipeline) { m_pipeline = pipeline; }

    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void runBeforePrint() const
    {
        if (m_beforePrint)
            m_beforePrint();
    }

    // Whether some page shows the page count ("Página X de Y").
    bool printsPageCount() const;

    template <typename T = Component>
    T *component(const QString &name) const
    {
        return findChild<T *>(name);
    }

    // Lays out every page into memory. Throws ReportError, and whatever a handler throws.
    std::shared_ptr<Document> generate(const ProgressCallback &progress = {});
    // Lays the pages out into sink, each as it closes; false when cancelled.
    bool generate(PageSink &sink, const ProgressCallback &progress = {});

private:
    QSizeF m_paperSize{210.0, 297.0};
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{6.35, 6.35, 6.35, 6.35};
    Unit m_unit = Unit::Millimetres;
    Band *m_title;
    Band *m_pageHeader;
    Band *m_detail;
    Band *m_pageFooter;
    Band *m_summary;
    QList<Group *> m_groups;
    QPointer<Pipeline> m_pipeline;
    std::function<void()> m_beforePrint;
};

} // namespace korva::report
