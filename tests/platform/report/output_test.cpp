// The PDF device read back with poppler, and the painting of a page.
#include "outputfixture.h"

#include "platform/report/band.h"
#include "platform/report/directglyphs.h"
#include "platform/report/datatext.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"
#include "platform/report/textmetrics.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextLayout>

#include <poppler-qt6.h>

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

// PDF lengths are in points, 72 to the inch of 25.4 mm, while the layout works in millimetres. An
// A4 width of 210 mm comes to about 595.3 points.
constexpr double pointsPerMm = 72.0 / 25.4;

// The dark pixels of an image in an area given in millimetres, at scale pixels per millimetre.
QImage inkOf(const QImage &image, const QRectF &mm, double scale)
{
    // Position and size are rounded to whole pixels: a label of 15 by 10 mm at 8 pixels per
    // millimetre becomes 120 by 80. A new QImage holds undefined pixels, so the loop sets each
    // one, to 0 as well as to 1. The area has to lie inside the image.
    QImage ink(QRectF(mm.topLeft() * scale, mm.size() * scale).toRect().size(), QImage::Format_Mono);
    const QPoint from = (mm.topLeft() * scale).toPoint();
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            ink.setPixel(x, y, qGray(image.pixel(from + QPoint(x, y))) < 128 ? 1 : 0);
    return ink;
}

// Counts the dark pixels of an image made by inkOf: there a pixel's index is 1 for dark and 0 for
// light, so the sum of the indexes is the count.
int inkCount(const QImage &ink)
{
    int count = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            count += ink.pixelIndex(x, y);
    return count;
}

// Compares two inkOf images pixel by pixel from their top left corners. Rounding can leave areas
// of equal millimetre size a row or column apart, so only the part common to both is compared. The
// same shape in another place counts as different.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += a.pixelIndex(x, y) != b.pixelIndex(x, y);
    return count;
}

TEST_F(Output, APdfFileReadsBackWithItsPagesTextsAndPositions)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    const auto layout = report->generate();
    // The pages are indexed without a check further down, so the count has to be settled first.
    ASSERT_EQ(layout->pageCount(), 3);

    const QString file = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));

    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto page = pdf->page(p);
        // One point of slack lets a page size rounded to whole points pass: A4 is about 595.3 by
        // 841.9.
        EXPECT_NEAR(page->pageSizeF().width(), 210 * pointsPerMm, 1.0);
        EXPECT_NEAR(page->pageSizeF().height(), 297 * pointsPerMm, 1.0);
        const QString text = page->text(QRectF());
        EXPECT_TRUE(text.contains("Conferência de Expedição - Analítico")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString("Página %1 de 3").arg(p + 1))) << text.toStdString();
        // The expected weights come from the layout of this very page, so a row that the PDF moved
        // to another page is noticed.
        for (const QString &weight : layout->page(p).textsOf("peso"))
            EXPECT_TRUE(text.contains(weight)) << weight.toStdString();
    }
    // The first row's weight is 1000.5, which the display format and the Brazilian locale turn
    // into 1.000,500. The rows weigh from 1000.5 to 1059.5 without repeats, so this one belongs to
    // the first page alone.
    EXPECT_TRUE(pdf->page(0)->text(QRectF()).contains("1.000,500"));
    EXPECT_FALSE(pdf->page(1)->text(QRectF()).contains("1.000,500"));

    // Words sit where the layout put them.
    const TextItem first = layout->page(0).textsNamed("peso").value(0);
    // Without the flag the test would pass when no box matches, since the checks inside the loop
    // would not run.
    bool found = false;
    for (const auto &box : pdf->page(0)->textList()) {
        if (box->text() == "1.000,500") {
            found = true;
            // The top gets more slack than the left, because poppler derives a box's height from
            // the font and not from the layout's rectangle. Three points are about 1 mm, far less
            // than the 10 mm between rows.
            EXPECT_NEAR(box->boundingBox().left(), first.rect.left() * pointsPerMm, 1.5);
            EXPECT_NEAR(box->boundingBox().top(), first.rect.top() * pointsPerMm, 3.0);
        }
    }
    EXPECT_TRUE(found);

    // The logo is drawn red in its box, the paper around it white.
    const QImage rendered = pdf->page(0)->renderToImage(72, 72);
    // At 72 dots per inch a pixel is a point, so millimetres times pointsPerMm give the pixel. The
    // logo's box starts at the 10 mm margins and measures 36.5 by 15 mm, which puts (28, 17) near
    // its centre; (5, 5) lies in the margin.
    const QColor logo = rendered.pixel(int(28 * pointsPerMm), int(17 * pointsPerMm));
    EXPECT_GT(logo.red(), 240);
    EXPECT_LT(logo.green(), 20);
    EXPECT_EQ(QColor(rendered.pixel(int(5 * pointsPerMm), int(5 * pointsPerMm))), QColor(Qt::white));
}

