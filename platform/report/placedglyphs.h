// Glyphs of one font placed from a text's origin, as a canvas draws them.
// They only point at the glyphs and positions, which stay with whoever
// placed them: the painter's buffers for a text taken straight from the
// font, a shaped glyph run's lists otherwise.
#pragma once

#include <QPointF>
#include <QRawFont>

#include <span>

namespace korva::report {

struct PlacedGlyphs
{
    const QRawFont &font;
    std::span<const quint32> glyphs;
    std::span<const QPointF> positions; // one per glyph
};

} // namespace korva::report
