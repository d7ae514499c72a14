// The printer device: the pages and copies the print dialog chose, printed
// to a PDF file through QPrinter and read back with poppler.
#include "outputfixture.h"

#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/reportview/printerdevice.h"
#include "platform/report/pagespool.h"
#include "platform/ui/messageservice.h"

#include "recordingmessageservice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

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

// Points Qt's documents folder at a folder of the test through the XDG
// user folders, as long as it lives.
class DocumentsFolder
{
public:
    explicit DocumentsFolder(const QString &documents) : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        QFile dirs(m_config.filePath("user-dirs.dirs"));
        if (dirs.open(QFile::WriteOnly))
            dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    ~DocumentsFolder()
    {
        if (m_previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
    }

private:
    QTemporaryDir m_config;
    QByteArray m_previous;
};

// Runs the real dialog as the clerk opens it and acts on it once it shows.
void withRealDialog(QPrinter &printer, const std::function<void(QPrintDialog &)> &act)
{
    bool shown = false;
    QTimer::singleShot(100, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        act(*dialog);
        dialog->reject();
    });
    EXPECT_FALSE(printDialogService().exec(printer, 3, nullptr));
    EXPECT_TRUE(shown);
}

QString fileField(QPrintDialog &dialog)
{
    auto *field = dialog.findChild<QLineEdit *>("filename");
    return field ? field->text() : "no file field";
}

// Printing to a file suggests the documents folder, the home folder where
// there is none, named after the document; a file the printer already names
// stays.
TEST(PrintDialog, PrintingToAFileSuggestsTheDocumentsFolderOrHome)
{
    QTemporaryDir root;
    const QString documents = root.filePath("Documentos");
    const struct {
        const char *title;
        bool documentsExists;
        QString outputFile;
        QString suggested;
    } cases[] = {
        {"documents folder", true, {}, QDir(documents).filePath("Expedicao-Analitico-Emp1-2026-11.pdf")},
        {"no documents folder", false, {}, QDir::home().filePath("Expedicao-Analitico-Emp1-2026-11.pdf")},
        {"a file already chosen", true, "/tmp/escolhido.pdf", "/tmp/escolhido.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        if (c.documentsExists)
            ASSERT_TRUE(QDir().mkpath(documents));
        else
            ASSERT_TRUE(QDir(documents).removeRecursively());
        const DocumentsFolder folder(documents);
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
        QPrinter printer;
        printer.setDocName("Expedicao-Analitico-Emp1-2026-11");
        if (!c.outputFile.isEmpty())
            printer.setOutputFileName(c.outputFile);
        QString seen = "no dialog";
        withRealDialog(printer, [&seen](QPrintDialog &dialog) { seen = fileField(dialog); });
        EXPECT_EQ(seen, c.suggested);
    }
}

// Qt would only say the file is not writable: the missing folder is named and
// the dialog stays for another choice.
TEST(PrintDialog, AFileInAMissingFolderNamesTheFolder)
{
    QTemporaryDir root;
    const QString missing = root.filePath("naoexiste");
    korva::test::RecordingMessageService messages;
    ui::MessageService *previous = ui::setMessageService(&messages);
    QPrinter printer;
    printer.setOutputFileName(QDir(missing).filePath("relatorio.pdf"));
    bool stayedOpen = false;
    withRealDialog(printer, [&](QPrintDialog &dialog) {
        auto *field = dialog.findChild<QLineEdit *>("filename");
        ASSERT_TRUE(field && field->isEnabled());
        dialog.accept();
        stayedOpen = dialog.isVisible();
    });
    ui::setMessageService(previous);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Warning);
    EXPECT_TRUE(messages.requests()[0].text.contains(QStringLiteral("A pasta %1 não existe").arg(missing)))
        << messages.requests()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

// The job and its file are named after the report the caller names.
TEST(PrinterDeviceName, TheDialogSeesTheDocumentName)
{
    class NameReadingDialog : public PrintDialogService
    {
    public:
        bool exec(QPrinter &printer, int, QWidget *) override
        {
            names << printer.docName();
            return false;
        }
        QStringList names;
    } dialog;
    PrintDialogService *previous = setPrintDialogService(&dialog);
    PageSpool pages;
    pages.finish(0);
    for (const QString &name : {QString("Expedicao-Sintetico-Emp2-Rom7000"), QString()}) {
        PrinterDevice printer;
        printer.setDocumentName(name);
        printer.print(pages);
    }
    setPrintDialogService(previous);
    EXPECT_EQ(dialog.names, QStringList({"Expedicao-Sintetico-Emp2-Rom7000", "Relatório"}));
}

} // namespace