// The document's title is the one its caller gives, never the file's name:
// none leaves the document untitled.
TEST_F(Output, APdfIsTitledAsItsCallerSays)
{
    for (const QString &title : {QStringLiteral("Conferência de Expedição - Analítico"), QString()}) {
        SCOPED_TRACE(title.toStdString());
        Pipeline pipeline(nullptr, "remessa");
        auto report = shippingReport(&pipeline);
        const QString file = dir.filePath("relatorio.pdf");
        // Both rounds write to the same path, so the second also has to replace the first round's
        // file, title included.
        ASSERT_TRUE(PdfDevice(file, title).write(*report));
        const auto pdf = Poppler::Document::load(file);
        ASSERT_TRUE(pdf);
        EXPECT_EQ(pdf->info("Title"), title);
        // An absent title and an empty one both read as an empty string; the list of keys tells
        // them apart.
        EXPECT_EQ(pdf->infoKeys().contains("Title"), !title.isEmpty());
    }
}

TEST_F(Output, CharactersTheReportFontLacksPrintAsTheirGlyphsOnScreenAndInThePdf)
{
    // An ideograph, a check mark and an emoji, none in Liberation Sans, and
    // last a private-use character no font has: it prints the missing-glyph
    // box, which none of the others may look like.
    const QStringList texts{QString::fromUtf8("中"), QString::fromUtf8("✓"), QString::fromUtf8("😀"),
                            QString(QChar(0xE000))};
    // Index 3, the private-use character. The loops that stop before it cover the three real
    // symbols, and its own box is the picture they are compared with.
    const qsizetype missing = texts.size() - 1;
    Pipeline pipeline(nullptr, "remessa");
    auto report = labelsReport(&pipeline, texts);
    const auto layout = report->generate();
    QList<QRectF> boxes;
    // labelsReport names its labels texto0, texto1 and so on, in the order of the texts.
    for (qsizetype i = 0; i < texts.size(); ++i)
        boxes.append(layout->page(0).textsNamed(QString("texto%1").arg(i)).value(0).rect);

    constexpr double scale = 8.0; // pixels per millimetre
    QImage screen(int(210 * scale), int(297 * scale), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&screen);
        // The page is laid out in millimetres, so the painter's scale turns its coordinates into
        // pixels.
        painter.scale(scale, scale);
        PagePainter().paint(painter, layout->page(0));
    }
    const QString file = dir.filePath("simbolos.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    const QString text = pdf->page(0)->text(QRectF());
    // Poppler takes dots per inch: 8 pixels per millimetre times 25.4 is 203.2. Both images then
    // have the same scale, and the same millimetre boxes serve for both.
    const QImage paper = pdf->page(0)->renderToImage(scale * 25.4, scale * 25.4);

    const std::pair<const char *, const QImage *> devices[] = {{"screen", &screen}, {"pdf", &paper}};
    for (const auto &[device, image] : devices) {
        // The reference box is taken from the same image as the symbols, because the screen and
        // poppler smooth edges differently and pixels of one cannot be held against the other.
        const QImage box = inkOf(*image, boxes[missing], scale);
        ASSERT_GT(inkCount(box), 20) << device;
        for (qsizetype i = 0; i < missing; ++i) {
            const QImage glyph = inkOf(*image, boxes[i], scale);
            // Ink alone would be satisfied by the missing-glyph box, and a difference alone by a
            // blank area, so both are needed.
            EXPECT_GT(inkCount(glyph), 20) << device << ' ' << texts[i].toStdString();
            EXPECT_GT(differingPixels(glyph, box), 50) << device << ' ' << texts[i].toStdString();
        }
    }
    // Looking right is not enough: the symbols must also come back as text for search and copy.
    // The private-use character is left out.
    for (qsizetype i = 0; i < missing; ++i)
        EXPECT_TRUE(text.contains(texts[i])) << texts[i].toStdString() << " in " << text.toStdString();
}

