// The PDF writer on its own: the file's structure, glyphs where the shaping
// put them, the cut-down fonts and their tags, images with transparency, clipping, fonts
// without TrueType outlines and a device that fails.
#include "platform/report/pdfcanvas.h"
#include "platform/report/pdffont.h"
#include "platform/report/pdfwriter.h"
#include "platform/report/textmetrics.h"

#include <QBuffer>
#include <QFile>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <set>
#include <poppler-qt6.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace korva::report;

namespace {

// Canvas coordinates and font sizes are in these units. The tests divide by it to get points, in
// which poppler reports its boxes.
constexpr double grid = TextMetrics::unitsPerPoint; // grid units per point
// About 297.6 by 419.5 points. beginPage takes millimetres, unlike the drawing calls, which take
// grid units.
const QSizeF a6(105, 148);                           // millimetres

// 14-point Arial (Liberation Sans) in grid pixels, as reports draw it.
QFont reportFont(bool bold = false)
{
    // The substitutions have to be in place before the font is resolved, as the tests expect
    // Liberation Sans wherever Arial is asked for.
    TextMetrics::ensureFontSubstitutions();
    QFont font(QStringLiteral("Arial"), 14);
    font.setBold(bold);
    return TextMetrics::layoutFont(font);
}

// Shapes a text as one line: no width is set, so nothing wraps. Each font used gives a run of its
// own, so a text with fallback characters returns several and the callers loop over them.
QList<QGlyphRun> shaped(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// A file of the given pages, each drawn by the callback on a canvas.
QByteArray pdf(int pages, const std::function<void(PdfCanvas &, int)> &draw, bool *finished = nullptr)
{
    // The whole file is built in memory. Pages are opened, drawn and closed one after another, and
    // the bytes are taken after finish, which completes the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PdfWriter writer(buffer);
    writer.setTitle(QStringLiteral("Remessa à vista"));
    PdfCanvas canvas(writer);
    for (int page = 0; page < pages; ++page) {
        canvas.beginPage(a6);
        draw(canvas, page);
        canvas.endPage();
    }
    const bool ok = writer.finish();
    // A caller that leaves the pointer out gets the bytes whether or not the writing succeeded;
    // the test then notices a bad file when it loads it.
    if (finished)
        *finished = ok;
    return buffer.data();
}

// Gives a null pointer when poppler cannot read the data, so the tests assert the result before
// using it.
std::unique_ptr<Poppler::Document> load(const QByteArray &data)
{
    return Poppler::Document::loadFromData(data);
}

// The first page's content stream, inflated: the first stream of the file.
QByteArray firstPageContent(const QByteArray &file)
{
    // Latin-1 turns each byte into one character, so positions in the match are also byte
    // positions in the file. UTF-8 would shift them at the first binary byte.
    const QRegularExpressionMatch stream =
        QRegularExpression("/FlateDecode /Length (\\d+) >>\nstream\n").match(QString::fromLatin1(file));
    if (!stream.hasMatch())
        return {};
    // The length comes from the stream's dictionary, since the compressed bytes could contain
    // anything a search might look for. The hint put before them is 1,048,576 bytes; its own
    // length of 4 is passed because the literal begins with a zero byte, where a plain string
    // would end.
    const QByteArray deflated = file.mid(stream.capturedEnd(), stream.captured(1).toLongLong());
    // qUncompress wants zlib's data after a big-endian size hint.
    return qUncompress(QByteArray("\x00\x10\x00\x00", 4) + deflated);
}

// Counts pixels darker than mid-grey. QRect's bottom and right are the last row and column inside
// it, hence the inclusive loops. At 72 dots per inch the area can be read in points.
int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

TEST(PdfWriter, TheCrossReferenceTablePointsAtEveryObject)
{
    const QByteArray file = pdf(3, [&](PdfCanvas &canvas, int page) {
        for (const QGlyphRun &run : shaped(QStringLiteral("Página %1").arg(page + 1), reportFont()))
            drawGlyphRun(canvas, QPointF(100, 200), run);
        canvas.drawLine(QPointF(0, 0), QPointF(500, 500));
    });
    ASSERT_TRUE(file.startsWith("%PDF-1.4\n"));
    // The offset is read from the end of the file, as a PDF reader does: the number after
    // startxref gives the byte where the table begins.
    const QRegularExpressionMatch start = QRegularExpression("startxref\n(\\d+)\n%%EOF\n$").match(QString::fromLatin1(file));
    ASSERT_TRUE(start.hasMatch());
    const qsizetype xref = start.captured(1).toLongLong();
    ASSERT_TRUE(file.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> lines = file.mid(xref).split('\n');
    const int count = lines[1].split(' ')[1].toInt();
    ASSERT_GT(count, 10);
    int objects = 0;
    for (int object = 1; object < count; ++object) {
        const QByteArray entry = lines[2 + object];
        ASSERT_EQ(entry.size(), 19) << object; // each entry is 20 bytes with its line end
        // An entry is a ten-digit offset, a space, a five-digit generation, a space and a letter
        // at index 17: n for an object in use. The offset must lead to the object's own header.
        if (entry[17] == 'n') {
            ++objects;
            EXPECT_TRUE(file.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(object) + " 0 obj\n")) << object;
        }
    }
    // The count includes object 0, which is free. Any other entry not in use would be a number
    // handed out without its object being written.
    EXPECT_EQ(objects, count - 1);

    const auto document = load(file);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 3);
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Remessa à vista"));
    EXPECT_NEAR(document->page(0)->pageSizeF().width(), 105 * 72 / 25.4, 0.01);
    EXPECT_EQ(document->page(2)->text(QRectF()), QStringLiteral("Página 3"));
}

TEST(PdfWriter, GlyphsSitWhereTheShapingPutThemAndReadBackAsTheirText)
{
    // Kerned pairs (AV, To, Ta), accents and a bold face beside the regular one.
    const QString text = QStringLiteral("AVATAR Tomada ação Ínclita");
    const QFont regular = reportFont();
    const QFont bold = reportFont(true);
    const QPointF origin(150, 300);
    // The runs are shaped once and used twice, for the drawing and for the expected positions.
    std::vector<std::pair<QFont, QList<QGlyphRun>>> lines{{regular, shaped(text, regular)}, {bold, shaped(text, bold)}};
    const QByteArray file = pdf(1, [&](PdfCanvas &canvas, int) {
        for (size_t l = 0; l < lines.size(); ++l)
            for (const QGlyphRun &run : lines[l].second)
                drawGlyphRun(canvas, origin + QPointF(0, 300.0 * l), run);
    });
    const auto document = load(file);
    ASSERT_TRUE(document);
    const auto page = document->page(0);
    // simplified turns the line break into a single space, so the page should read as the text
    // twice.
    EXPECT_EQ(page->text(QRectF()).simplified(), (text + u' ' + text).simplified());

    // Every glyph's left edge where the run says, to a tenth of a point.
    QList<double> expected;
    // Run positions are relative to the drawing's origin, so the origin is added before converting
    // to points. There is one entry per glyph, spaces included.
    for (size_t l = 0; l < lines.size(); ++l)
        for (const QGlyphRun &run : lines[l].second)
            for (const QPointF &p : run.positions())
                expected.append((origin.x() + p.x()) / grid);
    QList<double> found;
    for (const auto &box : page->textList())
        for (int c = 0; c < box->text().size(); ++c)
            found.append(box->charBoundingBox(c).left());
    // The text has 26 characters, 3 of them spaces. Two lines give 52 expected positions and 46
    // boxes, provided each character has one glyph.
    ASSERT_EQ(found.size(), expected.size() - 2 * text.count(u' ')); // poppler keeps no boxes for spaces
    qsizetype e = 0;
    const QString both = text + text;
    for (qsizetype f = 0; f < found.size(); ++f, ++e) {
        // Skipping the spaces keeps the two lists in step. After the six letters of AVATAR both
        // indexes are 6, where the text has a space, so the expected one moves on to 7, the T of
        // Tomada.
        while (both[e] == u' ')
            ++e;
        EXPECT_NEAR(found[f], expected[e], 0.1) << both[e].toLatin1() << " at " << e;
    }
}

// Glyph ids go into the page as the two bytes of a literal string; those
// that hold a parenthesis, a backslash or a carriage return are escaped.
TEST(PdfWriter, EveryPrintableCharacterReadsBackWhateverBytesItsGlyphIdHolds)
{
    QString text;
    // The 94 printable ASCII characters and the 8 accented letters make 102, drawn as five lines
    // of 20 and one of 2.
    for (char16_t c = 33; c < 127; ++c)
        text += QChar(c);
    text += QStringLiteral("ÁÉÍÓÚçãõ");
    std::vector<QList<QGlyphRun>> lines; // short enough to stay on the page
    std::set<int> bytes;
    for (qsizetype from = 0; from < text.size(); from += 20) {
        lines.push_back(shaped(text.mid(from, 20), reportFont()));
        for (const QGlyphRun &run : lines.back())
            for (const quint32 glyph : run.glyphIndexes())
                bytes.insert({int(glyph >> 8), int(glyph & 0xFF)});
    }
    // Makes sure the font puts the escaping to the test. With a font numbered differently the text
    // could read back well without one escaped byte.
    for (const int escaped : {'(', ')', '\\', '\r'})
        ASSERT_TRUE(bytes.count(escaped)) << "no glyph id holds byte " << escaped;

    const auto document = load(pdf(1, [&](PdfCanvas &canvas, int) {
        for (size_t l = 0; l < lines.size(); ++l)
            for (const QGlyphRun &run : lines[l])
                drawGlyphRun(canvas, QPointF(50, 200 + 150.0 * l), run);
    }));
    ASSERT_TRUE(document);
    // Poppler puts a line break between the drawn lines, which the text does not have.
    EXPECT_EQ(document->page(0)->text(QRectF()).remove(u'\n').toStdString(), text.toStdString());
}

TEST(PdfWriter, TextsInARowShareOneTextObjectAndEachLandsWhereItWasDrawn)
{
    struct Case
    {
        const char *text;
        bool bold;
        QPointF origin; // grid units
    };
    // Moves right, down, left and up, by fractions of a unit, across a change of font and back.
    const Case cases[] = {
        {"Caixa", false, {100, 200}},          {"000123", false, {900, 200}},
        {"12,345", false, {1503.37, 200}},     {"Total", true, {100, 612.51}},
        {"Cliente", false, {60.004, 1000.25}}, {"Página", false, {2000, 450.5}},
    };
    std::vector<QList<QGlyphRun>> runs;
    // The runs keep the order of the cases, so one index finds both the text's origin and its
    // glyphs.
    for (const Case &c : cases)
        runs.push_back(shaped(QString::fromUtf8(c.text), reportFont(c.bold)));
    const QByteArray file = pdf(1, [&](PdfCanvas &canvas, int) {
        for (size_t i = 0; i < runs.size(); ++i)
            for (const QGlyphRun &run : runs[i])
                drawGlyphRun(canvas, cases[i].origin, run);
    });
    const QByteArray content = firstPageContent(file);
    ASSERT_FALSE(content.isEmpty());
    // One text object and one absolute matrix for six texts mean that the later ones are placed by
    // moves relative to the one before.
    EXPECT_EQ(content.count("BT"), 1) << content.constData();
    EXPECT_EQ(content.count(" Tf"), 3) << content.constData(); // regular, bold, regular
    EXPECT_EQ(content.count(" Tm"), 1) << content.constData();

    const auto document = load(file);
    ASSERT_TRUE(document);
    const auto boxes = document->page(0)->textList();
    // Each text is a single word, so poppler returns one box per case and the text is enough to
    // find it.
    ASSERT_EQ(boxes.size(), std::size(cases));
    std::optional<double> rise; // from the drawing's baseline to the box's top, the same for every text
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const auto &b) { return b->text() == text; });
        ASSERT_NE(box, boxes.end()) << c.text;
        const QRectF found = (*box)->boundingBox();
        // The loop variable refers into the array, so its address minus the array's start is the
        // case's index. An origin of 1503.37 units is expected at about 150.34 points.
        EXPECT_NEAR(found.left(), (c.origin.x() + runs[&c - cases][0].positions()[0].x()) / grid, 0.1) << c.text;
        // The distance between baseline and box top depends on the font, so the first case
        // measures it and the others must match. With relative moves a rounding error would add up
        // from text to text, and the 0.01 point limit catches that.
        if (!rise)
            rise = found.top() - c.origin.y() / grid;
        EXPECT_NEAR(found.top() - c.origin.y() / grid, *rise, 0.01) << c.text;
    }
}

