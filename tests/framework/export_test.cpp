// The print form's exports: workbooks read back cell by cell, PDFs read back
// with poppler, the questions and messages the user sees, and which program
// opens a workbook. Nothing is really started.
#include "exportfixture.h"

#include "framework/tf_print_form5.h"
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/label.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/spreadsheet/spreadsheetapplication.h"

#include "xlsxreader.h"

#include <QDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korva;
using namespace korva::framework;
using namespace korva::framework::test;
using korva::test::XlsxReader;

namespace {

using Rows = QList<QStringList>;

// XlsxReader gives a cell as "s:" and its text or "n:" and its number, followed by the number
// format if there is one. These are the display names of the fields in query order; tests on fewer
// columns take the front of the list.
const QStringList header{"s:SEQ", "s:Peso", "s:PRODUCAO", "s:MOVIMENTO", "s:PRODUTO", "s:CAIXA"};

class WorkbookExport : public ExportFixture
{
protected:
    TF_Print_Form5 form;
};

// A date is stored as a count of days with the time as a fraction, so 46363.25 is the same day as
// 46363 at a quarter of 24 hours, 06:00. The row of nulls ends after four cells because its two
// empty texts leave none.
TEST_F(WorkbookExport, CellsTakeTheirFieldsTypesUnderTheDisplayNames)
{
    const QString path = out("tipos.xlsx");
    // The export ends by asking whether to open the workbook. The answer is queued beforehand, and
    // No is why launcher.started stays empty.
    messages.queueAnswer(ui::MessageResult::No);
    const auto query = openTypes();
    form.exportar_excel2(*query, path);

    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.sheetNames(), QStringList{"Relatório"});
    // Numbers of every width are numbers (the data layer types every number
    // alike); a text of digits stays a text; nulls read as zero and the zero date.
    EXPECT_EQ(reader.rows(1), (Rows{
                                  header,
                                  {"n:1", "n:1234.5", "n:46363 dd/mm/yyyy", "n:46363.25 dd/mm/yyyy hh:mm:ss",
                                   "s:Picanha", "s:00012345678903002"},
                                  {"n:2", "n:0", "n:0 dd/mm/yyyy", "n:0 dd/mm/yyyy"},
                              }));
    // The export reads the caller's own query to its end and leaves it there.
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(shown(), QStringList{workbookDone});
    EXPECT_EQ(messages.requests().first().icon, ui::MessageIcon::Question);
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkbookExport, AnExistingFileIsReplacedWithoutAQuestion)
{
    const QString path = out("tipos.xlsx");
    writeFile(path, "last month's workbook");
    messages.queueAnswer(ui::MessageResult::No);
    form.exportar_excel2(*openTypes(), path);
    // One message alone: the question at the end, and none about replacing the file.
    EXPECT_EQ(shown(), QStringList{workbookDone});
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.rows(1).value(0), header);
    // The finished workbook must be the sole file in the folder, with nothing temporary left
    // beside it.
    EXPECT_EQ(files(), QStringList{"tipos.xlsx"});
}

