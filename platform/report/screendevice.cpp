/*
 * Answers page queries from the document last received; no document counts as zero pages, so the
 * range check in page also guards the pointer.
 */
#include "platform/report/screendevice.h"

#include "platform/report/document.h"

namespace korva::report {

bool ScreenDevice::hasPages() const
{
    return pageCount() > 0;
}

int ScreenDevice::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

const LaidOutPage *ScreenDevice::page(int number) const
{
    if (number < 1 || number > pageCount())
        return nullptr;
    return &m_document->page(number - 1);
}

} // namespace korva::report
