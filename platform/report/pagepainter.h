// Paints laid-out pages with any QPainter: screen, printer or PDF. The
// caller's painter maps one unit to one millimetre of paper; texts are drawn
// in the measuring grid of TextMetrics so they break where the layout
// measured them. One painter serves many pages: each style's font is made
// once, each distinct single-line text is shaped once into glyph runs and
// drawn at its place, with no state saved per item. Wrapped and multi-line
// texts go through the painter's text formatting.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace korva::report {

class LaidOutPage;
class PageResources;

class PagePainter
{
public:
    // Paints the items of page that touch the exposed rectangle (in millimetres; empty: all).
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
    const Shaped &shaped(const StyleFont &font, const QString &text);

    const PageResources *m_resources = nullptr;
    std::vector<StyleFont> m_fonts;
    std::vector<bool> m_hasFont;
    QList<QFont> m_distinctFonts;
    QHash<QPair<quint32, QString>, Shaped> m_shaped;
};

} // namespace korva::report
