// The PDF canvas: one content stream per page in grid units, y down.
#include "platform/report/pdfcanvas.h"

#include "platform/report/pdffont.h"
#include "platform/report/pdfsyntax.h"
#include "platform/report/pdfwriter.h"
#include "platform/report/textmetrics.h"
#include "platform/report/units.h"

#include <QPainterPath>

#include <cmath>

namespace korva::report {

namespace {

// Positions closer than this (in thousandths of the font size) to where the
// glyph widths put them are left to the widths.
constexpr double adjustmentThreshold = 0.5;

} // namespace

// The writer deflates the content as it takes it and keeps no reference.
QByteArray PdfCanvas::content() const
{
    return QByteArray::fromRawData(m_content.data(), qsizetype(m_content.size()));
}

void PdfCanvas::number(double value)
{
    pdf::appendNumber(m_content, value);
}

void PdfCanvas::color(const QColor &c, const char *op)
{
    number(c.redF());
    number(c.greenF());
    number(c.blueF());
    m_content.append(op);
    m_content += '\n';
}

void PdfCanvas::beginPage(const QSizeF &size)
{
    m_points = size / mmPerPoint;
    m_content.clear();
    m_state = State();
    m_textColor = Qt::black;
    // Grid units, y down from the top left.
    const double unit = 1.0 / TextMetrics::unitsPerPoint;
    number(unit);
    m_content.append("0 0 ");
    number(-unit);
    m_content.append("0 ");
    number(m_points.height());
    m_content.append("cm\n");
}

void PdfCanvas::endPage()
{
    endText();
    m_writer.addPage(m_points, content(), m_forms);
    m_forms.clear();
}

void PdfCanvas::drawForm(int form)
{
    endText();
    m_content += "/P" + std::to_string(m_forms.size()) + " Do\n";
    m_forms.push_back(form);
}

void PdfCanvas::beginForm()
{
    m_content.clear();
    m_state = State();
    // Drawn where the page left its colours: the form sets its own.
    m_state.fill = QColor();
    m_state.stroke = QColor();
    m_state.lineWidth = -1;
    m_textColor = Qt::black;
    m_text = Text();
}

void PdfCanvas::endForm(int form, const QSizeF &pageSize)
{
    endText();
    m_writer.writeForm(form, pageSize / mmPerPoint * TextMetrics::unitsPerPoint, content());
}

void PdfCanvas::drawImage(const QRectF &rect, const QImage &image)
{
    if (image.isNull())
        return;
    const int index = m_writer.imageIndex(image);
    endText();
    m_content.append("q ");
    number(rect.width());
    m_content.append("0 0 ");
    number(-rect.height());
    number(rect.left());
    number(rect.bottom());
    m_content += "cm /Im" + std::to_string(index) + " Do Q\n";
}

void PdfCanvas::setLinePen(const QColor &c, double width)
{
    if (c != m_state.stroke) {
        color(c, "RG");
        m_state.stroke = c;
    }
    if (width != m_state.lineWidth) {
        number(width);
        m_content.append("w\n");
        m_state.lineWidth = width;
    }
}

void PdfCanvas::drawLine(const QPointF &from, const QPointF &to)
{
    endText();
    number(from.x());
    number(from.y());
    m_content.append("m ");
    number(to.x());
    number(to.y());
    m_content.append("l S\n");
}

void PdfCanvas::setTextColor(const QColor &c)
{
    m_textColor = c;
}

void PdfCanvas::drawGlyphs(const QPointF &origin, const PlacedGlyphs &placed)
{
    const std::span<const quint32> glyphs = placed.glyphs;
    const std::span<const QPointF> positions = placed.positions;
    if (glyphs.empty())
        return;
    if (m_textColor != m_state.fill) {
        color(m_textColor, "rg");
        m_state.fill = m_textColor;
    }
    const int index = m_writer.fontIndex(placed.font);
    PdfFont &font = m_writer.font(index);
    if (!font.embeddable()) {
        endText();
        drawGlyphPaths(origin, placed);
        return;
    }
    const double size = placed.font.pixelSize();
    beginText(index, size);
    // The pen as the glyph widths move it; an adjustment where the shaping
    // placed the glyph elsewhere, a new line start where it left the line
    // (a wrapped text's lines share one run).
    double pen = 0;
    double baseline = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const QPointF &p = positions[i];
        const double adjustment = (pen - p.x()) * 1000 / size;
        if (i == 0 || p.y() != baseline || adjustment < -5000 || adjustment > 5000) {
            if (i > 0)
                m_content.append(")]TJ\n");
            moveTo(origin.x() + p.x(), origin.y() + p.y());
            m_content.append("[(");
            pen = p.x();
            baseline = p.y();
        } else if (std::abs(adjustment) > adjustmentThreshold) {
            m_content += ')';
            const double rounded = std::round(adjustment * 10) / 10;
            number(rounded);
            m_content.pop_back();
            m_content += '(';
            pen -= rounded * size / 1000;
        }
        font.use(glyphs[i]);
        pdf::appendGlyphBytes(m_content, glyphs[i]);
        pen += font.advance(glyphs[i]) * size / 1000;
    }
    m_content.append(")]TJ\n");
}