TEST_F(Output, APlainLatinReportEmbedsOnlyItsOwnFonts)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    const QString file = dir.filePath("latino.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    const QList<Poppler::FontInfo> fonts = pdf->fonts();
    // A third entry would mean that a fallback font came in or that a face was embedded more than
    // once across the three pages.
    ASSERT_EQ(fonts.size(), 2); // the title's bold face and the regular one
    for (const Poppler::FontInfo &font : fonts) {
        // The name of a cut-down font starts with a tag, so the family is searched for inside it.
        EXPECT_TRUE(font.name().contains("LiberationSans")) << font.name().toStdString();
        EXPECT_TRUE(font.isEmbedded());
    }
}

// Each label holds two words with a line break between them: in the PDF the
// second word stands beside the first, on its line, not below it or cut off.
TEST_F(Output, ALineBreakInAOneLineTextPrintsAsASpaceInThePdf)
{
    // The four breaks are line feed, carriage return, and the Unicode line and paragraph
    // separators. The eight letters all differ, so each can serve as a key in the map of boxes.
    const QStringList texts = {"A\nB", "C\rD", QStringLiteral("E\u2028F"), QStringLiteral("G\u2029H")};
    Pipeline pipeline(nullptr, "remessa");
    auto report = labelsReport(&pipeline, texts);
    const QString file = dir.filePath("quebras.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    std::map<QString, QRectF> boxes;
    for (const auto &box : pdf->page(0)->textList())
        boxes[box->text()] = box->boundingBox();
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString first = text.left(1);
        const QString second = text.right(1);
        // Looking up an absent key with brackets would add an empty rectangle at the origin, and
        // the comparisons below would be made with that.
        ASSERT_TRUE(boxes.count(first) && boxes.count(second));
        EXPECT_NEAR(boxes[second].top(), boxes[first].top(), 0.5);
        // The second letter has to start beyond the right edge of the first, so a break that
        // vanished and left the two overlapping fails as well.
        EXPECT_GT(boxes[second].left(), boxes[first].right());
    }
}

TEST_F(Output, AnUnwritablePdfFileFails)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    // The folders nao/existe are not there, so the file cannot be created. The failure has to
    // arrive as an exception; a result of false would not satisfy this.
    EXPECT_ANY_THROW(PdfDevice(dir.filePath("nao/existe/relatorio.pdf")).write(*report));
}

TEST_F(Output, APdfOntoALinkReplacesTheLinkNotWhatItPointsTo)
{
    const QString elsewhere = dir.filePath("outro.txt");
    {
        // The block closes the file, which flushes its text to disk before the link is made and
        // the PDF written.
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file");
    }
    const QString path = dir.filePath("relatorio.pdf");
    // The first argument is the file pointed to and the second the link, so the PDF's path already
    // exists as a link when the device writes to it.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    ASSERT_TRUE(PdfDevice(path).write(*report));
    // Three things together show the replacement: the path is no link any more, it holds a
    // readable PDF, and the other file keeps its text.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(Poppler::Document::load(path));
    QFile untouched(elsewhere);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), "someone else's file");
}

