// The export dialog: its window, the hidden print form it runs exports on,
// the path rules of "&Salvar", and its opening by exportar_relatorio.
#include "exportfixture.h"

#include "platform/ui/speedbutton.h"
#include "framework/tf_print_form5.h"
#include "framework/tf_relatorioexportar.h"
#include "platform/report/band.h"
#include "platform/report/label.h"
#include "platform/report/report.h"
#include "platform/ui/filedialogservice.h"

#include "activewindow.h"
#include "modaldriver.h"
#include "xlsxreader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::framework;
using namespace korva::framework::test;
using korva::test::activate;

namespace {

// Answers at once with the path set in answer, where an empty one means that the user cancelled.
// It also keeps the parent and the suffix of each request.
class RecordingFileDialog : public ui::FileDialogService
{
public:
    QString saveFileName(QWidget *parent, const QString &defaultSuffix) override
    {
        requests << qMakePair(parent, defaultSuffix);
        return answer;
    }
    QString answer;
    QList<QPair<QWidget *, QString>> requests;
};

// Adds a file dialog recorder, an open query and a small report to the base fixture. The dialog
// under test gets plain pointers to the last two, which stay owned by the fixture.
class ExportDialog : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        previousFileDialog = ui::setFileDialogService(&fileDialog);
        types = openTypes();
        // The label set on the next line runs from 2 to 10, so a height of 12 holds it completely.
        report.title()->setHeight(12);
        (new report::Label(report.title(), "titulo", "Conferência de Expedição"))->setGeometry(10, 2, 120, 8);
    }
    // Restores the file dialog before the base fixture is taken down, the reverse of SetUp.
    void TearDown() override
    {
        ui::setFileDialogService(previousFileDialog);
        ExportFixture::TearDown();
    }

    // The query and the report are set before the dialog is shown, in the way its caller has to
    // supply them.
    std::unique_ptr<TF_RelatorioExportar> openDialog()
    {
        auto dialog = std::make_unique<TF_RelatorioExportar>();
        dialog->Q_Registro = types.get();
        dialog->ppRelatorio = &report;
        EXPECT_TRUE(activate(dialog.get()));
        return dialog;
    }

    RecordingFileDialog fileDialog;
    std::unique_ptr<data::Query> types;
    report::Report report;

private:
    ui::FileDialogService *previousFileDialog = nullptr;
};

// Gives a widget's top left corner in window coordinates, so that widgets with different parents
// can be compared with each other.
QPoint inWindow(const QWidget *widget)
{
    return widget->mapTo(widget->window(), QPoint(0, 0));
}

