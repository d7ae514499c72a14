#include "platform/report/laidoutpage.h"

#include "platform/report/document.h"

namespace korva::report {

QSizeF LaidOutPage::size() const
{
    return m_document->pageSize();
}

TextItem LaidOutPage::text(int index) const
{
    const StoredText &t = m_texts[size_t(index)];
    const TextStyle &s = m_document->style(t.style);
    return {s.name, m_document->textAt(t.text), QRectF(t.x, t.y, t.w, t.h), s.font, s.alignment, s.color, s.wordWrap};
}

QList<TextItem> LaidOutPage::texts() const
{
    QList<TextItem> result;
    result.reserve(textCount());
    for (int i = 0; i < textCount(); ++i)
        result.append(text(i));
    return result;
}

QList<TextItem> LaidOutPage::textsNamed(const QString &name) const
{
    QList<TextItem> result;
    for (int i = 0; i < textCount(); ++i) {
        if (m_document->style(m_texts[size_t(i)].style).name == name)
            result.append(text(i));
    }
    return result;
}

QStringList LaidOutPage::textsOf(const QString &name) const
{
    QStringList result;
    for (const TextItem &item : textsNamed(name))
        result.append(item.text);
    return result;
}

bool LaidOutPage::containsText(const QString &text) const
{
    for (const StoredText &t : m_texts) {
        if (m_document->textAt(t.text) == text)
            return true;
    }
    return false;
}

LineItem LaidOutPage::line(int index) const
{
    const StoredLine &l = m_lines[size_t(index)];
    const TextStyle &s = m_document->style(l.style);
    return {s.name, QPointF(l.x1, l.y1), QPointF(l.x2, l.y2), l.weight, s.color};
}

QList<LineItem> LaidOutPage::lines() const
{
    QList<LineItem> result;
    for (int i = 0; i < lineCount(); ++i)
        result.append(line(i));
    return result;
}

ImageItem LaidOutPage::image(int index) const
{
    const StoredImage &im = m_images[size_t(index)];
    const TextStyle &s = m_document->style(im.style);
    return {s.name, QRectF(im.x, im.y, im.w, im.h), m_document->image(im.image), s.wordWrap};
}

} // namespace korva::report
