// A page canvas that writes PDF drawing operators into one page's content:
// texts as glyph ids of embedded fonts, placed where the shaping put them.
#pragma once

#include "platform/report/pagecanvas.h"

#include <QByteArray>
#include <QSizeF>

namespace korva::report {

class PdfWriter;

class PdfCanvas : public PageCanvas
{
public:
    explicit PdfCanvas(PdfWriter &writer) : m_writer(writer) {}

    // Pages are sized in millimetres.
    void beginPage(const QSizeF &size);
    void endPage();

    void drawImage(const QRectF &rect, const QImage &image) override;
    void setLinePen(const QColor &color, double width) override;
    void drawLine(const QPointF &from, const QPointF &to) override;
    void setTextColor(const QColor &color) override;
    void drawGlyphRun(const QPointF &origin, const QGlyphRun &run) override;
    void pushClip(const QRectF &rect) override;
    void popClip() override;

private:
    struct State
    {
        QColor stroke = Qt::black;
        QColor fill = Qt::black;
        double lineWidth = 1;
    };

    void number(double value);
    void color(const QColor &color, const char *op);
    void drawGlyphPaths(const QPointF &origin, const QGlyphRun &run);

    PdfWriter &m_writer;
    QByteArray m_content;
    QSizeF m_points;
    State m_state;
    State m_saved;
    QColor m_textColor = Qt::black;
};

} // namespace korva::report
