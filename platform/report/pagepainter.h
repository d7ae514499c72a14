// Paints laid-out pages on a canvas: a QPainter (screen, printer) or a PDF
// page. Everything is drawn in the measuring grid of TextMetrics so texts
// break where the layout measured them. One painter serves many pages: each
// style's font is made once; a single-line text of simple scripts takes its
// glyphs straight from the font, any other is shaped into glyph runs (the
// first of them kept for the pages to come), with no state saved per item.
// Wrapped and multi-line texts are broken into lines as the painter's text
// formatting breaks them, so every canvas draws the same glyphs.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace korva::report {

class DirectGlyphs;
class LaidOutPage;
class PageCanvas;
class PageResources;
struct TextStyle;

class PagePainter
{
public:
    PagePainter();
    ~PagePainter();

    // Paints the items of page that touch the exposed rectangle (in millimetres; empty: all).
    void paint(PageCanvas &canvas, const LaidOutPage &page, const QRectF &exposed = {});
    // The painter maps one unit to one millimetre of paper.
    void paint(QPainter &painter, const LaidOutPage &page, const QRectF &exposed = {});

private:
    struct Shaped
    {
        QList<QGlyphRun> runs; // positioned from the line's top left
        double width = 0;
        double height = 0;
    };
    struct StyleFont
    {
        QFont font;
        quint32 cacheKey = 0; // styles sharing a font share shaped texts
    };
    const StyleFont &fontOf(const PageResources &resources, quint32 style);
    Shaped shaped(const StyleFont &font, const QString &text);
    static Shaped formatted(const QFont &font, const QString &text, const TextStyle &style, double width);
    void drawText(PageCanvas &canvas, const QRectF &rect, const StyleFont &font, const QString &text,
                  const TextStyle &style);

    const PageResources *m_resources = nullptr;
    std::vector<StyleFont> m_fonts;
    std::vector<bool> m_hasFont;
    QList<QFont> m_distinctFonts;
    std::vector<std::unique_ptr<DirectGlyphs>> m_direct; // one per distinct font
    QHash<QPair<quint32, QString>, Shaped> m_shaped;
    // A text taken straight from its font, reused from text to text.
    std::vector<quint32> m_glyphs;
    std::vector<QPointF> m_positions;
};

} // namespace korva::report
