// The PDF font: tables read from the raw font, the program rebuilt with the
// unused glyphs emptied so glyph ids stay those the shaping gave.
#include "platform/report/pdffont.h"

#include "platform/report/pdfsyntax.h"

#include <QString>

#include <algorithm>
#include <map>

namespace korva::report {

namespace {

// Prepares a raw font for embedding in a PDF. The constructor reads the tables and works out the
// advances, use marks each glyph drawn, and widths, toUnicode and subset build their output from
// those marks, so they belong after the last glyph is drawn. Glyph ids are never renumbered, which
// lets page content be written before the subset exists. Table reads come down to the function
// below, which gives 0 outside the data, so a short table reads as zeros.
quint8 u8(const QByteArray &data, qsizetype at)
{
    return at >= 0 && at < data.size() ? quint8(data[at]) : 0;
}

quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16((u8(data, at) << 8) | u8(data, at + 1));
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return (quint32(u16(data, at)) << 16) | u16(data, at + 2);
}

// Big-endian, as font files are. Unlike the readers this checks no range: the two bytes must
// already exist.
void put16(QByteArray &data, qsizetype at, quint16 value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value);
}

void put32(QByteArray &data, qsizetype at, quint32 value)
{
    put16(data, at, quint16(value >> 16));
    put16(data, at + 2, quint16(value));
}

void append32(QByteArray &data, quint32 value)
{
    data.append(4, '\0');
    put32(data, data.size() - 4, value);
}

// Sums big-endian 32-bit words, wrapping on overflow. Missing bytes at the end count as zeros, so
// bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304, and padding a table does not
// change its sum.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = (word << 8) | (at + i < data.size() ? quint8(data[at + i]) : 0);
        sum += word;
    }
    return sum;
}

// The glyphs a composite glyph is built from.
std::vector<quint16> components(const QByteArray &glyph)
{
    std::vector<quint16> result;
    // A negative contour count marks a composite glyph; its component records start after the
    // 10-byte header.
    if (glyph.size() < 10 || s16(glyph, 0) >= 0)
        return result;
    constexpr quint16 wordArguments = 0x1, scale = 0x8, moreComponents = 0x20, xyScale = 0x40, twoByTwo = 0x80;
    qsizetype at = 10;
    quint16 flags = 0;
    do {
        flags = u16(glyph, at);
        result.push_back(u16(glyph, at + 2));
        // Steps over flags and glyph id (4 bytes), then the arguments and any transform. Flags
        // 0x29 mean word arguments, one scale and another record: 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & wordArguments) ? 4 : 2);
        if (flags & scale)
            at += 2;
        else if (flags & xyScale)
            at += 4;
        else if (flags & twoByTwo)
            at += 8;
    } while ((flags & moreComponents) && at < glyph.size());
    return result;
}

// The PostScript name in the font's naming table, empty when it has none.
QByteArray postScriptName(const QByteArray &names)
{
    const int count = u16(names, 2);
    const qsizetype strings = u16(names, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const quint16 platform = u16(names, record);
        // Name id 6 is the PostScript name. The first record for platform 1 (one byte a character)
        // or 3 (two bytes) wins.
        if (u16(names, record + 6) != 6 || (platform != 1 && platform != 3))
            continue;
        const qsizetype at = strings + u16(names, record + 10);
        const int length = u16(names, record + 8);
        QByteArray name;
        for (qsizetype c = 0; c < length; c += (platform == 3 ? 2 : 1))
            name += char(platform == 3 ? u16(names, at + c) : u8(names, at + c));
        return name;
    }
    return {};
}

} // namespace

