// What the page painter draws on: a QPainter (screen, printer) or a PDF
// content stream. Coordinates are in the text grid of TextMetrics, y down,
// from the paper's top left; the canvas maps them to its device.
#pragma once

#include "platform/report/placedglyphs.h"

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace korva::report {

class PageCanvas
{
public:
    virtual ~PageCanvas() = default;

    virtual void drawImage(const QRectF &rect, const QImage &image) = 0;
    virtual void setLinePen(const QColor &color, double width) = 0;
    virtual void drawLine(const QPointF &from, const QPointF &to) = 0;
    virtual void setTextColor(const QColor &color) = 0;
    // The glyphs' positions are taken from origin.
    virtual void drawGlyphs(const QPointF &origin, const PlacedGlyphs &glyphs) = 0;
    // Clips what follows until popClip; clips do not nest.
    virtual void pushClip(const QRectF &rect) = 0;
    virtual void popClip() = 0;
};

// Draws a shaped glyph run, its positions taken from origin.
void drawGlyphRun(PageCanvas &canvas, const QPointF &origin, const QGlyphRun &run);

// Draws through a painter whose transformation maps one unit to one
// millimetre; the canvas adds the grid's scale for as long as it lives.
class PainterCanvas : public PageCanvas
{
public:
    explicit PainterCanvas(QPainter &painter);
    ~PainterCanvas() override;

    void drawImage(const QRectF &rect, const QImage &image) override;
    void setLinePen(const QColor &color, double width) override;
    void drawLine(const QPointF &from, const QPointF &to) override;
    void setTextColor(const QColor &color) override;
    void drawGlyphs(const QPointF &origin, const PlacedGlyphs &glyphs) override;
    void pushClip(const QRectF &rect) override;
    void popClip() override;

private:
    QPainter &m_painter;
};

} // namespace korva::report
