// Page resources: styles and images stored once and referred to by number.
#include "platform/report/pageresources.h"

namespace korva::report {

// Appends styles, images and page-number formats to vectors and hands back each one's index, which
// callers later pass as its id. Nothing is removed or reordered, so an id holds as long as the
// object does.
quint32 PageResources::addStyle(const TextStyle &style)
{
    m_styles.push_back(style);
    return quint32(m_styles.size() - 1);
}

quint32 PageResources::addImage(const QImage &image)
{
    // Matched by cache key, not by pixels: copies sharing one image's data get one id, but the
    // same picture loaded twice is stored twice.
    const auto it = m_imageIds.constFind(image.cacheKey());
    if (it != m_imageIds.cend())
        return *it;
    m_images.push_back(image);
    const auto id = quint32(m_images.size() - 1);
    m_imageIds.insert(image.cacheKey(), id);
    return id;
}

quint32 PageResources::addPageNumberFormat(const PageNumberFormat &format)
{
    for (size_t i = 0; i < m_pageNumberFormats.size(); ++i) {
        if (m_pageNumberFormats[i].kind == format.kind && m_pageNumberFormats[i].displayFormat == format.displayFormat)
            return quint32(i);
    }
    m_pageNumberFormats.push_back(format);
    return quint32(m_pageNumberFormats.size() - 1);
}

QString PageResources::pageNumberText(quint32 format, int page, int pageCount) const
{
    const PageNumberFormat &f = m_pageNumberFormats[format];
    return SystemVariable::pageText(f.kind, f.displayFormat, page, pageCount);
}

qint64 PageResources::approximateBytes() const
{
    // Styles count by struct size alone; their strings and the formats are left out.
    qint64 bytes = qint64(m_styles.size() * sizeof(TextStyle));
    for (const QImage &image : m_images)
        bytes += image.sizeInBytes();
    return bytes;
}

} // namespace korva::report
