// The two reports as the window lays them out for a request: totals against
// the rows, the filter summary, the captions that follow the options, the
// order observations, the logo; and each read back from a real PDF.
#include "windowfixture.h"

#include "expedicao/reportparts.h"
#include "platform/data/numberlocale.h"
#include "platform/data/query.h"
#include "platform/report/document.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/report.h"
#include "platform/sql/connection.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QRadioButton>

#include <poppler-qt6.h>

#include <functional>

using namespace korva;
using namespace korva::expedicao;
using namespace korva::expedicao::test;

namespace {

// Lays out the window's reports and checks the printed text by the name of the layout object that
// printed it. A test opens a window, sets filters through its controls and calls layOut(), which
// runs the request, writes a PDF and returns the report as a document. textsOf() and textOf() read
// that document, pdfText() the written file. Options stay set on a window, so several tests change
// one and lay out again to see objects appear or vanish.
class ReportLayouts : public ReportWindow
{
protected:
    // Runs the window's request, writes its report to a PDF and lays it out again for the test.
    std::shared_ptr<report::Document> layOut()
    {
        pdf = dir.filePath("relatorio.pdf");
        EXPECT_TRUE(window->runReport()) << shownTexts().join('\n').toStdString();
        EXPECT_TRUE(report::PdfDevice(pdf).write(*window->currentReport()));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // A second layout of the report just written: tests that compare it with the PDF, as by
        // page count, rely on both coming out alike.
        return window->currentReport()->generate();
    }

    // Gathers page by page, so an object that prints on several pages, such as a header label,
    // appears once for each printing.
    static QStringList textsOf(const report::Document &document, const QString &name)
    {
        QStringList texts;
        for (int p = 0; p < document.pageCount(); ++p)
            texts << document.page(p).textsOf(name);
        return texts;
    }

    // The marker keeps an object that did not print apart from one that printed empty text, which
    // the header test expects for ranges without a filter.
    static QString textOf(const report::Document &document, const QString &name)
    {
        const QStringList texts = textsOf(document, name);
        return texts.isEmpty() ? QStringLiteral("<not printed>") : texts.first();
    }

    // Pages count from 0. A file that does not load or a page past the end gives an empty string,
    // so the caller's contains() fails instead of the test crashing. The null rectangle asks for
    // the whole page.
    static QString pdfText(const QString &file, int page)
    {
        const auto pdf = Poppler::Document::load(file);
        return pdf && page < pdf->numPages() ? pdf->page(page)->text(QRectF()) : QString();
    }

