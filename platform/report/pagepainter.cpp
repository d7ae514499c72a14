#include "platform/report/pagepainter.h"

#include "platform/report/document.h"
#include "platform/report/textmetrics.h"
#include "platform/report/units.h"

#include <QPainter>

#include <limits>

namespace korva::report {

void PagePainter::paint(QPainter &painter, const LaidOutPage &page, const QRectF &exposed)
{
    TextMetrics::ensureFontSubstitutions();
    const Document &document = page.document();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool all = exposed.isEmpty();

    for (const LaidOutPage::StoredImage &im : page.storedImages()) {
        const QRectF rect(im.x, im.y, im.w, im.h);
        if (!all && !rect.intersects(exposed))
            continue;
        const QImage &image = document.image(im.image);
        const bool stretch = document.style(im.style).wordWrap;
        if (stretch) {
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
            QPen pen(document.style(l.style).color);
            pen.setWidthF(std::max(0.01, double(l.weight) * mmPerPoint));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            currentStyle = l.style;
            currentWeight = l.weight;
        }
        painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }

    currentStyle = std::numeric_limits<quint32>::max();
    const double scale = 1.0 / TextMetrics::unitsPerMm;
    for (const LaidOutPage::StoredText &t : page.storedTexts()) {
        const QRectF rect(t.x, t.y, t.w, t.h);
        if (!all && !rect.intersects(exposed))
            continue;
        const QString &text = document.textAt(t.text);
        if (text.isEmpty())
            continue;
        const TextStyle &style = document.style(t.style);
        if (t.style != currentStyle) {
            painter.setFont(TextMetrics::layoutFont(style.font));
            painter.setPen(style.color);
            currentStyle = t.style;
        }
        int flags = int(style.alignment);
        if (style.wordWrap)
            flags |= Qt::TextWordWrap;
        else
            flags |= Qt::TextDontClip;
        painter.save();
        painter.translate(rect.topLeft());
        painter.scale(scale, scale);
        const QRectF grid(0, 0, rect.width() * TextMetrics::unitsPerMm, rect.height() * TextMetrics::unitsPerMm);
        if (style.wordWrap) {
            painter.setClipRect(grid.adjusted(-grid.width(), 0, grid.width(), 0));
        }
        painter.drawText(grid, flags, text);
        painter.restore();
    }
    painter.restore();
}

} // namespace korva::report
