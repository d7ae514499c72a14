// The PDF device: lays the report out page by page into a temporary file
// next to the target and renames it once complete.
#include "platform/report/pdfdevice.h"

#include "platform/report/laidoutpage.h"
#include "platform/report/layoutengine.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pageresources.h"
#include "platform/report/pagespool.h"
#include "platform/report/reporterror.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace korva::report {

namespace {

// Paints pages on the writer, one after the other.
class PdfPages : public PageSink
{
public:
    PdfPages(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter) {}

    void begin(std::shared_ptr<const PageResources>) override {}
    void addPage(std::unique_ptr<LaidOutPage> page) override
    {
        page->fillPageNumbers(-1);
        paint(*page);
    }
    void finish(int) override {}

    void paint(const LaidOutPage &page)
    {
        if (m_pages++ > 0)
            m_writer.newPage();
        const double dotsPerMm = m_writer.resolution() / 25.4;
        m_painter.setTransform(QTransform::fromScale(dotsPerMm, dotsPerMm));
        m_pagePainter.paint(m_painter, page);
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PagePainter m_pagePainter;
    int m_pages = 0;
};

} // namespace

bool PdfDevice::write(Report &report, const ProgressCallback &progress)
{
    if (m_fileName.isEmpty())
        throw ReportError(QStringLiteral("O nome do arquivo PDF não foi informado."));
    const QFileInfo target(m_fileName);
    if (!target.absoluteDir().exists())
        throw ReportError(QStringLiteral("A pasta \"%1\" não existe; o arquivo \"%2\" não foi gravado.")
                              .arg(QDir::toNativeSeparators(target.absolutePath()), target.fileName()));
    if (target.isDir())
        throw ReportError(QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(QDir::toNativeSeparators(m_fileName)));
    // Written beside the target and renamed at the end: a failure or a cancel
    // leaves no half-written file under its name.
    QSaveFile file(m_fileName);
    const auto failed = [&] {
        return ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Korva"));
    writer.setTitle(target.completeBaseName());
    const QSizeF size = report.pageSize();
    const bool portrait = size.width() <= size.height();
    writer.setPageLayout(QPageLayout(QPageSize(portrait ? size : size.transposed(), QPageSize::Millimeter),
                                     portrait ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        throw failed();
    PdfPages pages(writer, painter);
    if (report.printsPageCount()) {
        PageSpool spool;
        LayoutEngine engine(report, spool);
        engine.setProgressCallback(progress);
        engine.run();
        if (engine.isCancelled())
            return false;
        GenerationProgress painted{engine.rowCount(), engine.rowCount(), 0};
        for (int n = 1; n <= spool.pageCount(); ++n) {
            pages.paint(*spool.page(n));
            painted.pages = n;
            if (progress && n % 16 == 0 && !progress(painted))
                return false;
        }
    } else {
        LayoutEngine engine(report, pages);
        engine.setProgressCallback(progress);
        engine.run();
        if (engine.isCancelled())
            return false;
    }
    if (!painter.end() || !file.commit())
        throw failed();
    return true;
}

} // namespace korva::report
