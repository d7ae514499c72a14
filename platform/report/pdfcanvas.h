// A page canvas that writes PDF drawing operators into one page's content:
// texts as glyph ids of embedded fonts, placed where the shaping put them.
// Consecutive texts share one text object, switch fonts only when the font
// changes and move to each new start relative to the previous one.
#pragma once

#include "platform/report/pagecanvas.h"

#include <QByteArray>
#include <QSizeF>

#include <string>
#include <vector>

namespace korva::report {

class PdfWriter;

class PdfCanvas : public PageCanvas
{
public:
    explicit PdfCanvas(PdfWriter &writer) : m_writer(writer) {}

    // Pages are sized in millimetres.
    void beginPage(const QSizeF &size);
    void endPage();
    // Draws a form of the writer's whose content comes later.
    void drawForm(int form);
    // A form's content, in the units of the page of the given size that draws it.
    void beginForm();
    void endForm(int form, const QSizeF &pageSize);

    void drawImage(const QRectF &rect, const QImage &image) override;
    void setLinePen(const QColor &color, double width) override;
    void drawLine(const QPointF &from, const QPointF &to) override;
    void setTextColor(const QColor &color) override;
    void drawGlyphs(const QPointF &origin, const PlacedGlyphs &glyphs) override;
    void pushClip(const QRectF &rect) override;
    void popClip() override;

private:
    struct State
    {
        QColor stroke = Qt::black;
        QColor fill = Qt::black;
        double lineWidth = 1;
    };

    struct Text
    {
        bool open = false;
        bool placed = false; // the text matrix has been set in this text object
        int font = -1;
        double size = 0;
        qint64 x = 0; // the current line's start, in hundredths of a grid unit
        qint64 y = 0;
    };

    QByteArray content() const;
    void number(double value);
    void color(const QColor &color, const char *op);
    void drawGlyphPaths(const QPointF &origin, const PlacedGlyphs &glyphs);
    void beginText(int font, double size);
    void endText();
    void moveTo(double x, double y);

    PdfWriter &m_writer;
    std::string m_content;
    QSizeF m_points;
    State m_state;
    State m_saved;
    QColor m_textColor = Qt::black;
    Text m_text;
    std::vector<int> m_forms;
};

} // namespace korva::report
