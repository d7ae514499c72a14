// The PDF device: lays the report out page by page into a temporary file
// next to the target and renames it once complete. The file is written by
// our own writer: Qt's PDF engine places every glyph with an operator of its
// own and spends most of a long report deflating them.
#include "platform/report/pdfdevice.h"

#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"
#include "platform/report/laidoutpage.h"
#include "platform/report/layoutengine.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pageresources.h"
#include "platform/report/pagespool.h"
#include "platform/report/pdfcanvas.h"
#include "platform/report/pdfwriter.h"
#include "platform/report/reporterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace korva::report {

namespace {

// Paints pages on the writer, one after the other.
class PdfPages : public PageSink
{
public:
    explicit PdfPages(PdfWriter &writer) : m_canvas(writer) {}

    void begin(std::shared_ptr<const PageResources>) override {}
    void addPage(std::unique_ptr<LaidOutPage> page) override
    {
        page->fillPageNumbers(-1);
        paint(*page);
    }
    void finish(int) override {}

    void paint(const LaidOutPage &page)
    {
        m_canvas.beginPage(page.size());
        m_pagePainter.paint(m_canvas, page);
        m_canvas.endPage();
    }

private:
    PdfCanvas m_canvas;
    PagePainter m_pagePainter;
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
    std::unique_ptr<files::StagedFile> staged;
    try {
        staged = std::make_unique<files::StagedFile>(m_fileName);
    } catch (const files::FileError &error) {
        throw ReportError(error.message());
    }
    QFile file(staged->path());
    const auto failed = [&] { return ReportError(files::writeFailure(m_fileName, file.errorString()).message()); };
    // Unbuffered: the writer hands over whole objects, and a failing write keeps
    // the system's reason, which a failing flush of Qt's buffer loses.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw failed();
    PdfWriter writer(file);
    writer.setCreator(QStringLiteral("Korva"));
    writer.setTitle(target.completeBaseName());
    PdfPages pages(writer);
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
    if (!writer.finish())
        throw failed();
    file.close();
    try {
        staged->commit();
    } catch (const files::FileError &error) {
        throw ReportError(error.message());
    }
    return true;
}

} // namespace korva::report
