// One font's glyphs placed straight from the font for texts of simple
// scripts (Latin, digits, punctuation): each character's glyph and advance,
// and each pair's distance as the shaper kerns it, learnt once from the
// shaper itself, so a text costs a few table look-ups instead of a shaping.
// A text with any character the font lacks, of another script, or a pair the
// shaper substitutes is refused and goes through the shaper.
#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <vector>

namespace korva::report {

class DirectGlyphs
{
public:
    explicit DirectGlyphs(const QFont &font);

    // The glyphs and positions one shaped line would hold, positioned from
    // the line's top left, and its natural width; false when the text needs
    // the shaper. The vectors are the caller's, reused from text to text.
    bool place(const QString &text, std::vector<quint32> &glyphs, std::vector<QPointF> &positions, double &width);
    const QRawFont &rawFont() const { return m_raw; }
    // The height of one line in this font.
    double lineHeight() const { return m_lineHeight; }

private:
    struct Glyph
    {
        quint32 index = 0;
        double advance = 0;
        bool simple = false;
        bool learnt = false;
    };
    const Glyph &glyph(char16_t c);
    Glyph learnGlyph(char16_t c) const;
    // From the first glyph's origin to the second's; NaN where the shaper
    // does more than kern the pair.
    double pairDistance(char16_t first, char16_t second);
    double learnPair(char16_t first, char16_t second);

    QFont m_font;
    QRawFont m_raw;
    double m_ascent = 0;
    double m_lineHeight = 0;
    // Latin-1 characters and their pairs, nearly every text of a report, in
    // tables read by index; other characters in hashes.
    static constexpr int tableSize = 256;
    std::vector<Glyph> m_latinGlyphs;
    std::vector<double> m_latinPairs; // infinite until learnt
    QHash<char16_t, Glyph> m_glyphs;
    QHash<quint32, double> m_pairs;
};

} // namespace korva::report
