// The texts of a report's pages that contain a searched text, ignoring case,
// page after page in reading order. Pages are scanned as they come, so a
// search covers the pages still being generated too.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace korva::report {

class LaidOutPage;

class PageTextSearch
{
public:
    struct Hit
    {
        int page; // 1-based
        QRectF rect; // the text's, in millimetres on its page
    };

    // Forgets the hits; an empty text searches nothing.
    void start(const QString &text);
    const QString &text() const { return m_text; }
    bool isActive() const { return !m_text.isEmpty(); }

    // The next page not scanned yet.
    int nextPage() const { return m_scannedPages + 1; }
    void scan(const LaidOutPage &page);

    const std::vector<Hit> &hits() const { return m_hits; }

private:
    QString m_text;
    int m_scannedPages = 0;
    std::vector<Hit> m_hits;
};

} // namespace korva::report