TEST_F(ExportDialog, WindowAndComponents)
{
    auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), "Exportar");
    EXPECT_EQ(dialog->size(), QSize(489, 168));

    struct Button
    {
        ui::SpeedButton *button;
        const char *caption;
        bool visible;
    };
    const Button buttons[] = {
        {dialog->B_Sair, "&Sair", true},          {dialog->B_Localiza, "&Salvar", true},
        {dialog->b_detalhe, "&Detalhes", false}, {dialog->b_imprime, "&Imprime", false},
        {dialog->b_grafico, "&Gráfico", false},
    };
    for (const Button &b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->isVisible(), b.visible);
    }
    EXPECT_EQ(dialog->B_Localiza->toolTip(), "Salvar");

    // Position and width are checked here, but not the height of the combo box.
    EXPECT_EQ(inWindow(dialog->cxComboFormaExportar), QPoint(75, 74));
    EXPECT_EQ(dialog->cxComboFormaExportar->width(), 219);
    // The path field ends at 75 + 331 = 406 and the button starts at 412, which leaves a gap of 6.
    EXPECT_EQ(QRect(inWindow(dialog->caminho), dialog->caminho->size()), QRect(75, 104, 331, 21));
    EXPECT_EQ(QRect(inWindow(dialog->b_arquivo), dialog->b_arquivo->size()), QRect(412, 103, 20, 22));
    EXPECT_TRUE(dialog->b_arquivo->text().isEmpty());
    EXPECT_FALSE(dialog->b_arquivo->icon().isNull());
    // Checks each label against its field: it must end at or before the field's left edge, and
    // their vertical centres may differ by at most 2. For the path field the centre is 104 + 21 /
    // 2 = 114 in whole numbers, so the label's may lie from 112 to 116.
    for (const auto &[label, field, caption] : {std::tuple{dialog->Label11, static_cast<QWidget *>(dialog->caminho), "Caminho"},
                                                std::tuple{dialog->Label1, static_cast<QWidget *>(dialog->cxComboFormaExportar), "Formato"}}) {
        EXPECT_EQ(label->text(), caption);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_LE(inWindow(label).x() + label->width(), inWindow(field).x());
        EXPECT_NEAR(inWindow(label).y() + label->height() / 2, inWindow(field).y() + field->height() / 2, 2);
    }
    EXPECT_EQ(dialog->SaveDialog1.DefaultExt, "xlsx");

    // As shown: "Excel", an empty path, the format first in tab order, then the path.
    EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), "Excel");
    EXPECT_EQ(dialog->cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog->cxComboFormaExportar->itemText(1), "PDF");
    EXPECT_TRUE(dialog->caminho->text().isEmpty());
    EXPECT_TRUE(dialog->cxComboFormaExportar->hasFocus());
    // The key goes to whatever widget holds the focus at that moment, as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->caminho->hasFocus());
}

// Two things are checked after the dialog is gone: the QPointer shows that the form was really
// destroyed, and the global shows that no dangling pointer is left behind.
TEST_F(ExportDialog, TheHiddenPrintFormLivesAsLongAsTheDialog)
{
    auto dialog = openDialog();
    QPointer<TF_Print_Form5> printForm = F_Print_Form5;
    ASSERT_TRUE(printForm);
    EXPECT_FALSE(printForm->isVisible());
    dialog.reset();
    EXPECT_TRUE(printForm.isNull());
    EXPECT_EQ(F_Print_Form5, nullptr);
}