TEST_F(WorkbookExport, AFailureShowsTheMessageLeavesTheOldFileAndRaisesNothing)
{
    const QString existing = out("tipos.xlsx");
    writeFile(existing, "last month's workbook");
    // The second row holds a text longer than a cell takes: the export fails midway.
    auto tooLong = open("SELECT SEQ, CASE WHEN SEQ = 2 THEN :LONGO ELSE 'curto' END TEXTO FROM TIPOS ORDER BY SEQ");
    // The query comes back already open, so it is closed, given its parameter and opened again to
    // run with the long text.
    tooLong->close();
    // 40,000 characters exceed the 32,767 that a cell takes, a limit the expected message names.
    // Only SEQ 2 gets this text, so a first row has been written by the time it fails.
    tooLong->paramByName("LONGO").setAsString(QString(40000, u'x'));
    tooLong->open();
    data::Query closed;

    const struct
    {
        const char *what;
        data::Query *query;
        QString path;
        QString reason;
    } cases[] = {
        {"a folder that does not exist", tooLong.get(), out("nao-existe/tipos.xlsx"),
         "Não foi possível gravar o arquivo \"" + out("nao-existe/tipos.xlsx") + "\": a pasta"},
        {"a row that does not fit", tooLong.get(), existing, "passa de 32.767 caracteres"},
        {"a closed query", &closed, existing, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // No exception is expected out of this call: exportar_excel2 turns its failures into a
        // message, unlike exportar_excel and exportar_pdf.
        form.exportar_excel2(*c.query, c.path);
        // The message, and under it why.
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown()[0].startsWith(workbookFailed + "\r\n\r\n")) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains(c.reason)) << shown()[0].toStdString();
        EXPECT_EQ(messages.requests().first().icon, ui::MessageIcon::Information);
        // Checked after each case: the old workbook keeps its content byte for byte, and the next
        // line shows that no partial file remains.
        EXPECT_EQ(readFile(existing), "last month's workbook");
        EXPECT_EQ(files(), QStringList{"tipos.xlsx"});
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkbookExport, YesOpensTheWorkbookInTheFirstProgramFound)
{
    const QString path = out("tipos.xlsx");
    const QStringList arguments{QDir::toNativeSeparators(path)};
    // installed maps the program names that can be found to their paths. The configured program is
    // preferred when present, as with gnumeric in the first case; otherwise another one found is
    // used, and when there is none the user gets a warning.
    const struct
    {
        const char *what;
        QString configured;
        QMap<QString, QString> installed;
        QString started; // empty: none, and the warning
    } cases[] = {
        {"the configured program", "gnumeric", {{"gnumeric", "/usr/bin/gnumeric"}, {"soffice", "/usr/bin/soffice"}},
         "/usr/bin/gnumeric"},
        {"the configured one is missing", "gnumeric", {{"soffice", "/usr/bin/soffice"}}, "/usr/bin/soffice"},
        {"none configured", "", {{"localc", "/usr/bin/localc"}}, "/usr/bin/localc"},
        {"none at all", "gnumeric", {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        configureSpreadsheetProgram(c.configured);
        // launcher and messages are shared by all cases of the test, so both are set afresh before
        // each export.
        launcher.installed = c.installed;
        launcher.started.clear();
        messages.clear();
        messages.queueAnswer(ui::MessageResult::Yes);
        form.exportar_excel2(*openTypes(), path);
        if (c.started.isEmpty()) {
            EXPECT_EQ(shown(), (QStringList{workbookDone, noSpreadsheetProgram}));
            EXPECT_EQ(messages.requests().last().icon, ui::MessageIcon::Warning);
            EXPECT_TRUE(launcher.started.isEmpty());
        } else {
            EXPECT_EQ(shown(), QStringList{workbookDone});
            // Exactly one program is started, and the count is asserted before element 0 is read.
            ASSERT_EQ(launcher.started.size(), 1);
            EXPECT_EQ(launcher.started[0].program, c.started);
            EXPECT_EQ(launcher.started[0].arguments, arguments);
        }
        EXPECT_TRUE(XlsxReader(path).ok()); // the export itself succeeded either way
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The automation export, with the application's calls watched.
class AutomationExport : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The starter captures this fixture, so the previous one is kept and put back in TearDown.
        previousStarter = spreadsheet::setSpreadsheetApplicationStarter(
            [this]() -> std::unique_ptr<spreadsheet::SpreadsheetApplication> {
                // A prepared application is handed out once: moving from the pointer leaves it
                // null, and the next start gets a plain one that writes its calls to the list.
                if (application)
                    return std::move(application);
                return std::make_unique<spreadsheet::SpreadsheetApplication>(&calls);
            });
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base fixture is torn down.
        spreadsheet::setSpreadsheetApplicationStarter(previousStarter);
        ExportFixture::TearDown();
    }
    QStringList widthCalls() const { return calls.filter("ColumnWidth"); }

    TF_Print_Form5 form;
    QStringList calls;
    std::unique_ptr<spreadsheet::SpreadsheetApplication> application; // the next one started, when set
    spreadsheet::SpreadsheetApplicationStarter previousStarter;
};

TEST_F(AutomationExport, TheColumnCountChoosesTheFirstFields)
{
    // A count of 0 means all fields, a positive one the first so many. This export types cells by
    // their text, so unlike exportar_excel2 it turns the digits 00012345678903002 into a number
    // without the leading zeros, and keeps a date with a time as text.
    const struct
    {
        int count;
        Rows rows;
    } cases[] = {
        {0, {header,
             {"n:1", "n:1234.5", "n:46363 dd/mm/yyyy", "s:07/12/2026 06:00:00", "s:Picanha", "n:12345678903002"},
             {"n:2"}}}, // nulls are empty texts, which leave their cells empty
        {3, {header.mid(0, 3), {"n:1", "n:1234.5", "n:46363 dd/mm/yyyy"}, {"n:2"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        const QString path = out(QString("colunas%1.xlsx").arg(c.count));
        calls.clear();
        messages.clear();
        form.exportar_excel(*openTypes(), path, c.count);
        const XlsxReader reader(path);
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(reader.rows(1), c.rows);
        EXPECT_EQ(calls.first(), "Workbooks.Add(-4167)");
        // The order matters: the workbook has to be saved before the application quits.
        EXPECT_EQ(calls.mid(calls.size() - 2),
                  (QStringList{"WorkBooks[1].SaveAs('" + path + "')", "Quit"}));
        EXPECT_EQ(shown(), QStringList{exported});
    }
    // The query has six fields, so asking for seven is an error that reaches the caller.
    EXPECT_THROW(form.exportar_excel(*openTypes(), out("demais.xlsx"), 7), std::out_of_range);

    // No rows: no header either, and an empty workbook.
    calls.clear();
    form.exportar_excel(*open("SELECT SEQ FROM TIPOS WHERE SEQ > 9"), out("vazia.xlsx"), 0);
    EXPECT_TRUE(calls.filter("Cells").isEmpty());
    const XlsxReader empty(out("vazia.xlsx"));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.rows(1).isEmpty());
}

TEST_F(AutomationExport, ValuesAreNumbersOrDatesAsTheirTextReads)
{
    // A comma is the decimal sign, so 123,5 is a number while 1.234 with a point stays text. A
    // date needs two digits for day and month, so 05/03/2024 is one and 5/3/2024 is not. Blanks
    // around a number are ignored: -2,5E3 gives -2500.
    auto texts = open("SELECT '123,5' A, '1.234' B, '05/03/2024' C, '5/3/2024' D, 'abc' E, ' -2,5E3 ' F FROM DUAL");
    form.exportar_excel(*texts, out("textos.xlsx"), 0);
    const XlsxReader reader(out("textos.xlsx"));
    EXPECT_EQ(reader.rows(1).value(1),
              (QStringList{"n:123.5", "s:1.234", "n:45356 dd/mm/yyyy", "s:5/3/2024", "s:abc", "n:-2500"}));
}

TEST_F(AutomationExport, ColumnsWidenForNamesAndValues)
{
    // Columns that start narrower than the names, to see the name rule at work.
    class NarrowColumns : public spreadsheet::SpreadsheetApplication
    {
    public:
        using SpreadsheetApplication::SpreadsheetApplication;
        double columnWidth(int book, int sheet, int column) const override
        {
            const double width = SpreadsheetApplication::columnWidth(book, sheet, column);
            // Reports 4 for a column still at the standard width; once the export has set a width,
            // that real value comes back, so later comparisons see it.
            return width == standardColumnWidth ? 4 : width;
        }
    };
    // Names of 3 characters fit; values of 1 fit; only the first row's names count.
    owner->execute("CREATE TABLE LARGURA (CODIGO VARCHAR2(40), QTD NUMBER(4))");
    owner->execute("INSERT INTO LARGURA SELECT 'ABCDEFGHIJKL', 1 FROM DUAL");
    owner->execute("INSERT INTO LARGURA SELECT 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 2 FROM DUAL");
    owner->execute("INSERT INTO LARGURA SELECT 'curto', 3 FROM DUAL");
    // Put where the starter looks first, so the export below runs on the narrow columns.
    application = std::make_unique<NarrowColumns>(&calls);
    form.exportar_excel(*open("SELECT CODIGO, QTD FROM LARGURA ORDER BY QTD"), out("largura.xlsx"), 0);
    // Followed through: CODIGO has 6 characters against a width of 4, giving 9; the 12 characters
    // of the first value exceed 9, giving 22; the 26 of the second exceed 22, giving 36; curto
    // fits. QTD and its one-digit values fit into 4 and cause no call. ORDER BY QTD fixes the
    // order of these steps.
    EXPECT_EQ(widthCalls(), (QStringList{
                                "WorkBooks[1].WorkSheets[1].Columns[1].ColumnWidth := 9",  // "CODIGO": 6 + 3
                                "WorkBooks[1].WorkSheets[1].Columns[1].ColumnWidth := 22", // 12 characters + 10
                                "WorkBooks[1].WorkSheets[1].Columns[1].ColumnWidth := 36", // 26 characters + 10
                            }));
}

TEST_F(AutomationExport, AnExistingFileIsAskedAbout)
{
    const QString path = out("tipos.xlsx");
    writeFile(path, "last month's workbook");
    messages.queueAnswer(ui::MessageResult::No);
    form.exportar_excel(*openTypes(), path, 0);
    EXPECT_EQ(shown(), QStringList{fileExists});
    EXPECT_EQ(messages.requests().first().icon, ui::MessageIcon::Warning);
    // The question comes before the application is started, so after No there is nothing to quit
    // or clean up.
    EXPECT_TRUE(calls.isEmpty()); // nothing started
    EXPECT_EQ(readFile(path), "last month's workbook");

    messages.clear();
    messages.queueAnswer(ui::MessageResult::Yes);
    form.exportar_excel(*openTypes(), path, 0);
    // With Yes the question is followed by the success message, in that order.
    EXPECT_EQ(shown(), (QStringList{fileExists, exported}));
    EXPECT_TRUE(XlsxReader(path).ok());
}

TEST_F(AutomationExport, TheWaitCursorGoesOnEveryPath)
{
    // Sees the form's cursor while cells are written, and fails on the third cell when asked to.
    class Watching : public spreadsheet::SpreadsheetApplication
    {
    public:
        Watching(QWidget *form, bool fail) : m_form(form), m_fail(fail) {}
        void setCell(int book, int sheet, int row, int column, const QVariant &value) override
        {
            // Recorded before the possible throw, so the cell that fails is counted too: the size
            // is 3 on the third call, which is when the error is raised.
            cursors << m_form->cursor().shape();
            if (m_fail && cursors.size() == 3)
                throw std::runtime_error("a aplicação parou de responder");
            SpreadsheetApplication::setCell(book, sheet, row, column, value);
        }
        QList<Qt::CursorShape> cursors;

    private:
        QWidget *m_form;
        bool m_fail;
    };
    for (const bool fail : {false, true}) {
        auto watching = std::make_unique<Watching>(&form, fail);
        Watching *seen = watching.get();
        application = std::move(watching);
        // One lambda for both passes, so the failing and the successful run make exactly the same
        // call.
        const auto run = [&] { form.exportar_excel(*openTypes(), out("cursor.xlsx"), 0); };
        if (fail)
            EXPECT_THROW(run(), std::runtime_error);
        else
            run();
        ASSERT_FALSE(seen->cursors.isEmpty());
        EXPECT_EQ(seen->cursors.count(Qt::BusyCursor), seen->cursors.size());
        // The form's cursor must be the arrow again after a normal return and after an exception,
        // so it has to be restored while the stack unwinds as well.
        EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor) << "fail: " << fail;
        seen = nullptr;
    }
}

// The PDF export of a small shipping report.
class PdfExport : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        insertPlain(3);
        shipping = openShipping();
        // Data runs from the query through the pipeline into the report, whose DataText items take
        // their field by name.
        pipeline.setQuery(shipping.get());
        shippingReport.setPipeline(&pipeline);
        shippingReport.title()->setHeight(12);
        (new report::Label(shippingReport.title(), "titulo", "Conferência de Expedição"))->setGeometry(10, 2, 120, 8);
        shippingReport.detail()->setHeight(6);
        (new report::DataText(shippingReport.detail(), "pedido", "PEDIDO"))->setGeometry(10, 0, 40, 5);
    }
    // Reads the first page only. A file that cannot be loaded gives a placeholder text, so the
    // caller's check fails with a readable message instead of dereferencing a null document.
    static QString pdfText(const QString &path)
    {
        const auto pdf = Poppler::Document::load(path);
        if (!pdf || pdf->numPages() < 1)
            return "<not a PDF>";
        // An empty rectangle asks poppler for the text of the whole page.
        return pdf->page(0)->text(QRectF());
    }

    TF_Print_Form5 form;
    // Members are destroyed in reverse order, so the report goes first, then the pipeline, then
    // the query: each outlives what was given a pointer to it.
    std::unique_ptr<data::Query> shipping;
    report::Pipeline pipeline{nullptr, "remessa"};
    report::Report shippingReport;
};

TEST_F(PdfExport, WritesTheReportUnderItsOwnName)
{
    const QString path = out("expedicao.pdf");
    // The window title is set before the export because it becomes the Title entry in the PDF's
    // document information.
    form.setWindowTitle("Relatório de Expedição");
    form.exportar_pdf(shippingReport, path);
    EXPECT_TRUE(pdfText(path).contains("Conferência de Expedição")) << pdfText(path).toStdString();
    // Titled after the report's window, not after the file it was written to first.
    EXPECT_EQ(Poppler::Document::load(path)->info("Title"), "Relatório de Expedição");
    EXPECT_EQ(shown(), QStringList{exported});
    EXPECT_EQ(files(), QStringList{"expedicao.pdf"});
}

TEST_F(PdfExport, AnExistingFileIsAskedAbout)
{
    const QString path = out("expedicao.pdf");
    writeFile(path, "yesterday's report");
    messages.queueAnswer(ui::MessageResult::No);
    form.exportar_pdf(shippingReport, path);
    EXPECT_EQ(shown(), QStringList{fileExists});
    // After No the old file is untouched; the second half answers Yes and finds the report's own
    // text in its place.
    EXPECT_EQ(readFile(path), "yesterday's report");

    messages.clear();
    messages.queueAnswer(ui::MessageResult::Yes);
    form.exportar_pdf(shippingReport, path);
    EXPECT_EQ(shown(), (QStringList{fileExists, exported}));
    EXPECT_TRUE(pdfText(path).contains("Conferência de Expedição"));
}

TEST_F(PdfExport, AFailingReportLeavesTheOldFileAndPassesTheErrorOn)
{
    const QString path = out("expedicao.pdf");
    writeFile(path, "yesterday's report");
    (new report::DataText(shippingReport.detail(), "falta", "CAMPO_QUE_NAO_EXISTE"))->setGeometry(60, 0, 40, 5);
    // The added item names a field the query does not have, so the failure arises while the report
    // is being produced, after the user was asked about the existing file.
    EXPECT_ANY_THROW(form.exportar_pdf(shippingReport, path));
    EXPECT_EQ(shown(), QStringList{fileExists}); // no success
    EXPECT_EQ(readFile(path), "yesterday's report");
    // Nothing half-written may stay in the folder next to the old report.
    EXPECT_EQ(files(), QStringList{"expedicao.pdf"});

    // A folder that does not exist also ends in an exception for the caller, where exportar_excel2
    // would show a message.
    EXPECT_ANY_THROW(form.exportar_pdf(shippingReport, out("nao-existe/expedicao.pdf")));
}

} // namespace