TEST_F(Output, APagePaintsItsTextsLinesAndImagesWhereTheyWereLaidOut)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    auto *note = new Label(report->pageFooter(), "nota", "Um texto longo demais para a sua caixa");
    // The box is 15 mm wide, too narrow for the text, and the page number in the same footer
    // starts 115 mm beyond its right edge, so ink just past the box can only be overflow.
    note->setGeometry(20, 1, 15, 5);
    const auto layout = report->generate();
    const LaidOutPage &page = layout->page(0);
    constexpr double scale = 4.0; // pixels per millimetre
    QImage image(int(210 * scale), int(297 * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        PagePainter().paint(painter, page);
    }
    // Counts dark pixels in an area in millimetres. QRect's right and bottom belong to the
    // rectangle, hence the inclusive loops.
    auto darkIn = [&](const QRectF &mm) {
        int dark = 0;
        const QRect px = QRectF(mm.topLeft() * scale, mm.size() * scale).toRect();
        for (int y = px.top(); y <= px.bottom(); ++y) {
            for (int x = px.left(); x <= px.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
            }
        }
        return dark;
    };
    const TextItem weight = page.textsNamed("peso").value(0);
    const double width = weight.rect.width();
    // Half of the 40 mm box is searched, the side where the text starts.
    EXPECT_GT(darkIn(QRectF(weight.rect.topLeft(), QSizeF(width / 2, weight.rect.height()))), 20);
    // Nothing between the weights column and the page number.
    EXPECT_EQ(darkIn(QRectF(weight.rect.right() + 2, weight.rect.top(), 60, weight.rect.height())), 0);
    // A text wider than its box is cut at the box's edge.
    const TextItem cut = page.textsNamed("nota").value(0);
    EXPECT_GT(darkIn(cut.rect), 20);
    // The strip begins half a millimetre, two pixels, past the box, which leaves room for
    // smoothing at the cut.
    EXPECT_EQ(darkIn(QRectF(cut.rect.right() + 0.5, cut.rect.top(), 40, cut.rect.height())), 0);
    const LineItem rule = page.lines().value(0);
    // The strip is 10 mm long and 0.4 mm high, 40 pixels by one or two, so the rule has to run at
    // its exact height to give more than 10 dark ones.
    EXPECT_GT(darkIn(QRectF(rule.from.x() + 50, rule.from.y() - 0.2, 10, 0.4)), 10);
    const ImageItem logo = page.image(0);
    EXPECT_EQ(QColor(image.pixel(int((logo.rect.center().x()) * scale), int(logo.rect.center().y() * scale))),
              QColor(Qt::red));
}

// The page count is known only at the end: each page draws it as a form of
// its own, written then, right-aligned in its box as a page with the count
// would have printed it.
TEST_F(Output, ThePageCountIsWrittenAtTheEndAndKeepsItsAlignment)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    // With right alignment the start of the text depends on the width of the total, which is
    // unknown while the page is drawn. The alignment is set before generate so that the layout has
    // it too.
    report->findChild<SystemVariable *>("pagina")->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const auto layout = report->generate();
    ASSERT_EQ(layout->pageCount(), 3);
    const QString file = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The dictionaries stand uncompressed in the file, so the forms can be counted in its raw
    // bytes: one for each of the three pages.
    EXPECT_EQ(raw.readAll().count("/Subtype /Form"), 3);
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    for (int p = 0; p < 3; ++p) {
        const TextItem pageText = layout->page(p).textsNamed("pagina").value(0);
        ASSERT_EQ(pageText.text, QString("Página %1 de 3").arg(p + 1));
        const auto boxes = pdf->page(p)->textList();
        const QRectF slot(pageText.rect.topLeft() * pointsPerMm, pageText.rect.size() * pointsPerMm);
        // The last word: "Página 3 de 3" has two.
        const auto total = std::find_if(boxes.rbegin(), boxes.rend(), [&](const auto &b) {
            // The search runs backwards because on the last page a forward one would stop at the
            // page's own number. The slot keeps out any other 3 on the page.
            return b->text() == "3" && b->boundingBox().intersects(slot);
        });
        ASSERT_NE(total, boxes.rend()) << p;
        // The tolerance is 0.05 points, under 0.02 mm, so an offset computed from a placeholder's
        // width instead of the real total's would show.
        EXPECT_NEAR((*total)->boundingBox().right(), pageText.rect.right() * pointsPerMm, 0.05) << p;
        EXPECT_TRUE(pdf->page(p)->text(QRectF()).contains(pageText.text)) << p;
    }
}

