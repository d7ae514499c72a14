// The PDF device read back with poppler, and the painting of a page.
#include "outputfixture.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"

#include <QFile>
#include <QPainter>

#include <poppler-qt6.h>

#include <stdexcept>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;

TEST_F(Output, APdfFileReadsBackWithItsPagesTextsAndPositions)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    const auto layout = report->generate();
    ASSERT_EQ(layout->pageCount(), 3);

    const QString file = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(PdfDevice(file).write(*report));

    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto page = pdf->page(p);
        EXPECT_NEAR(page->pageSizeF().width(), 210 * pointsPerMm, 1.0);
        EXPECT_NEAR(page->pageSizeF().height(), 297 * pointsPerMm, 1.0);
        const QString text = page->text(QRectF());
        EXPECT_TRUE(text.contains("Conferência de Expedição - Analítico")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString("Página %1 de 3").arg(p + 1))) << text.toStdString();
        for (const QString &weight : layout->page(p).textsOf("peso"))
            EXPECT_TRUE(text.contains(weight)) << weight.toStdString();
    }
    EXPECT_TRUE(pdf->page(0)->text(QRectF()).contains("1.000,500"));
    EXPECT_FALSE(pdf->page(1)->text(QRectF()).contains("1.000,500"));

    // Words sit where the layout put them.
    const TextItem first = layout->page(0).textsNamed("peso").value(0);
    bool found = false;
    for (const auto &box : pdf->page(0)->textList()) {
        if (box->text() == "1.000,500") {
            found = true;
            EXPECT_NEAR(box->boundingBox().left(), first.rect.left() * pointsPerMm, 1.5);
            EXPECT_NEAR(box->boundingBox().top(), first.rect.top() * pointsPerMm, 3.0);
        }
    }
    EXPECT_TRUE(found);

    // The logo is drawn red in its box, the paper around it white.
    const QImage rendered = pdf->page(0)->renderToImage(72, 72);
    const QColor logo = rendered.pixel(int(28 * pointsPerMm), int(17 * pointsPerMm));
    EXPECT_GT(logo.red(), 240);
    EXPECT_LT(logo.green(), 20);
    EXPECT_EQ(QColor(rendered.pixel(int(5 * pointsPerMm), int(5 * pointsPerMm))), QColor(Qt::white));
}

TEST_F(Output, AnUnwritablePdfFileFails)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    EXPECT_ANY_THROW(PdfDevice(dir.filePath("nao/existe/relatorio.pdf")).write(*report));
}

TEST_F(Output, APagePaintsItsTextsLinesAndImagesWhereTheyWereLaidOut)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    auto *note = new Label(report->pageFooter(), "nota", "Um texto longo demais para a sua caixa");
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
    EXPECT_GT(darkIn(QRectF(weight.rect.topLeft(), QSizeF(width / 2, weight.rect.height()))), 20);
    // Nothing between the weights column and the page number.
    EXPECT_EQ(darkIn(QRectF(weight.rect.right() + 2, weight.rect.top(), 60, weight.rect.height())), 0);
    // A text wider than its box is cut at the box's edge.
    const TextItem cut = page.textsNamed("nota").value(0);
    EXPECT_GT(darkIn(cut.rect), 20);
    EXPECT_EQ(darkIn(QRectF(cut.rect.right() + 0.5, cut.rect.top(), 40, cut.rect.height())), 0);
    const LineItem rule = page.lines().value(0);
    EXPECT_GT(darkIn(QRectF(rule.from.x() + 50, rule.from.y() - 0.2, 10, 0.4)), 10);
    const ImageItem logo = page.image(0);
    EXPECT_EQ(QColor(image.pixel(int((logo.rect.center().x()) * scale), int(logo.rect.center().y() * scale))),
              QColor(Qt::red));
}

} // namespace