TEST(PdfWriter, TheLinesOfAWrappedTextStayApart)
{
    // A wrapped text's lines come as one run; each line starts where its own first glyph is.
    const QString text = QStringLiteral("Uma observação comprida que precisa quebrar em várias linhas");
    QTextLayout layout(text, reportFont());
    QStringList expected;
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1200);
        line.setPosition(QPointF(0, 180.0 * line.lineNumber()));
        // A line's range includes the space it was broken at, which poppler does not return.
        expected.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    ASSERT_GE(expected.size(), 3);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // With all lines in one run, the change in the glyphs' vertical positions is what separates
    // them; a writer that ignored it would string the lines together.
    ASSERT_EQ(runs.size(), 1);
    const auto document = load(pdf(1, [&](PdfCanvas &canvas, int) { drawGlyphRun(canvas, QPointF(100, 100), runs[0]); }));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->page(0)->text(QRectF()).trimmed().split(u'\n'), expected);
}

TEST(PdfWriter, CharactersOfFallbackFontsAreEmbeddedFromTheirOwnFontsAndReadBack)
{
    // Liberation Sans has none of the check mark, the ideograph and the
    // emoji: the shaping takes them from the fallback families, the one
    // beyond the first plane included.
    const QString text = QString::fromUtf8("Conferido ✓ 中 😀 ok");
    const QList<QGlyphRun> runs = shaped(text, reportFont());
    QStringList families;
    for (const QGlyphRun &run : runs)
        families.append(run.rawFont().familyName().toLower());
    // The shaping returns to the report font after the symbols, so the same family can appear in
    // several runs.
    families.removeDuplicates();
    families.sort();
    // Checks the ground the test stands on: with other fonts installed the fallback could pick
    // other families, and the names expected below would not apply.
    EXPECT_EQ(families.join(", ").toStdString(), "dejavu sans, droid sans fallback, liberation sans");
    const auto document = load(pdf(1, [&](PdfCanvas &canvas, int) {
        for (const QGlyphRun &run : runs)
            drawGlyphRun(canvas, QPointF(100, 300), run);
    }));
    ASSERT_TRUE(document);
    // The emoji lies beyond the first plane, so its text takes two UTF-16 units, a surrogate pair,
    // and both must survive the way back.
    EXPECT_EQ(document->page(0)->text(QRectF()).simplified(), text);
    QStringList embedded;
    for (const Poppler::FontInfo &font : document->fonts())
        embedded.append(font.name().section(u'+', 1));
    embedded.sort();
    EXPECT_EQ(embedded.join(", ").toStdString(), "DejaVuSans, DroidSansFallback, LiberationSans");
}