    QString pdf;
};

// Reads with the locale the reports print in, so its separators are understood. Text that is no
// number fails the test here and yields 0.
double printedNumber(const QString &text)
{
    bool ok = false;
    const double value = data::numberLocale().toDouble(text, &ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// The rows' sums by a key made of columns, in the order the keys first appear.
QList<double> sumsBy(data::Query &rows, const QString &field, const QStringList &key)
{
    // The map sorts its keys, so this list keeps the order of first appearance, which is the order
    // the totals print in.
    QStringList order;
    QMap<QString, double> sums;
    for (rows.first(); !rows.eof(); rows.next()) {
        QStringList parts;
        for (const QString &column : key)
            parts << rows.fieldByName(column).asString();
        // An empty key gives an empty string for every row, so they all fall into one sum: the
        // grand total.
        const QString k = parts.join('|');
        if (!sums.contains(k))
            order << k;
        sums[k] += rows.fieldByName(field).asFloat();
    }
    QList<double> result;
    for (const QString &k : order)
        result << sums[k];
    return result;
}

// Recomputes each total from the query's rows and compares it with the printed one, for four group
// levels and four fields.
TEST_P(ReportLayouts, AnalyticTotalsAreTheSumsOfTheirRows)
{
    TF_RExpedicao &w = open();
    check(w.cbRomaneio, false);
    check(w.cbFaturamento);
    w.AdrockDateTimeEdit5->setDate(QDate(2026, 12, 1));
    const auto document = layOut();
    data::Query &rows = *w.Q_Expedicao;
    ASSERT_GT(rows.recordCount(), 6);
    // The keys nest: a line total belongs to one line within one order, so the same line in two
    // orders gives two sums.
    const QStringList order = {"NUMERO_PEDIDO"};
    const QStringList line = order + QStringList{"DESCRICAO_LINHA"};
    const QStringList date = line + QStringList{"COD_PRODUTO", "PRODUCAO"};
    const struct {
        const char *prefix;
        QStringList key;
    } levels[] = {{"TotalData", date}, {"TotalLinha", line}, {"TotalPedido", order}, {"TotalGeral", {}}};
    for (const auto &level : levels) {
        for (const char *field : {"PESO", "PESO_BRUTO", "QTDE_LOTE", "QUANTIDADE"}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(level.prefix, field).toStdString());
            const QStringList printed = textsOf(*document, QString::fromLatin1(level.prefix) + field);
            const QList<double> expected = sumsBy(rows, field, level.key);
            // Stops before the loop below, which indexes both lists by the same position.
            ASSERT_EQ(printed.size(), expected.size());
            // The tolerance is half a unit of the third decimal, the most that rounding to three
            // decimals can change a weight.
            for (int i = 0; i < printed.size(); ++i)
                EXPECT_NEAR(printedNumber(printed[i]), expected[i], 0.0005) << printed[i].toStdString();
        }
    }
    // The weights print with three decimals.
    EXPECT_EQ(textsOf(*document, "TotalGeralPESO").first(), data::numberLocale().toString(sumsBy(rows, "PESO", {}).first(), 'f', 3));
}

// The filters in use must show their values, and those left open must show <Todas> or nothing.
TEST_P(ReportLayouts, TheHeaderSummarisesTheFilters)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    check(w.cbFaturamento);
    w.AdrockDateTimeEdit5->setDate(QDate(2026, 12, 10));
    check(w.cbLinhas);
    w.sEdit1->setText("3,12,20");
    auto document = layOut();
    EXPECT_EQ(textOf(*document, "ppLabel32"), "( 01) Frigorífico Bom Corte Ltda");
    EXPECT_EQ(textOf(*document, "ppLabel26"), "Região:");
    EXPECT_EQ(textOf(*document, "ppLabel40"), "7000 - FRB2A34 - 10/12/2026");
    for (const char *unfiltered : {"ppLabel33", "ppLabel41", "ppLabel42", "ppLabel43", "ppLabel44", "ppLabel46", "ppLabel50", "ppLabel128"})
        EXPECT_EQ(textOf(*document, unfiltered), "<Todas>") << unfiltered;
    EXPECT_EQ(textOf(*document, "ppLabel45"), "3,12,20");
    // Only the start date is set above; the end date is the one the window already held.
    EXPECT_EQ(QStringList({textOf(*document, "ppLabel49"), textOf(*document, "ppLabel62"), textOf(*document, "ppLabel59")}),
              QStringList({"10/12/2026", "a", "15/12/2026"}));
    // Nothing after the caption of a range that is not filtered.
    for (const char *range : {"ppLabel47", "ppLabel60", "ppLabel57", "ppLabel119", "ppLabel48"})
        EXPECT_EQ(textOf(*document, range), "") << range;
    EXPECT_TRUE(document->page(0).containsText(parts::permissionNote));
    EXPECT_EQ(textOf(*document, "ppNomeUsuario"), "Usuário: ANA");
    EXPECT_EQ(textOf(*document, "ppLabel95"), "Validade");
    EXPECT_EQ(textsOf(*document, "ppDBText19").mid(0, 2), QStringList({"05/01/2027", "05/01/2027"}));

    // The trace column and the column naming follow the options.
    check(w.cbCodRastreabilidade);
    // The trace codes print through the same object as the expiry dates above, ppDBText19, so its
    // caption has to change with the option.
    w.cxColuna->setCurrentIndex(1);
    document = layOut();
    EXPECT_EQ(textOf(*document, "ppLabel95"), "Rastreabilidade - Abate");
    EXPECT_TRUE(textsOf(*document, "ppDBText19").contains("BR12.30712"));
    EXPECT_EQ(textOf(*document, "ppLabel16"), "Data Produção");
}

// The synthetic layout has labels of its own: ppLabel64 and ppLabel65 hold what ppLabel26 and
// ppLabel32 hold in the analytic one.
TEST_P(ReportLayouts, TeamModeSaysEquipeAndKeepsTheNote)
{
    TF_RExpedicao &w = open("CARLA", 2);
    typeCode(w.nEdit1, "7100");
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    const auto document = layOut();
    EXPECT_EQ(textOf(*document, "ppLabel64"), "Equipe:");
    EXPECT_EQ(textOf(*document, "ppLabel65"), "( 02) Carnes do Sul S.A.");
    EXPECT_TRUE(document->page(0).containsText(parts::permissionNote));
}

// Both breaks are taken in one window, so the second layout also proves that choosing the order
// break leaves nothing behind.
TEST_P(ReportLayouts, TheSyntheticBreakByOrderShowsTheOrderAndItsInvoice)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    QTest::mouseClick(w.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    QTest::mouseClick(w.rdgQuebra->button(1), Qt::LeftButton);
    auto document = layOut();
    EXPECT_EQ(textsOf(*document, "lblQuebra0"), QStringList{"Pedido:"});
    EXPECT_EQ(textsOf(*document, "txtPedidoQuebra"), QStringList{"8000"});
    // The invoice object prints once for the single order group, while the line name, ppDBText26,
    // must be absent.
    EXPECT_EQ(textsOf(*document, "ppDbNotaFiscal").size(), 1);
    EXPECT_TRUE(textsOf(*document, "ppDBText26").isEmpty());
    EXPECT_TRUE(document->page(0).containsText("Total da Linha:"));
    EXPECT_TRUE(document->page(0).containsText("Nota Fiscal:"));

    // By line: one group per line, the order items hidden again.
    QTest::mouseClick(w.rdgQuebra->button(0), Qt::LeftButton);
    document = layOut();
    EXPECT_EQ(textsOf(*document, "lblQuebra0"), QStringList({"Linha:", "Linha:"}));
    EXPECT_EQ(textsOf(*document, "ppDBText26"), QStringList({"Cortes Dianteiros", "Cortes Traseiros"}));
    EXPECT_TRUE(textsOf(*document, "txtPedidoQuebra").isEmpty());
}

// Checks the text built for a manifest first, then where the synthetic report prints it: in a
// summary memo, or in the header once an order is chosen.
TEST_P(ReportLayouts, ManifestObservationsListEveryOrder)
{
    TF_RExpedicao &w = open("ANA", 2);
    // An order without an observation still has its line.
    EXPECT_EQ(w.BuildManifestObservations(7100), "(Pedido: 8100) Pedido da equipe\r\n(Pedido: 8101) \r\n");
    // This manifest yields no lines at all, unlike an order without an observation, which still
    // yields its number.
    EXPECT_EQ(w.BuildManifestObservations(7003), "");

    TF_RExpedicao &v = open();
    typeCode(v.nEdit1, "7000");
    QTest::mouseClick(v.rgTipoImpressaoNovo->button(1), Qt::LeftButton);
    check(v.CheckBox1);
    auto document = layOut();
    EXPECT_EQ(textsOf(*document, "ppMemoObservacaoResumo"), QStringList{"(Pedido: 8000) Entregar até as 6h"});
    EXPECT_TRUE(textsOf(*document, "ppDBMemo2").isEmpty());

    // With the order chosen the summary stays hidden and the order's details go into the header.
    check(v.cbPedido);
    typeCode(v.nEdit2, "8000");
    document = layOut();
    EXPECT_TRUE(textsOf(*document, "ppMemoObservacaoResumo").isEmpty());
    EXPECT_EQ(textOf(*document, "ppDBMemo2"), "Entregar até as 6h");
    EXPECT_EQ(textOf(*document, "ppDBText32"), "Supermercado Estrela");
    EXPECT_EQ(textOf(*document, "ppDBText33"), "Carlos Lima Representações");
    EXPECT_EQ(textOf(*document, "ppDBText37"), "FRB2A34");

    // Without the option, no observation anywhere.
    check(v.CheckBox1, false);
    // The order stays chosen, so its customer still prints; only the observation goes.
    document = layOut();
    EXPECT_TRUE(textsOf(*document, "ppDBMemo2").isEmpty());
    EXPECT_EQ(textOf(*document, "ppDBText32"), "Supermercado Estrela");
}

// Here the type stays analytic, whose observation has its own object, ppDBMemo1.
TEST_P(ReportLayouts, TheOrderObservationPrintsOnlyWhenAskedFor)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    auto document = layOut();
    EXPECT_TRUE(textsOf(*document, "ppDBMemo1").isEmpty());
    check(w.CheckBox1);
    document = layOut();
    EXPECT_EQ(textsOf(*document, "ppDBMemo1"), QStringList{"Entregar até as 6h"});
}

