// Where the layout sends each page as it closes: kept in memory (Document),
// spooled to a file (PageSpool), or painted at once (the PDF device).
#pragma once

#include <memory>

namespace korva::report {

class LaidOutPage;
class PageResources;

class PageSink
{
public:
    virtual ~PageSink() = default;
    // Before the first page: what the pages will refer to.
    virtual void begin(std::shared_ptr<const PageResources> resources) = 0;
    // Each closed page, numbered from 1; its page-number texts wait for the count.
    virtual void addPage(std::unique_ptr<LaidOutPage> page) = 0;
    // After the last page; not called when the layout was cancelled or failed.
    virtual void finish(int pageCount) = 0;
};

} // namespace korva::report
