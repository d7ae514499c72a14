// What the pages of one generation share and refer to by number: the paper,
// the text styles, the images (the logo prints on every page but is kept
// once), the formats of the page-number texts and the print time.
#pragma once

#include "platform/report/systemvariable.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <vector>

namespace korva::report {

struct TextStyle
{
    QString name; // the component's
    QFont font;
    Qt::Alignment alignment;
    QColor color;
    bool wordWrap = false; // for images: stretched to their box
};

struct PageNumberFormat
{
    SystemVariable::Kind kind;
    QString displayFormat;
};

class PageResources
{
public:
    PageResources(const QSizeF &pageSize, const QDateTime &printTime) : m_pageSize(pageSize), m_printTime(printTime) {}

    QSizeF pageSize() const { return m_pageSize; }
    QDateTime printTime() const { return m_printTime; }

    quint32 addStyle(const TextStyle &style);
    const TextStyle &style(quint32 id) const { return m_styles[id]; }
    quint32 styleCount() const { return quint32(m_styles.size()); }
    quint32 addImage(const QImage &image);
    const QImage &image(quint32 id) const { return m_images[id]; }
    quint32 addPageNumberFormat(const PageNumberFormat &format);
    // The text of a page-number format on page of pageCount (negative: not known yet).
    QString pageNumberText(quint32 format, int page, int pageCount) const;
    // Whether the format's text holds the page count.
    bool countsPages(quint32 format) const { return m_pageNumberFormats[format].kind == SystemVariable::Kind::PageOfPages; }

    qint64 approximateBytes() const;

private:
    QSizeF m_pageSize;
    QDateTime m_printTime;
    std::vector<TextStyle> m_styles;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIds;
    std::vector<PageNumberFormat> m_pageNumberFormats;
};

} // namespace korva::report