// Files merged later keep the fonts of each: a tag taken from the subset's
// glyphs keeps two different subsets of one font apart.
TEST(PdfWriter, SubsetsOfOneFontWithOtherGlyphsHaveOtherTags)
{
    const auto embeddedName = [](const QString &text) {
        const QList<QGlyphRun> runs = shaped(text, reportFont());
        const auto document = load(pdf(1, [&](PdfCanvas &canvas, int) {
            for (const QGlyphRun &run : runs)
                drawGlyphRun(canvas, QPointF(100, 300), run);
        }));
        const QList<Poppler::FontInfo> fonts = document ? document->fonts() : QList<Poppler::FontInfo>{};
        // With no font or more than one the result is a text such as "2 fonts", which fails the
        // pattern below and shows the count in the message.
        return fonts.size() == 1 ? fonts[0].name() : QStringLiteral("%1 fonts").arg(fonts.size());
    };
    const QString caixa = embeddedName(QStringLiteral("Caixa"));
    const QString romaneio = embeddedName(QStringLiteral("Romaneio"));
    for (const QString &name : {caixa, romaneio})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+LiberationSans$")).match(name).hasMatch()) << name.toStdString();
    // Only the tags before the plus sign are compared, because the name after it is the same in
    // both.
    EXPECT_NE(caixa.section(u'+', 0, 0), romaneio.section(u'+', 0, 0));
    EXPECT_EQ(embeddedName(QStringLiteral("Caixa")), caixa); // the same subset, the same tag
}

