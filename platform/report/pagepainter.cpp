// The page painter: draws texts, lines and images of a laid-out page with
// the styles of the generation's resources.
#include "platform/report/pagepainter.h"

#include "platform/report/directglyphs.h"
#include "platform/report/laidoutpage.h"
#include "platform/report/pagecanvas.h"
#include "platform/report/pageresources.h"
#include "platform/report/textmetrics.h"
#include "platform/report/units.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <limits>

namespace korva::report {

namespace {

// Shaped texts kept: the first ones seen are those a report repeats on every page.
constexpr int shapedLimit = 20000;

// Draws a text of the given size in its box as its style aligns it; draw
// takes the text's origin. Lines broken by the text formatting are aligned
// by it already.
template <typename Draw>
void drawPlaced(PageCanvas &canvas, const QRectF &rect, const TextStyle &style, bool lines, double width,
                double height, const Draw &draw)
{
    // A shaped or direct line is moved here by its measured width. Formatted lines already carry
    // their horizontal offset inside the box width, so they start at the left edge; moving them
    // too would align them twice.
    double x = rect.left();
    if (!lines && (style.alignment & Qt::AlignRight))
        x = rect.right() - width;
    else if (!lines && (style.alignment & Qt::AlignHCenter))
        x = rect.left() + (rect.width() - width) / 2;
    // Only the text block as a whole is placed vertically. In a box 100 high, a centred text 40
    // high starts 30 below the top; one 120 high starts 10 above it and overhangs evenly.
    double y = rect.top();
    if (style.alignment & Qt::AlignBottom)
        y = rect.bottom() - height;
    else if (style.alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - height) / 2;
    // A wrapped text keeps to its box's height; a single line wider than its
    // box is cut at the box, as a column must not print into the next one.
    constexpr double slack = TextMetrics::unitsPerMm * 0.05;
    const bool clip = style.wordWrap || (!lines && width > rect.width() + slack);
    // The wrapped clip is widened by one box width on either side so that only its top and bottom
    // cut: a box from 10 to 60 is clipped from -40 to 110.
    if (clip)
        canvas.pushClip(style.wordWrap ? rect.adjusted(-rect.width(), 0, rect.width(), 0) : rect);
    draw(QPointF(x, y));
    if (clip)
        canvas.popClip();
}

} // namespace

PagePainter::PagePainter() = default;
PagePainter::~PagePainter() = default;

const PagePainter::StyleFont &PagePainter::fontOf(const PageResources &resources, quint32 style)
{
    // Style numbers mean something only within one PageResources, so both style tables are dropped
    // when another one arrives. The distinct fonts and shaped texts are keyed by the font itself
    // and stay usable.
    if (m_resources != &resources) {
        m_resources = &resources;
        m_fonts.clear();
        m_hasFont.clear();
    }
    // Growing the vector can move its entries, so a reference returned earlier may dangle. paint
    // fetches the font anew at each style change and never uses the old one after that.
    if (style >= m_fonts.size()) {
        m_fonts.resize(style + 1);
        m_hasFont.resize(style + 1);
    }
    if (!m_hasFont[style]) {
        const QFont font = TextMetrics::layoutFont(resources.style(style).font);
        qsizetype index = m_distinctFonts.indexOf(font);
        if (index < 0) {
            m_distinctFonts.append(font);
            // Appended in step with m_distinctFonts: the index found there becomes the cacheKey,
            // which drawText uses to pick the entry of m_direct.
            m_direct.push_back(std::make_unique<DirectGlyphs>(font));
            index = m_distinctFonts.size() - 1;
        }
        m_fonts[style] = {font, quint32(index)};
        m_hasFont[style] = true;
    }
    return m_fonts[style];
}

PagePainter::Shaped PagePainter::shaped(const StyleFont &font, const QString &text)
{
    const QPair<quint32, QString> key(font.cacheKey, text);
    auto it = m_shaped.constFind(key);
    if (it != m_shaped.cend())
        return *it;
    QTextLayout layout(text, font.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A width no text reaches keeps everything on the one line created here, and naturalTextWidth
    // then gives the real extent for alignment and clipping.
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    Shaped result;
    result.runs = layout.glyphRuns();
    result.width = line.naturalTextWidth();
    result.height = line.height();
    // Nothing is evicted: once the table is full, a text not in it is shaped again each time it is
    // drawn.
    if (m_shaped.size() < shapedLimit)
        m_shaped.insert(key, result);
    return result;
}

PagePainter::Shaped PagePainter::formatted(const QFont &font, const QString &text, const TextStyle &style,
                                           double width)
{
    QString lines = text;
    // QTextLayout does not break at a newline character, only at a line separator. ManualWrap
    // below then breaks at those alone, while WordWrap also breaks at the width.
    lines.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const double leading = QFontMetricsF(font).leading();
    Shaped result;
    result.width = width;
    result.height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides where this line ends and so where the next createLine begins; it has
        // to be set before the height is read.
        line.setLineWidth(width);
        result.height += leading;
        line.setPosition(QPointF(0, result.height));
        result.height += line.height();
    }
    layout.endLayout();
    result.runs = layout.glyphRuns();
    return result;
}

void PagePainter::drawText(PageCanvas &canvas, const QRectF &rect, const StyleFont &font, const QString &text,
                           const TextStyle &style)
{
    const bool lines = style.wordWrap || text.contains(u'\n');
    DirectGlyphs &direct = *m_direct[font.cacheKey];
    double width = 0;
    // When place returns false, the text falls through to shaping. The two member buffers hold
    // only the latest text, so it is drawn before another is placed.
    if (!lines && direct.place(text, m_glyphs, m_positions, width)) {
        drawPlaced(canvas, rect, style, false, width, direct.lineHeight(), [&](const QPointF &origin) {
            canvas.drawGlyphs(origin, {direct.rawFont(), m_glyphs, m_positions});
        });
        return;
    }
    const Shaped s = lines ? formatted(font.font, text, style, rect.width()) : shaped(font, text);
    drawPlaced(canvas, rect, style, lines, s.width, s.height, [&](const QPointF &origin) {
        for (const QGlyphRun &run : s.runs)
            drawGlyphRun(canvas, origin, run);
    });
}

void PagePainter::paint(QPainter &painter, const LaidOutPage &page, const QRectF &exposed)
{
    PainterCanvas canvas(painter);
    paint(canvas, page, exposed);
}

void PagePainter::paint(PageCanvas &canvas, const LaidOutPage &page, const QRectF &exposed)
{
    TextMetrics::ensureFontSubstitutions();
    const PageResources &resources = page.resources();
    const bool all = exposed.isEmpty();
    constexpr double grid = TextMetrics::unitsPerMm;

    // Images come first, then lines, then texts, so later kinds lie on top. Stored coordinates and
    // the exposed rectangle are both in millimetres; the grid factor is applied only when drawing.
    for (const LaidOutPage::StoredImage &im : page.storedImages()) {
        const QRectF rect(im.x, im.y, im.w, im.h);
        if (!all && !rect.intersects(exposed))
            continue;
        const QImage &image = resources.image(im.image);
        QSizeF size = rect.size();
        // For an image, the style's wordWrap flag means filling the box. Without it the
        // proportions are kept from the top left: 200 by 100 pixels in a 40 by 40 box are drawn 40
        // by 20.
        if (!resources.style(im.style).wordWrap)
            size = QSizeF(image.size()).scaled(size, Qt::KeepAspectRatio);
        canvas.drawImage(QRectF(rect.topLeft() * grid, size * grid), image);
    }

    quint32 currentStyle = std::numeric_limits<quint32>::max();
    float currentWeight = -1;
    for (const LaidOutPage::StoredLine &l : page.storedLines()) {
        // A horizontal or vertical line has a box without height or width, which
        // QRectF::intersects never reports as touching; the millimetre added around it makes the
        // test work and covers the pen's thickness.
        const QRectF box = QRectF(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)).normalized().adjusted(-1, -1, 1, 1);
        if (!all && !box.intersects(exposed))
            continue;
        if (l.style != currentStyle || l.weight != currentWeight) {
            // The floor of 0.01 mm keeps a weight of zero from giving a zero-width pen, which Qt
            // draws one device pixel wide at any scale.
            canvas.setLinePen(resources.style(l.style).color, std::max(0.01, double(l.weight) * mmPerPoint) * grid);
            currentStyle = l.style;
            currentWeight = l.weight;
        }
        canvas.drawLine(QPointF(l.x1, l.y1) * grid, QPointF(l.x2, l.y2) * grid);
    }

    // Reset because the line loop left its own pen behind: without this, a first text with the
    // same style number as the last line would skip setTextColor.
    currentStyle = std::numeric_limits<quint32>::max();
    const StyleFont *font = nullptr;
    for (const LaidOutPage::StoredText &t : page.storedTexts()) {
        if (!all && !QRectF(t.x, t.y, t.w, t.h).intersects(exposed))
            continue;
        const QString &text = page.string(t.text);
        if (text.isEmpty())
            continue;
        const TextStyle &style = resources.style(t.style);
        if (t.style != currentStyle) {
            font = &fontOf(resources, t.style);
            canvas.setTextColor(style.color);
            currentStyle = t.style;
        }
        drawText(canvas, QRectF(t.x * grid, t.y * grid, t.w * grid, t.h * grid), *font, text, style);
    }
}

} // namespace korva::report
