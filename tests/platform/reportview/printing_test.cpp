// The printer device: the pages and copies the print dialog chose, printed
// to a PDF file through QPrinter and read back with poppler.
#include "outputfixture.h"

#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/reportview/printerdevice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>

#include <poppler-qt6.h>

using namespace korva;
using namespace korva::report;
using namespace korva::report::test;

namespace {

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
    EXPECT_EQ(PrinterDevice().print(*report), c.accept);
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

// The real dialog, as the clerk opens it: printing to a file suggests the
// documents folder, and a file the printer already names stays.
TEST(PrintDialog, PrintingToAFileSuggestsTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const struct {
        QString outputFile;
        QString suggested;
    } cases[] = {{{}, QDir(documents).filePath("Relatório.pdf")}, {"/tmp/escolhido.pdf", "/tmp/escolhido.pdf"}};
    for (const auto &c : cases) {
        QPrinter printer;
        printer.setDocName("Relatório");
        if (!c.outputFile.isEmpty())
            printer.setOutputFileName(c.outputFile);
        QString seen = "no dialog";
        QTimer::singleShot(100, [&seen] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *field = dialog->findChild<QLineEdit *>("filename");
            seen = field ? field->text() : "no file field";
            dialog->reject();
        });
        EXPECT_FALSE(printDialogService().exec(printer, 3, nullptr));
        EXPECT_EQ(seen, c.suggested) << c.outputFile.toStdString();
    }
}

} // namespace