// The two types have separate title labels: ppLabel2 in the analytic report, ppLabel1 in the
// synthetic one.
TEST_P(ReportLayouts, TheTypedTitlePrintsOnlyOnItsOwnType)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    w.EdtNomeRelatorio->setText("Conferência do caminhão 7");
    auto document = layOut();
    EXPECT_EQ(textOf(*document, "ppLabel2"), "Conferência do caminhão 7");
    // The synthetic report, started while the type is analytic, keeps its own title.
    w.ppSinteticoBeforePrint(w.ppSintetico);
    EXPECT_EQ(w.ppSintetico->component<report::Label>("ppLabel1")->caption(), "Conferência de Expedição - Sintético");
}

// One flat colour in a lossless format, so a single pixel is enough to tell exactly which logo was
// printed.
QByteArray pngLogo(QColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_P(ReportLayouts, TheLogoIsReadOnceAndABrokenOneDoesNotStopTheReport)
{
    const auto setLogo = [this](const QByteArray &bytes) {
        ownerExecute("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 1", {{"1", sql::Value(bytes)}});
    };
    setLogo(pngLogo(Qt::red));
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    auto document = layOut();
    ASSERT_EQ(document->page(0).imageCount(), 1);
    EXPECT_EQ(document->page(0).image(0).image.pixelColor(5, 5), QColor(Qt::red));
    // The stored logo is now blue, yet the same window must still print red, as it keeps the one
    // it read first.
    setLogo(pngLogo(Qt::blue));
    document = layOut();
    EXPECT_EQ(document->page(0).image(0).image.pixelColor(5, 5), QColor(Qt::red));

    setLogo("not a picture");
    // A new window is needed for the changed bytes to be read, since the first one keeps its logo.
    TF_RExpedicao &v = open();
    typeCode(v.nEdit1, "7000");
    document = layOut();
    EXPECT_EQ(document->page(0).imageCount(), 0);
    // The boxes still print, so the unreadable logo costs the report nothing but its picture.
    EXPECT_GT(textsOf(*document, "CAIXA").size(), 0);
}

// Compares the PDF's own text with the document laid out from the same request, for the analytic
// type (0) and the synthetic type (1).
TEST_P(ReportLayouts, EachReportReadsBackFromItsPdf)
{
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        TF_RExpedicao &w = open();
        check(w.cbRomaneio, false);
        check(w.cbFaturamento);
        w.AdrockDateTimeEdit5->setDate(QDate(2026, 12, 1));
        QTest::mouseClick(w.rgTipoImpressaoNovo->button(type), Qt::LeftButton);
        const auto document = layOut();
        const int pages = document->pageCount();
        const QString first = pdfText(pdf, 0);
        const QString last = pdfText(pdf, pages - 1);
        EXPECT_TRUE(first.contains(type == 0 ? "Conferência de Expedição - Analítico" : "Conferência de Expedição - Sintético"));
        EXPECT_TRUE(first.contains("( 01) Frigorífico Bom Corte Ltda"));
        EXPECT_TRUE(first.contains("Total da Linha:"));
        // The first group total has a different name in each type: value() takes TotalQuebraPESO
        // if it printed and falls back to TotalLinhaPESO.
        EXPECT_TRUE(first.contains(textsOf(*document, "TotalQuebraPESO").value(0, textsOf(*document, "TotalLinhaPESO").value(0))));
        EXPECT_TRUE(last.contains("Total Geral:"));
        EXPECT_TRUE(last.contains(textsOf(*document, "TotalGeralPESO").first()));
        EXPECT_TRUE(last.contains("Fecha Faena"));
        EXPECT_TRUE(last.contains("Fazenda Santa Rita - Barretos/SP"));
        EXPECT_TRUE(last.contains("Fecha vencimiento desde:."));
        // Both markers are %1, so one arg() fills them: with 3 pages the last one must read
        // "Página 3 de 3".
        EXPECT_TRUE(last.contains(QStringLiteral("Página %1 de %1").arg(pages))) << last.toStdString();
    }
}

// Writes through the device directly, because layOut() would put a PDF of its own into the
// directory examined at the end.
TEST_P(ReportLayouts, APdfIntoAMissingFolderIsRefusedAndNothingIsLeftBehind)
{
    TF_RExpedicao &w = open();
    typeCode(w.nEdit1, "7000");
    const QString missing = dir.filePath("sem-pasta/relatorio.pdf");
    try {
        ASSERT_TRUE(w.runReport());
        report::PdfDevice(missing).write(*w.currentReport());
        // Reached only if write() did not throw; FAIL() then leaves the test.
        FAIL() << "no error";
    } catch (const std::exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("não existe")) << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The pattern and the hidden flag also catch a partly written file under a longer or hidden
    // name, not just the final one.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The backend is the parameter, so every test above runs once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(OnBoth, ReportLayouts, korva::test::bothBackends(), backendName);

} // namespace