PdfFont::PdfFont(const QRawFont &font) : m_font(font)
{
    m_head = font.fontTable("head");
    m_hhea = font.fontTable("hhea");
    m_hmtx = font.fontTable("hmtx");
    m_maxp = font.fontTable("maxp");
    m_loca = font.fontTable("loca");
    m_glyf = font.fontTable("glyf");
    // The minimum sizes reach just past the last field read from each table, such as 34 + 2 in
    // hhea. A font without TrueType outlines fails here, and the canvas draws its glyphs as paths.
    m_embeddable = m_head.size() >= 54 && m_hhea.size() >= 36 && m_maxp.size() >= 6 && !m_loca.isEmpty()
                   && !m_glyf.isEmpty() && !m_hmtx.isEmpty();
    if (m_embeddable) {
        // The floor of 16 also keeps a zero in the table out of the divisions below.
        m_unitsPerEm = std::max<int>(16, u16(m_head, 18));
        m_longOffsets = s16(m_head, 50) == 1;
        m_glyphCount = u16(m_maxp, 4);
        // A full metric takes 4 bytes, so a 40-byte table caps the count at 10 whatever the header
        // claims.
        m_metricCount = std::clamp<int>(u16(m_hhea, 34), 1, int(m_hmtx.size() / 4));
        m_used.assign(m_glyphCount, false);
        if (m_glyphCount > 0)
            m_used[0] = true; // .notdef
        // Read for every glyph drawn: once from the table, as doubles.
        m_advances.resize(size_t(m_glyphCount));
        // Glyphs past the last metric repeat its advance: with 3 metrics, glyph 7 reads entry 2,
        // at byte 8. Advances are in thousandths of the font size, so 1229 units of 2048 become
        // about 600.1.
        for (int glyph = 0; glyph < m_glyphCount; ++glyph)
            m_advances[size_t(glyph)] = u16(m_hmtx, qsizetype(std::min(glyph, m_metricCount - 1)) * 4) * 1000.0 / m_unitsPerEm;
    }
    QString name = QString::fromLatin1(postScriptName(font.fontTable("name")));
    if (name.isEmpty())
        name = font.familyName() + u'-' + font.styleName();
    name.remove(u' ');
    // Characters that would end or escape a PDF name, and those outside printable ASCII, become
    // underscores.
    for (const QChar c : std::as_const(name))
        m_baseName += (c.unicode() > 32 && c.unicode() < 127 && !QStringLiteral("()<>[]{}/%#").contains(c))
                          ? char(c.unicode())
                          : '_';
}

QByteArray PdfFont::faceKey(const QRawFont &font)
{
    // The zero byte keeps the two names apart, so "AB" with "C" differs from "A" with "BC". Size
    // is not in the key.
    return font.fontTable("head").left(54) + font.familyName().toUtf8() + '\0' + font.styleName().toUtf8();
}

void PdfFont::use(quint32 glyph)
{
    // Also ignores every glyph of a font that is not embeddable, as m_used is then empty.
    if (glyph < m_used.size())
        m_used[glyph] = true;
}

