// Text measured the same way on every device. Fonts are sized in pixels of a
// fixed grid of ten per point (1/720 inch) with hinting off, so widths and
// wrapping depend on neither the screen's nor the printer's resolution; the
// painter draws in that grid scaled to the device. "Arial" maps to the
// metric-compatible Liberation Sans where Arial is not installed. Characters
// a report's font lacks come from fixed fallback families (symbols and emoji,
// then CJK), so the glyphs drawn do not depend on the machine's font defaults.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

namespace korva::report {

class TextMetrics
{
public:
    static constexpr double unitsPerPoint = 10.0;
    static constexpr double unitsPerMm = unitsPerPoint * 72.0 / 25.4;

    TextMetrics();

    static void ensureFontSubstitutions();
    // The font in grid pixels, as measured and drawn, followed by the fallback families.
    static QFont layoutFont(const QFont &font);

    double lineHeight(const QFont &font);
    // From one line's top to the next one's: the height and the leading.
    double lineSpacing(const QFont &font);
    double textWidth(const QFont &font, const QString &text);
    // The height of the text broken at its line breaks and, when wrapping, at words within widthMm.
    double textHeight(const QFont &font, const QString &text, double widthMm, bool wordWrap);

private:
    const QFontMetricsF &metrics(const QFont &font);

    QHash<QString, QFontMetricsF> m_metrics;
};

} // namespace korva::report
