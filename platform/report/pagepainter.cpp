// The page painter: draws texts, lines and images of a laid-out page with
// the styles of the generation's resources.
#include "platform/report/pagepainter.h"

#include "platform/report/laidoutpage.h"
#include "platform/report/pageresources.h"
#include "platform/report/textmetrics.h"
#include "platform/report/units.h"

#include <QPainter>
#include <QTextLayout>

#include <limits>

namespace korva::report {

namespace {

// Shaped texts kept before the cache starts again: a report repeats most of its texts on every page.
constexpr int shapedLimit = 20000;

} // namespace

const PagePainter::StyleFont &PagePainter::fontOf(const PageResources &resources, quint32 style)
{
    if (m_resources != &resources) {
        m_resources = &resources;
        m_fonts.clear();
        m_hasFont.clear();
    }
    if (style >= m_fonts.size()) {
        m_fonts.resize(style + 1);
        m_hasFont.resize(style + 1);
    }
    if (!m_hasFont[style]) {
        const QFont font = TextMetrics::layoutFont(resources.style(style).font);
        qsizetype index = m_distinctFonts.indexOf(font);
        if (index < 0) {
            m_distinctFonts.append(font);
            index = m_distinctFonts.size() - 1;
        }
        m_fonts[style] = {font, quint32(index)};
        m_hasFont[style] = true;
    }
    return m_fonts[style];
}

const PagePainter::Shaped &PagePainter::shaped(const StyleFont &font, const QString &text)
{
    const QPair<quint32, QString> key(font.cacheKey, text);
    auto it = m_shaped.constFind(key);
    if (it != m_shaped.cend())
        return *it;
    if (m_shaped.size() >= shapedLimit)
        m_shaped.clear();
    QTextLayout layout(text, font.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    Shaped result;
    result.runs = layout.glyphRuns();
    result.width = line.naturalTextWidth();
    result.height = line.height();
    return *m_shaped.insert(key, result);
}

void PagePainter::paint(QPainter &painter, const LaidOutPage &page, const QRectF &exposed)
{
    TextMetrics::ensureFontSubstitutions();
    const PageResources &resources = page.resources();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool all = exposed.isEmpty();

    for (const LaidOutPage::StoredImage &im : page.storedImages()) {
        const QRectF rect(im.x, im.y, im.w, im.h);
        if (!all && !rect.intersects(exposed))
            continue;
        const QImage &image = resources.image(im.image);
        if (resources.style(im.style).wordWrap) {
            painter.drawImage(rect, image);
        } else {
            QSizeF size = image.size();
            size.scale(rect.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(rect.topLeft(), size), image);
        }
    }

    quint32 currentStyle = std::numeric_limits<quint32>::max();
    float currentWeight = -1;
    for (const LaidOutPage::StoredLine &l : page.storedLines()) {
        const QRectF box = QRectF(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)).normalized().adjusted(-1, -1, 1, 1);
        if (!all && !box.intersects(exposed))
            continue;
        if (l.style != currentStyle || l.weight != currentWeight) {
            QPen pen(resources.style(l.style).color);
            pen.setWidthF(std::max(0.01, double(l.weight) * mmPerPoint));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            currentStyle = l.style;
            currentWeight = l.weight;
        }
        painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }

    // Texts in grid units from here on: one scale for the page, none per item.
    constexpr double grid = TextMetrics::unitsPerMm;
    painter.scale(1.0 / grid, 1.0 / grid);
    currentStyle = std::numeric_limits<quint32>::max();
    const StyleFont *font = nullptr;
    for (const LaidOutPage::StoredText &t : page.storedTexts()) {
        const QRectF rect(t.x * grid, t.y * grid, t.w * grid, t.h * grid);
        if (!all && !QRectF(t.x, t.y, t.w, t.h).intersects(exposed))
            continue;
        const QString &text = page.string(t.text);
        if (text.isEmpty())
            continue;
        const TextStyle &style = resources.style(t.style);
        if (t.style != currentStyle) {
            font = &fontOf(resources, t.style);
            painter.setFont(font->font);
            painter.setPen(style.color);
            currentStyle = t.style;
        }
        if (style.wordWrap || text.contains(u'\n')) {
            int flags = int(style.alignment);
            if (style.wordWrap) {
                painter.save();
                painter.setClipRect(rect.adjusted(-rect.width(), 0, rect.width(), 0));
                painter.drawText(rect, flags | Qt::TextWordWrap, text);
                painter.restore();
            } else {
                painter.drawText(rect, flags | Qt::TextDontClip, text);
            }
            continue;
        }
        const Shaped &s = shaped(*font, text);
        double x = rect.left();
        if (style.alignment & Qt::AlignRight)
            x = rect.right() - s.width;
        else if (style.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - s.width) / 2;
        double y = rect.top();
        if (style.alignment & Qt::AlignBottom)
            y = rect.bottom() - s.height;
        else if (style.alignment & Qt::AlignVCenter)
            y = rect.top() + (rect.height() - s.height) / 2;
        // A text wider than its box is cut at the box, as a column must not print into the next one.
        const bool overflows = s.width > rect.width() + grid * 0.05;
        if (overflows) {
            painter.save();
            painter.setClipRect(rect);
        }
        for (const QGlyphRun &run : s.runs)
            painter.drawGlyphRun(QPointF(x, y), run);
        if (overflows)
            painter.restore();
    }
    painter.restore();
}

} // namespace korva::report