TEST(PdfWriter, TheEmbeddedFontHoldsOnlyTheGlyphsUsed)
{
    const QRawFont raw = QRawFont::fromFont(reportFont());
    PdfFont font(raw);
    ASSERT_TRUE(font.embeddable());
    const QList<quint32> used = raw.glyphIndexesForString(QStringLiteral("Aé"));
    // Z has an outline in the full font and is not marked as used, so it shows what the subset
    // leaves out.
    const quint32 unused = raw.glyphIndexesForString(QStringLiteral("Z"))[0];
    for (const quint32 glyph : used)
        font.use(glyph);
    const QByteArray subset = font.subset();
    EXPECT_LT(subset.size(), QRawFont(raw).fontTable("glyf").size() / 10);

    // The subset is loaded as a font of its own and asked for the original ids, so the glyphs must
    // keep their numbers after the cut.
    const QRawFont loaded(subset, 100);
    ASSERT_TRUE(loaded.isValid());
    for (const quint32 glyph : used)
        EXPECT_FALSE(loaded.pathForGlyph(glyph).isEmpty()) << glyph;
    EXPECT_TRUE(loaded.pathForGlyph(unused).isEmpty());
    // The subset is loaded at 100 pixels and the original at the layout's size, so the original
    // advance is scaled to 100 before comparing.
    EXPECT_NEAR(loaded.advancesForGlyphIndexes(used)[0].x(), raw.advancesForGlyphIndexes(used)[0].x() * 100 / raw.pixelSize(), 0.5);
    EXPECT_TRUE(font.toUnicode().contains("<00E9>")); // é, for search and copy
}

