// The generated report kept whole in memory: every page, readable by tests
// and by code that wants the laid-out items. Fit for reports of a few
// hundred pages; long reports stream through a PageSpool or a device.
#pragma once

#include "platform/report/laidoutpage.h"
#include "platform/report/pageresources.h"
#include "platform/report/pagesink.h"

#include <memory>
#include <vector>

namespace korva::report {

class Document : public PageSink
{
public:
    explicit Document(const QSizeF &pageSize);
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    QSizeF pageSize() const { return m_resources->pageSize(); }
    int pageCount() const { return int(m_pages.size()); }
    const LaidOutPage &page(int index) const { return *m_pages[size_t(index)]; }
    LaidOutPage &page(int index) { return *m_pages[size_t(index)]; }

    // Generation stopped by the user: the pages laid out so far.
    bool isCancelled() const { return m_cancelled; }
    void setCancelled(bool on) { m_cancelled = on; }

    const PageResources &resources() const { return *m_resources; }
    const TextStyle &style(quint32 id) const { return m_resources->style(id); }
    const QImage &image(quint32 id) const { return m_resources->image(id); }

    // A rough count of the bytes the pages and resources hold.
    qint64 approximateBytes() const;

    void begin(std::shared_ptr<const PageResources> resources) override;
    void addPage(std::unique_ptr<LaidOutPage> page) override;
    void finish(int pageCount) override;

private:
    std::shared_ptr<const PageResources> m_resources;
    std::vector<std::unique_ptr<LaidOutPage>> m_pages;
    bool m_cancelled = false;
};

} // namespace korva::report