// Texts of simple scripts placed straight from the font must come out as the
// shaper places them: the same glyphs, positions, width and height.
TEST_F(Output, DirectGlyphsMatchTheShaperOnEveryTextOfAReport)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    const auto layout = report->generate();
    std::vector<std::pair<QFont, QString>> texts;
    // Gathers what the report really prints, each text with its font converted as the layout
    // converts it; the samples below add kerning, accents, outer spaces and punctuation.
    for (int p = 0; p < layout->pageCount(); ++p)
        for (const TextItem &item : layout->page(p).texts())
            texts.emplace_back(TextMetrics::layoutFont(item.font), item.text);
    const QString latin[] = {
        QStringLiteral("AVATAR Tomada Tá Vó LT Yo"), // kerning pairs
        QStringLiteral("Ínclita ação à Émile ñ ü ß Ç"),
        QStringLiteral("Página 12 de 345"),
        QStringLiteral("  espaços antes e depois  "),
        QStringLiteral("fi ffl fj -- 1.000,500 (kg) 12/12/2026 R$ 3,50 – “aspas” •"),
    };
    for (bool bold : {false, true}) {
        QFont font(QStringLiteral("Arial"), 8, bold ? QFont::Bold : QFont::Normal);
        for (const QString &text : latin)
            texts.emplace_back(TextMetrics::layoutFont(font), text);
    }
    std::map<QString, DirectGlyphs> direct;
    for (const auto &[font, text] : texts) {
        // One object per font serves all texts of that font, so anything it keeps from one text to
        // the next is tested too. try_emplace builds it on the first text and finds it afterwards.
        DirectGlyphs &glyphs = direct.try_emplace(font.key(), font).first->second;
        std::vector<quint32> indexes;
        std::vector<QPointF> positions;
        double width = 0;
        // A refusal here is a failure, since each of these texts is of the kind that should be
        // placed directly.
        ASSERT_TRUE(glyphs.place(text, indexes, positions, width)) << text.toStdString();
        QTextLayout shaper(text, font);
        shaper.beginLayout();
        QTextLine line = shaper.createLine();
        // A width this large keeps the text on one line, so the natural width and the height below
        // are those of the whole text.
        line.setLineWidth(1e6);
        shaper.endLayout();
        const QList<QGlyphRun> runs = shaper.glyphRuns();
        // The comparisons look at the first run alone; a second one, from a fallback font for
        // instance, would go unnoticed without this check.
        ASSERT_EQ(runs.size(), 1) << text.toStdString();
        // Glyph ids mean something only within one font, so the fonts have to agree before the ids
        // can.
        EXPECT_EQ(glyphs.rawFont(), runs[0].rawFont()) << text.toStdString();
        EXPECT_EQ(QList<quint32>(indexes.begin(), indexes.end()), runs[0].glyphIndexes()) << text.toStdString();
        EXPECT_EQ(QList<QPointF>(positions.begin(), positions.end()), runs[0].positions()) << text.toStdString();
        // The numbers are compared exactly, without a tolerance: either way of placing a text must
        // give the same result to the last bit.
        EXPECT_EQ(width, line.naturalTextWidth()) << text.toStdString();
        EXPECT_EQ(glyphs.lineHeight(), line.height()) << text.toStdString();
    }
}

TEST(DirectGlyphs, TextsOfOtherScriptsOrCharactersTheFontLacksGoToTheShaper)
{
    DirectGlyphs glyphs(TextMetrics::layoutFont(QFont(QStringLiteral("Arial"), 10)));
    const QString others[] = {
        QString::fromUtf8("Conferido ✓"),   // a fallback font's symbol
        QString::fromUtf8("中文"),          // CJK, from the fallback
        QString::fromUtf8("Привет"),        // Cyrillic, in the font but another script
        QString::fromUtf8("שלום"),          // right to left
        QString::fromUtf8("cafe\u0301"),   // a combining accent
        QString::fromUtf8("a\tb"),         // a control character
        QString(),
    };
    // The vectors are reused from text to text because only the answer counts here: false sends
    // the caller to the shaper. A null string is refused as well.
    std::vector<quint32> indexes;
    std::vector<QPointF> positions;
    for (const QString &text : others) {
        double width = 0;
        EXPECT_FALSE(glyphs.place(text, indexes, positions, width)) << text.toStdString();
    }
}

} // namespace
