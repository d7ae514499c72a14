// The painter canvas: the grid's scale set once, painter state kept across items.
#include "platform/report/pagecanvas.h"

#include "platform/report/textmetrics.h"

#include <QPainter>
#include <QPen>

namespace korva::report {

PainterCanvas::PainterCanvas(QPainter &painter) : m_painter(painter)
{
    // Paired with the restore in the destructor: the hints, the scale and any pen set through the
    // canvas are gone from the caller's painter once the canvas dies, so the painter must outlive
    // it.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Multiplies onto the caller's millimetre transformation, so a coordinate of unitsPerMm lands
    // one millimetre from the origin.
    m_painter.scale(1.0 / TextMetrics::unitsPerMm, 1.0 / TextMetrics::unitsPerMm);
}

PainterCanvas::~PainterCanvas()
{
    m_painter.restore();
}

void PainterCanvas::drawImage(const QRectF &rect, const QImage &image)
{
    m_painter.drawImage(rect, image);
}

void PainterCanvas::setLinePen(const QColor &color, double width)
{
    QPen pen(color);
    pen.setWidthF(width);
    // Flat caps end a line exactly at its end points; square ones would lengthen it by half the
    // pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
}

void PainterCanvas::drawLine(const QPointF &from, const QPointF &to)
{
    m_painter.drawLine(from, to);
}

void PainterCanvas::setTextColor(const QColor &color)
{
    // Replaces the same painter pen that setLinePen sets, so a caller going from texts back to
    // lines must set the line pen again.
    m_painter.setPen(color);
}

void drawGlyphRun(PageCanvas &canvas, const QPointF &origin, const QGlyphRun &run)
{
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    canvas.drawGlyphs(origin, {font, glyphs, positions});
}

void PainterCanvas::drawGlyphs(const QPointF &origin, const PlacedGlyphs &glyphs)
{
    QGlyphRun run;
    run.setRawFont(glyphs.font);
    run.setGlyphIndexes(QList<quint32>(glyphs.glyphs.begin(), glyphs.glyphs.end()));
    run.setPositions(QList<QPointF>(glyphs.positions.begin(), glyphs.positions.end()));
    m_painter.drawGlyphRun(origin, run);
}

void PainterCanvas::pushClip(const QRectF &rect)
{
    // The matching restore in popClip also brings back the earlier pen, so a colour set inside the
    // clip is lost after it.
    m_painter.save();
    m_painter.setClipRect(rect);
}

void PainterCanvas::popClip()
{
    m_painter.restore();
}

} // namespace korva::report
