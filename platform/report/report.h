// A banded report: paper, margins, the bands, the groups (outermost first)
// over the data pipeline, the before-print handler, and where it goes when
// printed (printer or PDF file; the screen goes through the viewer).
//
// generate() lays the whole report out into a Document of positioned texts,
// lines and images, kept in memory; print() streams the pages to the printer
// or a PDF file as they close, and the viewer spools them. Everything runs on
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
    enum class DeviceType { Screen, Printer, PdfFile };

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

    DeviceType deviceType() const { return m_deviceType; }
    void setDeviceType(DeviceType type) { m_deviceType = type; }
    // The output file of the PDF device.
    QString textFileName() const { return m_textFileName; }
    void setTextFileName(const QString &path) { m_textFileName = path; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }

    // Generates and sends the pages to the printer (after the print dialog
    // when it is on) or to the PDF file. False when the user cancelled the
    // dialog or the generation; nothing is printed or written then. The
    // screen is the viewer's: printing to it throws.
    bool print(const ProgressCallback &progress = {});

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
    DeviceType m_deviceType = DeviceType::Screen;
    QString m_textFileName;
    bool m_showPrintDialog = true;
};

} // namespace korva::report
