// Text metrics: fonts in a fixed grid of ten pixels per point, widths and
// word wrapping measured in that grid.
#include "platform/report/textmetrics.h"

#include <QFontDatabase>

#include <cmath>

namespace korva::report {

namespace {

// Tried in this order for characters a report's font lacks: symbols and emoji, then CJK.
const QStringList &fallbackFamilies()
{
    static const QStringList families{QStringLiteral("DejaVu Sans"), QStringLiteral("Droid Sans Fallback")};
    return families;
}

} // namespace

TextMetrics::TextMetrics()
{
    ensureFontSubstitutions();
}

void TextMetrics::ensureFontSubstitutions()
{
    static const bool done = [] {
        const QString liberation = QStringLiteral("Liberation Sans");
        if (!QFontDatabase::hasFamily(QStringLiteral("Arial")) && QFontDatabase::hasFamily(liberation))
            QFont::insertSubstitution(QStringLiteral("Arial"), liberation);
        return true;
    }();
    (void)done;
}

QFont TextMetrics::layoutFont(const QFont &font)
{
    ensureFontSubstitutions();
    QFont f(font);
    // Qt tries a family's substitutes only after the whole list: each goes
    // right after its family, or a fallback would stand in for all of "Arial".
    QStringList families;
    const auto add = [&](const QString &family) {
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    };
    for (const QString &family : font.families().isEmpty() ? QStringList{font.family()} : font.families()) {
        add(family);
        for (const QString &substitute : QFont::substitutes(family))
            add(substitute);
    }
    for (const QString &fallback : fallbackFamilies())
        add(fallback);
    f.setFamilies(families);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(points * unitsPerPoint))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

const QFontMetricsF &TextMetrics::metrics(const QFont &font)
{
    const QString key = font.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, QFontMetricsF(layoutFont(font)));
    return *it;
}

double TextMetrics::lineHeight(const QFont &font)
{
    return metrics(font).height() / unitsPerMm;
}

double TextMetrics::lineSpacing(const QFont &font)
{
    return metrics(font).lineSpacing() / unitsPerMm;
}

double TextMetrics::textWidth(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) / unitsPerMm;
}

double TextMetrics::textHeight(const QFont &font, const QString &text, double widthMm, bool wordWrap)
{
    const QFontMetricsF &fm = metrics(font);
    if (text.isEmpty())
        return 0;
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0);
    const QRectF box(0, 0, std::max(1.0, widthMm * unitsPerMm), 1e9);
    return fm.boundingRect(box, flags, text).height() / unitsPerMm;
}

} // namespace korva::report
