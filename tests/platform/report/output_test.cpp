// The devices: a PDF file read back with poppler, the printer through the
// print dialog service, and the painting of a page.
#include "reportfixture.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pagepainter.h"
#include "platform/report/pipeline.h"
#include "platform/report/printdialogservice.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <poppler-qt6.h>

#include <stdexcept>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;

class Output : public ReportFixture
{
protected:
    // 60 rows of 10 mm: three pages, weights with thousands, a red logo.
    std::unique_ptr<Report> shippingReport(Pipeline *pipeline)
    {
        QList<ShippingRow> rows;
        for (int i = 0; i < 60; ++i)
            rows.append({1, "BOVINO", 10, "2026-12-01", QString::number(1000 + i) + ".5", {}});
        insert(rows);
        query = openShipping();
        pipeline->setQuery(query.get());
        auto report = std::make_unique<Report>();
        report->setPipeline(pipeline);
        report->setMargins(QMarginsF(10, 10, 10, 10));
        report->pageHeader()->setHeight(20);
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        auto *image = new Image(report->pageHeader(), "logo");
        image->setGeometry(0, 0, 36.5, 15);
        image->setImage(logo);
        auto *title = new Label(report->pageHeader(), "titulo", "Conferência de Expedição - Analítico");
        title->setGeometry(60, 2, 130, 8);
        title->setFont("Arial", 14, true);
        title->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *rule = new Line(report->pageHeader(), "linha");
        rule->setGeometry(0, 18, 190, 1);
        report->detail()->setHeight(10);
        auto *weight = new DataText(report->detail(), "peso", "PESO");
        weight->setGeometry(20, 0, 40, 5);
        weight->setDisplayFormat("#,0.000;-#,0.000");
        report->pageFooter()->setHeight(10);
        auto *page = new SystemVariable(report->pageFooter(), "pagina", SystemVariable::Kind::PageOfPages);
        page->setGeometry(150, 1, 40, 5);
        return report;
    }

    std::unique_ptr<data::Query> query;
};

TEST_F(Output, APdfFileReadsBackWithItsPagesTextsAndPositions)
{
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    const auto layout = report->generate();
    ASSERT_EQ(layout->pageCount(), 3);

    const QString file = dir.filePath("relatorio.pdf");
    report->setDeviceType(Report::DeviceType::PdfFile);
    report->setTextFileName(file);
    ASSERT_TRUE(report->print());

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
    report->setDeviceType(Report::DeviceType::PdfFile);
    report->setTextFileName(dir.filePath("nao/existe/relatorio.pdf"));
    EXPECT_ANY_THROW(report->print());
    report->setDeviceType(Report::DeviceType::Screen);
    EXPECT_THROW(report->print(), std::logic_error);
}

TEST_F(Output, APdfOntoALinkReplacesTheLinkNotWhatItPointsTo)
{
    const QString elsewhere = dir.filePath("outro.txt");
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file");
    }
    const QString path = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(QFile::link(elsewhere, path));
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    report->setDeviceType(Report::DeviceType::PdfFile);
    report->setTextFileName(path);
    report->print();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(Poppler::Document::load(path));
    QFile untouched(elsewhere);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), "someone else's file");
}

// Stands in for the print dialog: records what it was shown and sets the printer up as a user would.
class ScriptedPrintDialog : public PrintDialogService
{
public:
    bool exec(QPrinter &printer, int pageCount, QWidget *) override
    {
        ++calls;
        shownPageCount = pageCount;
        if (!accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    }

    bool accept = true;
    int from = 0;
    int to = 0;
    QString output;
    int calls = 0;
    int shownPageCount = 0;
};

struct PrintCase
{
    const char *title;
    bool accept;
    int from;
    int to;
    QStringList expectedPages; // the page texts found in the printed file, one per sheet
};

class Printing : public Output, public testing::WithParamInterface<PrintCase>
{
protected:
    void SetUp() override
    {
        Output::SetUp();
        previous = setPrintDialogService(&dialog);
    }
    void TearDown() override
    {
        setPrintDialogService(previous);
        Output::TearDown();
    }
    ScriptedPrintDialog dialog;
    PrintDialogService *previous = nullptr;
};

TEST_P(Printing, ThePrinterPrintsThePagesTheDialogChose)
{
    const PrintCase c = GetParam();
    Pipeline pipeline(nullptr, "remessa");
    auto report = shippingReport(&pipeline);
    dialog.accept = c.accept;
    dialog.from = c.from;
    dialog.to = c.to;
    dialog.output = dir.filePath("impressora.pdf");
    report->setDeviceType(Report::DeviceType::Printer);
    EXPECT_EQ(report->print(), c.accept);
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_EQ(dialog.shownPageCount, 3);
    if (!c.accept) {
        EXPECT_FALSE(QFile::exists(dialog.output));
        return;
    }
    const auto pdf = Poppler::Document::load(dialog.output);
    ASSERT_TRUE(pdf);
    QStringList pages;
    for (int p = 0; p < pdf->numPages(); ++p) {
        const QString text = pdf->page(p)->text(QRectF());
        const qsizetype at = text.indexOf("Página ");
        pages.append(at < 0 ? QString() : text.mid(at, QString("Página 1 de 3").size()));
    }
    EXPECT_EQ(pages, c.expectedPages);
}

INSTANTIATE_TEST_SUITE_P(Cases, Printing,
                         testing::Values(PrintCase{"AllPages", true, 0, 0, {"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"}},
                                         PrintCase{"OnePage", true, 2, 2, {"Página 2 de 3"}},
                                         PrintCase{"RangeBeyondTheEnd", true, 2, 9, {"Página 2 de 3", "Página 3 de 3"}},
                                         PrintCase{"Cancelled", false, 0, 0, {}}),
                         [](const testing::TestParamInfo<PrintCase> &info) { return std::string(info.param.title); });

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
