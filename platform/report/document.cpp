#include "platform/report/document.h"

namespace korva::report {

LaidOutPage &Document::appendPage()
{
    m_pages.push_back(std::make_unique<LaidOutPage>(*this, int(m_pages.size()) + 1));
    return *m_pages.back();
}

quint32 Document::internText(const QString &text)
{
    const auto it = m_textIds.constFind(text);
    if (it != m_textIds.cend())
        return *it;
    const auto id = quint32(m_texts.size());
    m_texts.push_back(text);
    m_textIds.insert(text, id);
    return id;
}

quint32 Document::addStyle(const TextStyle &style)
{
    m_styles.push_back(style);
    return quint32(m_styles.size() - 1);
}

quint32 Document::addImage(const QImage &image)
{
    const auto it = m_imageIds.constFind(image.cacheKey());
    if (it != m_imageIds.cend())
        return *it;
    m_images.push_back(image);
    const auto id = quint32(m_images.size() - 1);
    m_imageIds.insert(image.cacheKey(), id);
    return id;
}

qint64 Document::approximateBytes() const
{
    qint64 bytes = 0;
    for (const auto &page : m_pages) {
        bytes += qint64(sizeof(LaidOutPage));
        bytes += qint64(page->storedTexts().capacity() * sizeof(LaidOutPage::StoredText));
        bytes += qint64(page->storedLines().capacity() * sizeof(LaidOutPage::StoredLine));
        bytes += qint64(page->storedImages().capacity() * sizeof(LaidOutPage::StoredImage));
    }
    for (const QString &text : m_texts)
        bytes += qint64(sizeof(QString)) * 2 + 32 + text.size() * 2; // vector slot, hash node, text
    for (const QImage &image : m_images)
        bytes += image.sizeInBytes();
    return bytes + qint64(m_styles.size() * sizeof(TextStyle));
}

} // namespace korva::report
