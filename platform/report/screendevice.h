// The screen's side of a generation: the page list the viewer browses.
#pragma once

#include <memory>

namespace korva::report {

class Document;
class LaidOutPage;

class ScreenDevice
{
public:
    void receive(std::shared_ptr<Document> document) { m_document = std::move(document); }
    void clear() { m_document.reset(); }
    bool hasPages() const;
    int pageCount() const;
    const LaidOutPage *page(int number) const; // 1-based; nullptr outside the pages
    const std::shared_ptr<Document> &document() const { return m_document; }

private:
    std::shared_ptr<Document> m_document;
};

} // namespace korva::report