void PdfCanvas::beginText(int font, double size)
{
    if (!m_text.open) {
        m_content.append("BT\n");
        m_text = Text();
        m_text.open = true;
    }
    if (font != m_text.font || size != m_text.size) {
        m_content += "/F" + std::to_string(font) + ' ';
        number(size);
        m_content.append("Tf\n");
        m_text.font = font;
        m_text.size = size;
    }
}

void PdfCanvas::endText()
{
    if (!m_text.open)
        return;
    m_content.append("ET\n");
    m_text.open = false;
}

// Moves are taken between rounded positions, so they add up to exactly
// where an absolute placement would have put each line.
void PdfCanvas::moveTo(double x, double y)
{
    const qint64 tx = std::llround(x * 100);
    const qint64 ty = std::llround(y * 100);
    if (!m_text.placed) {
        // The page is y down; the text's own y axis must point up.
        m_content.append("1 0 0 -1 ");
        pdf::appendHundredths(m_content, tx);
        m_content += ' ';
        pdf::appendHundredths(m_content, ty);
        m_content.append(" Tm");
        m_text.placed = true;
    } else {
        pdf::appendHundredths(m_content, tx - m_text.x);
        m_content += ' ';
        pdf::appendHundredths(m_content, m_text.y - ty);
        m_content.append(" Td");
    }
    m_text.x = tx;
    m_text.y = ty;
}

void PdfCanvas::drawGlyphPaths(const QPointF &origin, const PlacedGlyphs &placed)
{
    for (size_t i = 0; i < placed.glyphs.size(); ++i) {
        const QPainterPath path = placed.font.pathForGlyph(placed.glyphs[i]).translated(origin + placed.positions[i]);
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element element = path.elementAt(e);
            number(element.x);
            number(element.y);
            if (element.isMoveTo()) {
                m_content.append("m\n");
            } else if (element.isLineTo()) {
                m_content.append("l\n");
            } else if (element.isCurveTo() && e + 2 < path.elementCount()) {
                for (int c = 1; c <= 2; ++c) {
                    number(path.elementAt(e + c).x);
                    number(path.elementAt(e + c).y);
                }
                e += 2;
                m_content.append("c\n");
            }
        }
        if (path.elementCount() > 0)
            m_content.append(path.fillRule() == Qt::WindingFill ? "f\n" : "f*\n");
    }
}

void PdfCanvas::pushClip(const QRectF &rect)
{
    endText();
    m_saved = m_state;
    m_content.append("q ");
    number(rect.left());
    number(rect.top());
    number(rect.width());
    number(rect.height());
    m_content.append("re W n\n");
}

void PdfCanvas::popClip()
{
    endText();
    m_content.append("Q\n");
    m_state = m_saved;
}

} // namespace korva::report
