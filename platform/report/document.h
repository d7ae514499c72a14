// The generated report: its pages, and the texts, styles and images the
// pages refer to by number, each kept once however often it prints.
#pragma once

#include "platform/report/laidoutpage.h"

#include <QHash>

#include <memory>
#include <vector>

namespace korva::report {

struct TextStyle
{
    QString name;
    QFont font;
    Qt::Alignment alignment;
    QColor color;
    bool wordWrap = false;
};

class Document
{
public:
    explicit Document(const QSizeF &pageSize) : m_pageSize(pageSize) {}
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    QSizeF pageSize() const { return m_pageSize; }
    int pageCount() const { return int(m_pages.size()); }
    const LaidOutPage &page(int index) const { return *m_pages[size_t(index)]; }
    LaidOutPage &page(int index) { return *m_pages[size_t(index)]; }
    LaidOutPage &appendPage();

    // Generation stopped by the user: the pages laid out so far.
    bool isCancelled() const { return m_cancelled; }
    void setCancelled(bool on) { m_cancelled = on; }

    quint32 internText(const QString &text);
    const QString &textAt(quint32 id) const { return m_texts[id]; }
    quint32 addStyle(const TextStyle &style);
    const TextStyle &style(quint32 id) const { return m_styles[id]; }
    quint32 addImage(const QImage &image);
    const QImage &image(quint32 id) const { return m_images[id]; }

    // A rough count of the bytes the pages and pools hold.
    qint64 approximateBytes() const;

private:
    QSizeF m_pageSize;
    std::vector<std::unique_ptr<LaidOutPage>> m_pages;
    bool m_cancelled = false;
    std::vector<QString> m_texts;
    QHash<QString, quint32> m_textIds;
    std::vector<TextStyle> m_styles;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIds;
};

} // namespace korva::report