TEST(PdfWriter, ImagesKeepTheirTransparencyAndClipsCut)
{
    QImage logo(40, 20, QImage::Format_ARGB32);
    // A new image has undefined pixels; the fill makes the right half transparent before the left
    // half is painted red.
    logo.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            logo.setPixelColor(x, y, Qt::red);
    const QByteArray file = pdf(1, [&](PdfCanvas &canvas, int) {
        canvas.drawImage(QRectF(0, 0, 400, 200), logo); // 40 x 20 points
        // The clip covers 30 by 20 points from 40 points down, and the row of Ms is far wider than
        // that. popClip ends it again before the page is closed.
        canvas.pushClip(QRectF(0, 400, 300, 200));
        for (const QGlyphRun &run : shaped(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"), reportFont(true)))
            drawGlyphRun(canvas, QPointF(0, 400), run);
        canvas.popClip();
    });
    const auto document = load(file);
    ASSERT_TRUE(document);
    const QImage image = document->page(0)->renderToImage(72, 72);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    // The picture is 40 points wide and its right half transparent, so the paper must show through
    // at 30; a lost mask would leave another colour there.
    EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::white));
    EXPECT_GT(darkPixels(image, QRect(0, 40, 30, 20)), 50);
    // The area starts at column 31, one pixel past the clip's edge, and reaches a little above and
    // below the clip.
    EXPECT_EQ(darkPixels(image, QRect(31, 38, 200, 30)), 0);
}

TEST(PdfWriter, FontsWithoutTrueTypeOutlinesAreDrawnAsOutlines)
{
    const QString cff = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    ASSERT_TRUE(QFile::exists(cff)) << "needs the Debian package fonts-urw-base35";
    const QRawFont raw(cff, 200);
    ASSERT_TRUE(raw.isValid());
    // The premise of the test: a font that could be embedded would not take the path that draws
    // outlines.
    ASSERT_FALSE(PdfFont(raw).embeddable());
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("HHH")));
    // The run is put together by hand, 150 units between letters. With the origin at 100 the three
    // start at 10, 25 and 40 points.
    run.setPositions({QPointF(0, 0), QPointF(150, 0), QPointF(300, 0)});
    const QByteArray file = pdf(1, [&](PdfCanvas &canvas, int) { drawGlyphRun(canvas, QPointF(100, 400), run); });
    const auto document = load(file);
    ASSERT_TRUE(document);
    const QImage image = document->page(0)->renderToImage(72, 72);
    EXPECT_GT(darkPixels(image, QRect(10, 20, 45, 20)), 100);
    // Past the third letter the page must be blank, so letters drawn too large or too far apart
    // are noticed.
    EXPECT_EQ(darkPixels(image, QRect(60, 0, 200, 100)), 0);
}

TEST(PdfWriter, ADeviceThatFailsIsReported)
{
    QBuffer buffer;
    // A buffer opened for reading refuses writes. The writer and the canvas are used as usual all
    // the same, and the failure is asked for once, at finish.
    buffer.open(QIODevice::ReadOnly);
    PdfWriter writer(buffer);
    PdfCanvas canvas(writer);
    canvas.beginPage(a6);
    canvas.drawLine(QPointF(0, 0), QPointF(10, 10));
    canvas.endPage();
    EXPECT_FALSE(writer.finish());

    bool finished = false;
    // The counterpart: the same steps on a writable buffer must report success, so the false above
    // is due to the device. The page is left empty, which has to work as well.
    pdf(1, [](PdfCanvas &, int) {}, &finished);
    EXPECT_TRUE(finished);
}
