// Closed pages kept in a temporary file instead of memory: a long report
// costs disk, not memory. Pages are read back one at a time, with the page
// count in their page numbers once it is known. The last pages read are kept
// so turning back and forth does not read them again.
#pragma once

#include "platform/report/pagesink.h"

#include <QDataStream>
#include <QSizeF>
#include <QTemporaryFile>

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace korva::report {

class PageSpool : public PageSink
{
public:
    PageSpool();
    ~PageSpool() override;

    void begin(std::shared_ptr<const PageResources> resources) override;
    void addPage(std::unique_ptr<LaidOutPage> page) override;
    void finish(int pageCount) override;

    // Called after each page is added, with the pages so far.
    void setPageAdded(std::function<void(int pages)> callback) { m_pageAdded = std::move(callback); }

    int pageCount() const { return int(m_offsets.size()); }
    // -1 until the last page closed.
    int finalPageCount() const { return m_finalCount; }
    bool isFinished() const { return m_finalCount >= 0; }
    QSizeF pageSize() const;
    const std::shared_ptr<const PageResources> &resources() const { return m_resources; }

    // 1-based; nullptr outside the pages. Throws ReportError when the file cannot be read.
    std::shared_ptr<const LaidOutPage> page(int number);

private:
    std::shared_ptr<const PageResources> m_resources;
    QTemporaryFile m_file;
    QDataStream m_stream;
    std::vector<qint64> m_offsets;
    int m_finalCount = -1;
    std::function<void(int)> m_pageAdded;
    std::list<std::shared_ptr<LaidOutPage>> m_recent; // most recently read first
};

} // namespace korva::report
