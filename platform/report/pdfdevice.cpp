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
#include "platform/report/pagesink.h"
#include "platform/report/pdfcanvas.h"
#include "platform/report/pdfwriter.h"
#include "platform/report/reporterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace korva::report {

namespace {

// Paints pages on the writer as they close. A text that holds the page
// count is a form of its own, drawn by its page and written once the count
// is known, so no page waits for the last one.
class PdfPages : public PageSink
{
public:
    explicit PdfPages(PdfWriter &writer) : m_writer(writer), m_canvas(writer) {}

    void begin(std::shared_ptr<const PageResources> resources) override { m_resources = std::move(resources); }
    void addPage(std::unique_ptr<LaidOutPage> page) override
    {
        page->fillPageNumbers(-1);
        const size_t first = m_counted.size();
        for (const LaidOutPage::PageNumberSlot &slot : page->pageNumberSlots()) {
            if (!m_resources->countsPages(slot.format))
                continue;
            LaidOutPage::StoredText &text = page->storedTexts()[slot.text];
            m_counted.push_back({m_writer.reserveForm(), page->number(), page->size(), text, slot.format});
            page->storedStrings()[text.text].clear(); // an empty text is not painted
        }
        m_canvas.beginPage(page->size());
        m_pagePainter.paint(m_canvas, *page);
        for (size_t i = first; i < m_counted.size(); ++i)
            m_canvas.drawForm(m_counted[i].form);
        m_canvas.endPage();
    }
    void finish(int pageCount) override
    {
        for (const Counted &counted : m_counted) {
            LaidOutPage page(m_resources, counted.page);
            LaidOutPage::StoredText text = counted.text;
            text.text = page.addString(m_resources->pageNumberText(counted.format, counted.page, pageCount));
            page.storedTexts().push_back(text);
            m_canvas.beginForm();
            m_pagePainter.paint(m_canvas, page);
            m_canvas.endForm(counted.form, counted.pageSize);
        }
        m_counted.clear();
    }

private:
    struct Counted
    {
        int form;
        int page;
        QSizeF pageSize;
        LaidOutPage::StoredText text;
        quint32 format;
    };

    PdfWriter &m_writer;
    PdfCanvas m_canvas;
    PagePainter m_pagePainter;
    std::shared_ptr<const PageResources> m_resources;
    std::vector<Counted> m_counted;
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
    writer.setTitle(m_title);
    PdfPages pages(writer);
    LayoutEngine engine(report, pages);
    engine.setProgressCallback(progress);
    engine.run();
    if (engine.isCancelled())
        return false;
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
