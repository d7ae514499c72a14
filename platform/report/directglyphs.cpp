// Direct glyphs: characters and pairs measured once through QTextLayout.
#include "platform/report/directglyphs.h"

#include <QTextLayout>

#include <cmath>
#include <limits>

namespace korva::report {

namespace {

struct Line
{
    QList<QGlyphRun> runs;
    double height = 0;
};

// Shapes the text as one line: the huge width leaves no reason to wrap, and only one line is
// created.
Line shapedLine(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    return {layout.glyphRuns(), line.height()};
}

// Accepts a UTF-16 unit that can be placed on its own. Half of a surrogate pair cannot, nor can
// marks that attach to a neighbour; Script_Common lets in digits, spaces and punctuation.
bool simpleCharacter(char16_t c)
{
    const QChar ch(c);
    if (ch.isSurrogate())
        return false;
    switch (ch.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    return (ch.script() == QChar::Script_Latin || ch.script() == QChar::Script_Common)
           && ch.direction() != QChar::DirR && ch.direction() != QChar::DirAL;
}

} // namespace

DirectGlyphs::DirectGlyphs(const QFont &font)
    : m_font(font), m_raw(QRawFont::fromFont(font)), m_latinGlyphs(tableSize),
      m_latinPairs(tableSize * tableSize, std::numeric_limits<double>::infinity())
{
    // A shaped glyph's position lies on the baseline, so its y is the distance from the line's
    // top; without a run m_ascent stays 0.
    const Line sample = shapedLine(QStringLiteral("0"), font);
    m_lineHeight = sample.height;
    if (!sample.runs.isEmpty() && !sample.runs[0].positions().isEmpty())
        m_ascent = sample.runs[0].positions()[0].y();
}

DirectGlyphs::Glyph DirectGlyphs::learnGlyph(char16_t c) const
{
    Glyph g;
    g.learnt = true;
    if (simpleCharacter(c) && m_raw.isValid()) {
        const QList<quint32> indexes = m_raw.glyphIndexesForString(QString(QChar(c)));
        // Index 0 is the font's missing glyph. Such a character stays not simple, and learnt is
        // already set, so it is not looked up again.
        if (indexes.size() == 1 && indexes[0] != 0) {
            g.index = indexes[0];
            g.advance = m_raw.advancesForGlyphIndexes(indexes)[0].x();
            g.simple = true;
        }
    }
    return g;
}

const DirectGlyphs::Glyph &DirectGlyphs::glyph(char16_t c)
{
    if (c < tableSize) {
        Glyph &g = m_latinGlyphs[c];
        if (!g.learnt)
            g = learnGlyph(c);
        return g;
    }
    auto it = m_glyphs.constFind(c);
    if (it != m_glyphs.cend())
        return *it;
    return *m_glyphs.insert(c, learnGlyph(c));
}

// NaN marks a refused pair and is remembered, while infinity means not yet asked. A pair counts
// only if the shaper kept one run, this very font and the two glyphs of the separate characters; a
// ligature fails, having one glyph.
double DirectGlyphs::learnPair(char16_t first, char16_t second)
{
    double distance = std::numeric_limits<double>::quiet_NaN();
    const QChar pair[2] = {QChar(first), QChar(second)};
    const Line line = shapedLine(QString(pair, 2), m_font);
    if (line.runs.size() == 1 && line.runs[0].rawFont() == m_raw) {
        const QList<quint32> indexes = line.runs[0].glyphIndexes();
        if (indexes.size() == 2 && indexes[0] == glyph(first).index && indexes[1] == glyph(second).index)
            distance = line.runs[0].positions()[1].x() - line.runs[0].positions()[0].x();
    }
    return distance;
}

double DirectGlyphs::pairDistance(char16_t first, char16_t second)
{
    if (first < tableSize && second < tableSize) {
        double &distance = m_latinPairs[size_t(first) * tableSize + second];
        if (std::isinf(distance))
            distance = learnPair(first, second);
        return distance;
    }
    const quint32 key = quint32(first) << 16 | second;
    auto it = m_pairs.constFind(key);
    if (it != m_pairs.cend())
        return *it;
    return *m_pairs.insert(key, learnPair(first, second));
}

// Adds up pair distances and ends with the last character's advance: with a distance of 6 and a
// final advance of 7, two glyphs stand at 0 and 6 and width is 13. On false the vectors may be
// partly filled and width is untouched.
bool DirectGlyphs::place(const QString &text, std::vector<quint32> &glyphs, std::vector<QPointF> &positions,
                         double &width)
{
    const qsizetype n = text.size();
    if (n == 0)
        return false;
    glyphs.resize(size_t(n));
    positions.resize(size_t(n));
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Learning a pair may insert into m_glyphs and invalidate this reference, so index is read
        // before pairDistance, and advance only for the last character, where no pair is asked.
        const Glyph &g = glyph(c);
        if (!g.simple)
            return false;
        glyphs[size_t(i)] = g.index;
        positions[size_t(i)] = QPointF(x, m_ascent);
        const double step = i + 1 < n ? pairDistance(c, text[i + 1].unicode()) : g.advance;
        if (std::isnan(step))
            return false;
        x += step;
    }
    width = x;
    return true;
}

} // namespace korva::report
