// The page spool: writes closed pages to a temporary file and reads them
// back one at a time, with a small cache of the last ones read.
#include "platform/report/pagespool.h"

#include "platform/report/laidoutpage.h"
#include "platform/report/pageresources.h"
#include "platform/report/reporterror.h"

#include <QDir>

namespace korva::report {

namespace {

// Appends each page to one temporary file, noting where it starts, and later seeks there to
// rebuild it with the shared resources. begin must come first, since it opens the file and
// attaches the stream that both writing and reading use. Pages can be read while others are still
// being added.
constexpr size_t recentPages = 8;

} // namespace

PageSpool::PageSpool() : m_file(QDir::tempPath() + QStringLiteral("/korva-pages-XXXXXX"))
{
}

PageSpool::~PageSpool() = default;

void PageSpool::begin(std::shared_ptr<const PageResources> resources)
{
    m_resources = std::move(resources);
    m_offsets.clear();
    m_recent.clear();
    m_finalCount = -1;
    if (!m_file.isOpen() && !m_file.open())
        throw ReportError(QStringLiteral("Não foi possível criar o arquivo temporário das páginas."));
    m_file.resize(0);
    m_file.seek(0);
    m_stream.setDevice(&m_file);
}

void PageSpool::addPage(std::unique_ptr<LaidOutPage> page)
{
    // Reading a page moves the shared file position, so it is put back at the end before
    // appending.
    const qint64 end = m_file.size();
    if (m_file.pos() != end)
        m_file.seek(end);
    m_offsets.push_back(end);
    page->write(m_stream);
    if (m_stream.status() != QDataStream::Ok)
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo temporário das páginas."));
    if (m_pageAdded)
        m_pageAdded(pageCount());
}

void PageSpool::finish(int pageCount)
{
    m_finalCount = pageCount;
    // Pages cached before the end were filled with -1; those read later take the count from
    // m_finalCount.
    for (auto &page : m_recent)
        page->fillPageNumbers(pageCount);
}

QSizeF PageSpool::pageSize() const
{
    return m_resources ? m_resources->pageSize() : QSizeF();
}

std::shared_ptr<const LaidOutPage> PageSpool::page(int number)
{
    if (number < 1 || number > pageCount())
        return nullptr;
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
        if ((*it)->number() == number) {
            // splice moves the list node without copying, keeping the list in order of last use.
            m_recent.splice(m_recent.begin(), m_recent, it);
            return m_recent.front();
        }
    }
    m_file.seek(m_offsets[size_t(number - 1)]);
    std::shared_ptr<LaidOutPage> page = LaidOutPage::read(m_stream, m_resources);
    if (m_stream.status() != QDataStream::Ok)
        throw ReportError(QStringLiteral("Não foi possível ler o arquivo temporário das páginas."));
    page->fillPageNumbers(m_finalCount);
    m_recent.push_front(page);
    // The page dropped is the one unused longest; a caller still holding it keeps it alive.
    if (m_recent.size() > recentPages)
        m_recent.pop_back();
    return page;
}

} // namespace korva::report
