// The in-memory document: collects the pages the layout closes and fills
// in the page count when the last one is known.
#include "platform/report/document.h"

namespace korva::report {

Document::Document(const QSizeF &pageSize) : m_resources(std::make_shared<PageResources>(pageSize, QDateTime()))
{
}

void Document::begin(std::shared_ptr<const PageResources> resources)
{
    m_resources = std::move(resources);
    m_pages.clear();
}

void Document::addPage(std::unique_ptr<LaidOutPage> page)
{
    m_pages.push_back(std::move(page));
}

void Document::finish(int pageCount)
{
    for (auto &page : m_pages)
        page->fillPageNumbers(pageCount);
}

qint64 Document::approximateBytes() const
{
    qint64 bytes = m_resources->approximateBytes();
    for (const auto &page : m_pages)
        bytes += page->approximateBytes();
    return bytes;
}

} // namespace korva::report
