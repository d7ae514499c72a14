/*
 * Collects the texts matching a search page by page, keeping the hits and the last scanned page
 * between calls until start resets both.
 */
#include "platform/reportview/pagetextsearch.h"

#include "platform/report/laidoutpage.h"
#include "platform/reportview/readingorder.h"

namespace korva::report {

void PageTextSearch::start(const QString &text)
{
    m_text = text;
    m_scannedPages = 0;
    m_hits.clear();
}

void PageTextSearch::scan(const LaidOutPage &page)
{
    // The page counts as scanned even when the search is empty, so nextPage still advances.
    m_scannedPages = page.number();
    if (!isActive())
        return;
    QList<TextItem> found;
    for (const TextItem &text : page.texts()) {
        if (text.text.contains(m_text, Qt::CaseInsensitive))
            found.append(text);
    }
    for (const QList<TextItem> &line : readingLines(found)) {
        for (const TextItem &text : line)
            m_hits.push_back({page.number(), text.rect});
    }
}

} // namespace korva::report
