// A TrueType font as a PDF composite font: glyphs addressed by their ids
// (Identity-H), widths of the glyphs used, a ToUnicode map so the text can be
// searched and copied, and the font program cut down to the glyphs used.
#pragma once

#include <QByteArray>
#include <QRawFont>

#include <vector>

namespace korva::report {

class PdfFont
{
public:
    explicit PdfFont(const QRawFont &font);
    // The same for every size of one font file.
    static QByteArray faceKey(const QRawFont &font);

    const QRawFont &rawFont() const { return m_font; }
    // False for fonts without TrueType outlines; their glyphs are drawn as paths.
    bool embeddable() const { return m_embeddable; }

    void use(quint32 glyph);
    // In thousandths of the font size, as the PDF's width table says.
    double advance(quint32 glyph) const;

    QByteArray baseName() const { return m_baseName; }
    QByteArray descriptor(const QByteArray &name) const; // without the font file reference
    QByteArray widths() const;     // the W array
    QByteArray toUnicode() const;  // the CMap stream's text
    QByteArray subset() const;     // the TrueType program with the used glyphs only

private:
    QRawFont m_font;
    bool m_embeddable = false;
    QByteArray m_head, m_hhea, m_hmtx, m_maxp, m_loca, m_glyf;
    int m_glyphCount = 0;
    int m_metricCount = 0;
    int m_unitsPerEm = 1000;
    bool m_longOffsets = false;
    std::vector<bool> m_used;
    std::vector<double> m_advances; // in thousandths of the font size
    QByteArray m_baseName;

    QByteArray glyphData(quint32 glyph) const;
};

} // namespace korva::report