TEST_F(ExportDialog, AnEmptyPathIsRefused)
{
    auto dialog = openDialog();
    // The focus is put on the format first, so finding it in the path field afterwards proves that
    // the refusal moved it there.
    dialog->cxComboFormaExportar->setFocus();
    dialog->B_Localiza->click();
    EXPECT_EQ(shown(), QStringList{"Information | Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"});
    EXPECT_TRUE(dialog->caminho->hasFocus());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Excel writes to the path exactly as typed, while the PDF export appends ".pdf" whatever the path
// ends with. So "rel" stays "rel" for Excel and becomes "rel.pdf" for PDF, and "rel.pdf" becomes
// "rel.pdf.pdf".
TEST_F(ExportDialog, WhereEachExportGoes)
{
    auto dialog = openDialog();
    const struct
    {
        QString format;
        QString path;
        QString written;
        QString message;
    } cases[] = {
        {"Excel", "rel", "rel", workbookDone},
        {"PDF", "rel", "rel.pdf", exported},
        {"PDF", "rel.pdf", "rel.pdf.pdf", exported},
        {"Pdf", "outro", "outro.pdf", exported}, // a typed format that is no item exports a PDF
    };
    // Several exports from one opening.
    for (const auto &c : cases) {
        SCOPED_TRACE((c.format + " " + c.path).toStdString());
        // Clearing the record in each round makes shown() hold just the message of the current
        // case.
        messages.clear();
        messages.queueAnswer(ui::MessageResult::No);
        dialog->cxComboFormaExportar->setCurrentText(c.format);
        dialog->caminho->setText(out(c.path));
        dialog->B_Localiza->click();
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_TRUE(QFileInfo(out(c.written)).isFile());
        EXPECT_TRUE(dialog->isVisible());
    }
    // The name has no extension, so reading the file back is what proves that it is a workbook.
    EXPECT_TRUE(korva::test::XlsxReader(out("rel")).ok());
    EXPECT_TRUE(Poppler::Document::load(out("rel.pdf.pdf")));
    // Four cases give four files, and the exact list also rules out leftovers.
    EXPECT_EQ(files(), (QStringList{"outro.pdf", "rel", "rel.pdf", "rel.pdf.pdf"}));
    EXPECT_TRUE(errors.isEmpty());
}

// A cancelled choice must leave the typed path alone, and a chosen one replaces it.
TEST_F(ExportDialog, TheFolderButtonFillsThePathAndPdfKeepsItsExtension)
{
    auto dialog = openDialog();
    fileDialog.answer = {};
    dialog->caminho->setText("antes");
    dialog->b_arquivo->click();
    EXPECT_EQ(dialog->caminho->text(), "antes"); // cancelled

    fileDialog.answer = out("rel.xlsx");
    dialog->b_arquivo->click();
    // Both clicks asked for a name, the cancelled one included. The size is asserted because the
    // next line reads the second entry.
    ASSERT_EQ(fileDialog.requests.size(), 2);
    EXPECT_EQ(fileDialog.requests[1], qMakePair(static_cast<QWidget *>(dialog.get()), QString("xlsx")));
    EXPECT_EQ(dialog->caminho->text(), out("rel.xlsx"));

    // Index 1 is PDF. The path still ends in ".xlsx" and that suffix is not replaced, so the file
    // is named "rel.xlsx.pdf".
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    dialog->B_Localiza->click();
    EXPECT_EQ(files(), QStringList{"rel.xlsx.pdf"});
}

// The folder in the path does not exist, so both exports fail, each in its own way: Excel shows a
// message and raises nothing further, while the PDF error arrives in errors. The dialog stays open
// after both.
TEST_F(ExportDialog, ErrorsOfEachFormat)
{
    auto dialog = openDialog();
    dialog->caminho->setText(out("nao-existe/rel"));
    dialog->B_Localiza->click(); // Excel reports its own failure
    ASSERT_EQ(shown().size(), 1);
    // Just the fixed start is compared; the text after the blank line is the detail of the
    // failure.
    EXPECT_TRUE(shown()[0].startsWith(workbookFailed + "\r\n\r\n")) << shown()[0].toStdString();
    EXPECT_TRUE(errors.isEmpty());

    dialog->cxComboFormaExportar->setCurrentIndex(1);
    dialog->B_Localiza->click(); // a PDF error reaches the error handling
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("nao-existe")) << errors[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ExportDialog, ExportarRelatorioShowsTheDialogModallyAndReleasesIt)
{
    TF_Print_Form5 form;
    QPointer<TF_RelatorioExportar> seen;
    bool modal = false;
    data::Query *query = nullptr;
    report::Report *shownReport = nullptr;
    int columns = -1;
    // exportar_relatorio blocks while its dialog is open, so the driver is set up beforehand. It
    // copies the dialog's fields and then closes it with B_Sair, which lets the call return.
    const korva::test::ModalDriver driver([&](QWidget *window) {
        seen = F_RelatorioExportar;
        if (!seen)
            return false;
        // Comparing the window with the global makes sure that the modal window is the export
        // dialog and not some other one.
        modal = window == seen && seen->isModal();
        query = seen->Q_Registro;
        shownReport = seen->ppRelatorio;
        columns = seen->NumeroTotalColunas;
        seen->B_Sair->click();
        return true;
    });

    form.exportar_relatorio(types.get(), &report, 3);

    EXPECT_TRUE(modal);
    EXPECT_EQ(query, types.get());
    EXPECT_EQ(shownReport, &report);
    // The variable started at -1, so 3 can only have come from the dialog's own field.
    EXPECT_EQ(columns, 3);
    EXPECT_TRUE(seen.isNull()); // released
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    // The local form is still alive at this point, so the global stood for the dialog's hidden
    // print form, which went away together with the dialog.
    EXPECT_EQ(F_Print_Form5, nullptr);
}

} // namespace