double PdfFont::advance(quint32 glyph) const
{
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

QByteArray PdfFont::glyphData(quint32 glyph) const
{
    if (int(glyph) >= m_glyphCount)
        return {};
    const auto offset = [&](quint32 index) -> qsizetype {
        // Short offsets are stored halved, long ones in bytes.
        return m_longOffsets ? qsizetype(u32(m_loca, index * 4)) : qsizetype(u16(m_loca, index * 2)) * 2;
    };
    const qsizetype from = offset(glyph);
    const qsizetype to = offset(glyph + 1);
    // Equal offsets are normal: a glyph without an outline, such as a space.
    if (to <= from || to > m_glyf.size())
        return {};
    return m_glyf.mid(from, to - from);
}

QByteArray PdfFont::descriptor(const QByteArray &name) const
{
    const auto scaled = [&](int value) { return QByteArray::number(qRound(value * 1000.0 / m_unitsPerEm)); };
    // The cap height repeats the ascent. The dictionary is left open for the caller to complete.
    return "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" + scaled(s16(m_head, 36))
           + ' ' + scaled(s16(m_head, 38)) + ' ' + scaled(s16(m_head, 40)) + ' ' + scaled(s16(m_head, 42))
           + "] /ItalicAngle 0 /Ascent " + scaled(s16(m_hhea, 4)) + " /Descent " + scaled(s16(m_hhea, 6))
           + " /CapHeight " + scaled(s16(m_hhea, 4)) + " /StemV 80";
}

QByteArray PdfFont::widths() const
{
    QByteArray w = "[";
    for (int glyph = 0; glyph < m_glyphCount;) {
        if (!m_used[glyph]) {
            ++glyph;
            continue;
        }
        // Each run of used glyphs becomes its first id and a list of widths. Glyphs 0, 5 and 6
        // give 0 [500.00] 5 [600.00 250.00].
        w += QByteArray::number(glyph) + " [";
        for (; glyph < m_glyphCount && m_used[glyph]; ++glyph)
            w += QByteArray::number(advance(glyph), 'f', 2) + ' ';
        w.chop(1);
        w += "] ";
    }
    w += ']';
    return w;
}

QByteArray PdfFont::toUnicode() const
{
    // The character of each glyph: the font's own map read backwards, the
    // first character wins (as Qt's PDF engine does). The planes past the
    // first (emoji, rarer ideographs) are read only while a glyph used still
    // has no character, so a Latin font costs no more than one plane.
    const qsizetype wanted = std::count(m_used.cbegin() + (m_used.empty() ? 0 : 1), m_used.cend(), true);
    std::map<quint32, char32_t> character;
    for (char32_t plane = 0; plane <= 2 && qsizetype(character.size()) < wanted; ++plane) {
        std::vector<char32_t> codes;
        QString text;
        for (char32_t c = plane == 0 ? 0x20 : plane << 16; c <= ((plane << 16) | 0xFFFD); ++c) {
            // Surrogate codes are not characters by themselves. Skipping them keeps codes in step
            // with the glyphs returned for the text.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            codes.push_back(c);
            if (QChar::requiresSurrogates(c)) {
                text += QChar(QChar::highSurrogate(c));
                text += QChar(QChar::lowSurrogate(c));
            } else {
                text += QChar(c);
            }
        }
        // One glyph per character, a pair of surrogates being one.
        const QList<quint32> glyphs = m_font.glyphIndexesForString(text);
        for (size_t i = 0; i < size_t(glyphs.size()) && i < codes.size(); ++i) {
            // emplace leaves an existing entry alone: when U+0020 and U+00A0 share a glyph, it
            // stays U+0020.
            if (glyphs[i] != 0 && glyphs[i] < m_used.size() && m_used[glyphs[i]])
                character.emplace(glyphs[i], codes[i]);
        }
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = character.cbegin();
    while (it != character.cend()) {
        QByteArray block;
        int count = 0;
        // A bfchar block may hold at most 100 entries and states its count first, so it is built
        // before its header: 250 glyphs make blocks of 100, 100 and 50.
        for (; it != character.cend() && count < 100; ++it, ++count) {
            block += '<';
            pdf::appendHex16(block, it->first);
            block += "> <";
            if (QChar::requiresSurrogates(it->second)) {
                pdf::appendHex16(block, QChar::highSurrogate(it->second));
                pdf::appendHex16(block, QChar::lowSurrogate(it->second));
            } else {
                pdf::appendHex16(block, it->second);
            }
            block += ">\n";
        }
        cmap += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

QByteArray PdfFont::subset() const
{
    // Composite glyphs keep the glyphs they are made of.
    std::vector<bool> keep = m_used;
    for (int glyph = 0; glyph < m_glyphCount; ++glyph) {
        if (!m_used[glyph])
            continue;
        std::vector<quint16> pending = components(glyphData(glyph));
        while (!pending.empty()) {
            const quint16 part = pending.back();
            pending.pop_back();
            // Parts may be composites themselves. Testing keep first visits each part once and
            // ends the loop even if glyphs refer to each other.
            if (part < keep.size() && !keep[part]) {
                keep[part] = true;
                const std::vector<quint16> more = components(glyphData(part));
                pending.insert(pending.end(), more.begin(), more.end());
            }
        }
    }
    QByteArray glyf;
    QByteArray loca;
    for (int glyph = 0; glyph < m_glyphCount; ++glyph) {
        // Every glyph gets an offset, kept or not. A dropped one shares the next glyph's offset
        // and so reads as empty, leaving all ids in place.
        append32(loca, quint32(glyf.size()));
        if (keep[glyph]) {
            glyf += glyphData(glyph);
            glyf.append((4 - glyf.size() % 4) % 4, '\0');
        }
    }
    // One more offset than glyphs, so the last glyph has an end.
    append32(loca, quint32(glyf.size()));
    QByteArray head = m_head;
    put32(head, 8, 0);  // checksum adjustment, set below
    // The offsets were rebuilt as 32-bit values, whatever the source font used.
    put16(head, 50, 1); // long offsets

    // Tables in tag order, as the file's directory wants them.
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char *tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        const QByteArray name(tag);
        QByteArray data = name == "glyf"   ? glyf
                          : name == "loca" ? loca
                          : name == "head" ? head
                                           : m_font.fontTable(tag);
        // The hinting tables (cvt, fpgm, prep) are optional; a missing one must not be counted in
        // the directory.
        if (!data.isEmpty())
            tables.emplace_back(name, data);
    }
    const quint16 count = quint16(tables.size());
    quint16 power = 1, selector = 0;
    // Finds the largest power of two within the count for the directory's search fields. Nine
    // tables give power 8 and selector 3, so the range is 128 and the shift 144 - 128 = 16.
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray file;
    append32(file, 0x00010000);
    file.append(8, '\0');
    put16(file, 4, count);
    put16(file, 6, power * 16);
    put16(file, 8, selector);
    put16(file, 10, count * 16 - power * 16);
    // Data starts after the 12-byte header and 16 bytes per table: 156 for nine.
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const auto &[tag, data] : tables) {
        file += tag;
        append32(file, checksum(data));
        append32(file, offset);
        append32(file, quint32(data.size()));
        if (tag == "head")
            headAt = offset;
        // The directory keeps the real length, but the offset advances by the padded one, matching
        // the zeros appended below.
        offset += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto &[tag, data] : tables) {
        file += data;
        file.append((4 - data.size() % 4) % 4, '\0');
    }
    // Comes last: the sum covers the whole file with this field still zero, and the directory's
    // checksum for head was taken the same way.
    put32(file, headAt + 8, 0xB1B0AFBA - checksum(file));
    return file;
}

} // namespace korva::report
