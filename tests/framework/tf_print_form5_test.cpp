// The print form: its tool bar, the guarded report buttons, the Enter rule,
// printer setup, the preview call and the translated captions.
#include "framework/beep.h"
#include "framework/tf_preview.h"
#include "framework/tf_print_form5.h"
#include "framework/tnumedit.h"
#include "platform/ui/toolbarstrip.h"

#include "platform/report/report.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/reportview/reportviewer.h"
#include "platform/ui/formtranslator.h"
#include "platform/ui/guard.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/moduleapplication.h"
#include "recordingmessageservice.h"

#include "activewindow.h"
#include "modaldriver.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korva;
using namespace korva::framework;
using korva::test::activate;

namespace {

// A report window as the shipping report binds it: one handler on both
// buttons, told apart by the sender.
class ReportForm : public TF_Print_Form5
{
public:
    // The code field is added first and so takes the focus first when the window opens;
    // openReportForm relies on that.
    ReportForm()
    {
        auto *layout = new QVBoxLayout(clientArea());
        nEdit_Codigo = new TNumEdit(clientArea());
        nEdit_Codigo->setObjectName("nEdit_Codigo");
        nEdit_Codigo->SetDecimals(0);
        layout->addWidget(nEdit_Codigo);
        sEdit_Nome = new QLineEdit(clientArea());
        sEdit_Nome->setObjectName("sEdit_Nome");
        layout->addWidget(sEdit_Nome);
        // The handler records "exit" before it can throw, so a failed check still leaves its mark
        // in calls. The exception ends up in the fixture's errors through the handler installed by
        // SetUp.
        ui::connectGuarded(nEdit_Codigo, &TNumEdit::OnExit, this, [this] {
            calls << "exit";
            if (exitError)
                throw std::runtime_error("Código inexistente");
        });
        // The view button is bound here because the form's own handler for it does nothing. The
        // sender is passed on, since B_ImprimeClick needs it to tell the two buttons apart.
        B_Visualiza->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    }

    // Stands for the report itself. Any sender other than B_Imprime counts as "screen", so a call
    // with a wrong sender would also show up as that.
    void B_ImprimeClick(QObject *Sender) override
    {
        TF_Print_Form5::B_ImprimeClick(Sender);
        calls << (Sender == B_Imprime ? "printer" : "screen");
        // The flag has to be sampled inside the handler: once click() returns it is false again.
        flagWhileRunning = botaoClicado();
        // Runs last, so that the call and the flag are already recorded when the hook throws or
        // clicks another button.
        if (during)
            during();
    }

    TNumEdit *nEdit_Codigo;
    QLineEdit *sEdit_Nome;
    bool exitError = false;
    bool flagWhileRunning = false;
    // Optional work done inside the report handler. An empty function means the report ends at
    // once.
    std::function<void()> during;
    // Entries stand in the order in which things happened, so one comparison checks both what ran
    // and its sequence.
    QStringList calls;
};

class PrintForm : public testing::Test
{
protected:
    // Swaps the message service, the exception handler and the beep for recorders and keeps the
    // previous service and beep for TearDown. Without this, a refused field or a failing report
    // would not be seen by the test.
    void SetUp() override
    {
        previousMessages = ui::setMessageService(&messages);
        ui::ModuleApplication::instance()->setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });
        previousBeep = setBeepFunction([this] { ++beeps; });
    }
    // Undoes SetUp in reverse. The exception handler captures this fixture, so the module
    // application is destroyed before the fixture goes away.
    void TearDown() override
    {
        setBeepFunction(previousBeep);
        ui::ModuleApplication::destroy();
        ui::setMessageService(previousMessages);
    }

    // Returns an active form with the focus in sEdit_Nome and an empty call list. Moving the focus
    // there makes the code field run its exit handler, which is why calls is cleared afterwards.
    // The helper uses EXPECT_TRUE because the ASSERT macros work only in functions that return
    // void.
    std::unique_ptr<ReportForm> openReportForm()
    {
        auto form = std::make_unique<ReportForm>();
        EXPECT_TRUE(activate(form.get()));
        form->sEdit_Nome->setFocus();
        form->calls.clear(); // the code field, focused first, has been left
        return form;
    }

    korva::test::RecordingMessageService messages;
    ui::MessageService *previousMessages = nullptr;
    std::function<void()> previousBeep;
    QStringList errors;
    int beeps = 0;
};

// Checks the bare form without a report. The window must be shown before the button table is
// walked, because isVisible() is false for a child of a hidden window, whatever its own setting.
TEST_F(PrintForm, WindowAndToolBar)
{
    TF_Print_Form5 form;
    EXPECT_EQ(form.windowTitle(), "Relatorio");
    EXPECT_EQ(form.size(), QSize(481, 199));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    form.show();
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 481, 37));
    // The tool bar is 37 high and covers rows 0 to 36, so the client area starts at row 37.
    EXPECT_EQ(form.clientArea()->geometry().top(), 37);
    struct Button
    {
        ui::SpeedButton *button;
        const char *caption;
        const char *hint;
        bool visible;
    };
    const Button buttons[] = {
        {form.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", true},
        {form.B_Imprime, "&Imprime", "Imprimir o relatório", true},
        {form.B_Exportar, "E&xportar", "Exportar", false},
        {form.B_Envia, "&Envia", "Enviar E-mail", false},
        {form.B_Sair, "&Sair", "Fechar a janela", true},
    };
    for (const Button &b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isVisible(), b.visible);
    }
    // The hidden buttons take no room.
    EXPECT_EQ(form.B_Imprime->x(), form.B_Visualiza->x() + 65);
    // Exportar and Envia are hidden, so Sair sits two steps of 65 from Visualiza, at its x plus
    // 130.
    EXPECT_EQ(form.B_Sair->x(), form.B_Imprime->x() + 65);

    form.B_Sair->click();
    EXPECT_FALSE(form.isVisible());
}

// click() called from code does not move the focus by itself, so the "exit" entries show that the
// guard makes the field finish before the report starts. The focus is put back in the code field
// before the second click, otherwise there would be no second exit to record.
TEST_F(PrintForm, TheFieldsExitCheckRunsBeforeTheReport)
{
    auto form = openReportForm();
    form->nEdit_Codigo->setFocus();
    form->B_Visualiza->click();
    form->nEdit_Codigo->setFocus();
    form->B_Imprime->click();
    EXPECT_EQ(form->calls, (QStringList{"exit", "screen", "exit", "printer"}));
    // Each run overwrites this value, so it speaks for the last one, the printer run. The next
    // line checks that the flag was dropped afterwards.
    EXPECT_TRUE(form->flagWhileRunning);
    EXPECT_FALSE(form->botaoClicado());
    EXPECT_TRUE(errors.isEmpty());
}

// Covers two ways a field can stop a report: its exit handler throws, or the field itself refuses
// to be left. In both, the report handler is not reached and the click flag ends up false.
TEST_F(PrintForm, AFailedExitCheckStopsTheClick)
{
    auto form = openReportForm();
    form->exitError = true;
    form->nEdit_Codigo->setFocus();
    form->B_Visualiza->click();
    EXPECT_EQ(form->calls, QStringList{"exit"});
    EXPECT_EQ(errors, QStringList{"Código inexistente"}); // reported once
    EXPECT_FALSE(form->botaoClicado());

    // A value the field refuses to leave with: it keeps the focus, nothing else is said.
    form->exitError = false;
    form->calls.clear();
    // With a range of 1 to 10, the text "50" is out of bounds. The field beeps once and does not
    // get as far as OnExit, so calls stays empty, without even an "exit".
    form->nEdit_Codigo->SetMinValue(1);
    form->nEdit_Codigo->SetMaxValue(10);
    form->nEdit_Codigo->setFocus();
    form->nEdit_Codigo->setText("50");
    form->B_Imprime->click();
    EXPECT_TRUE(form->calls.isEmpty());
    EXPECT_TRUE(form->nEdit_Codigo->hasFocus());
    EXPECT_EQ(beeps, 1);
    // The one error is still that of the first part; the refused value has added none.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(form->botaoClicado());
}

TEST_F(PrintForm, AClickWhileAReportRunsDoesNothing)
{
    auto form = openReportForm();
    // Messages pumped inside the report handler deliver more clicks.
    form->during = [&form] {
        form->during = nullptr;
        form->B_Visualiza->click();
        form->B_Imprime->click();
    };
    // The outer click records "screen" and then runs the hook. The two nested clicks arrive while
    // the flag is set and are dropped without a call, an error or a message.
    form->B_Visualiza->click();
    EXPECT_EQ(form->calls, QStringList{"screen"});
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(form->botaoClicado());
}

// The handler throws after it has recorded its call, so "printer" is in the list although that
// report failed. The flag must be cleared on this path too; if it stayed set, the second click
// would be ignored and "screen" would be missing.
TEST_F(PrintForm, AnErrorInTheReportLeavesTheButtonsWorking)
{
    auto form = openReportForm();
    form->during = [] { throw std::runtime_error("ORA-00942: table or view does not exist"); };
    form->B_Imprime->click();
    EXPECT_EQ(errors, QStringList{"ORA-00942: table or view does not exist"});
    EXPECT_FALSE(form->botaoClicado());

    form->during = nullptr;
    form->B_Visualiza->click();
    EXPECT_EQ(form->calls, (QStringList{"printer", "screen"}));
}

TEST_F(PrintForm, AButtonWithoutAReportHandlerDoesNothing)
{
    TF_Print_Form5 form;
    // Gives two different cases in one form: B_Visualiza keeps the handler it was built with, and
    // B_Imprime has an empty function that must not be called.
    form.B_Imprime->OnClick = nullptr;
    ASSERT_TRUE(activate(&form));
    form.B_Visualiza->click(); // the form's own empty handler
    form.B_Imprime->click();   // no handler at all
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(form.botaoClicado());
    EXPECT_TRUE(form.isVisible());
}

// Return acts like leaving the field: the typed "12" is taken as the value, the exit handler runs
// exactly once and the focus moves on to the name.
TEST_F(PrintForm, EnterMovesToTheNextField)
{
    auto form = openReportForm();
    form->nEdit_Codigo->setFocus();
    QTest::keyClicks(form->nEdit_Codigo, "12");
    QTest::keyClick(form->nEdit_Codigo, Qt::Key_Return);
    EXPECT_TRUE(form->sEdit_Nome->hasFocus());
    EXPECT_EQ(form->nEdit_Codigo->Value(), 12);
    EXPECT_EQ(form->calls, QStringList{"exit"});
}

// Takes the place of the real print dialog, so that no window blocks the test. It accepts at once
// and leaves the printer as it is.
class RecordingPrintDialog : public report::PrintDialogService
{
public:
    bool exec(QPrinter &, int, QWidget *parent) override
    {
        parents << parent;
        return true;
    }
    QList<QWidget *> parents;
};

TEST_F(PrintForm, PrinterSetupShowsThePrintDialog)
{
    RecordingPrintDialog dialog;
    report::PrintDialogService *previous = report::setPrintDialogService(&dialog);
    TF_Print_Form5 form;
    form.B_ConfiguraClick(&form);
    // The previous service goes back before the check, because the recorder is a local object and
    // must not stay installed after the test.
    report::setPrintDialogService(previous);
    EXPECT_EQ(dialog.parents, QList<QWidget *>{&form});
}

TEST_F(PrintForm, PreviewShowsTheReportInTheModuleViewerAndReleasesIt)
{
    TF_Print_Form5 form;
    report::Report report;
    QPointer<TF_Preview> seen;
    report::Report *shown = nullptr;
    // The driver has to exist before Preview is called, since that call does not return until the
    // modal window is closed. What the test wants to know about the viewer is read here, while it
    // is still alive.
    const test::ModalDriver driver([&](QWidget *modal) {
        seen = F_Preview;
        shown = F_Preview ? F_Preview->ppViewer1->report() : nullptr;
        modal->close();
        return true;
    });

    form.Preview(&form, &report);

    EXPECT_EQ(shown, &report);
    // A null pointer alone would also fit a viewer that was never opened; the check of shown above
    // rules that out.
    EXPECT_TRUE(seen.isNull()); // released
    EXPECT_EQ(F_Preview, nullptr);
}

// The report handler shows a window of its own, which takes the focus; when
// it closes, the focus goes back to the field the clerk was in, unless the
// handler sent it to a field of its choosing (a request it refused, say).
TEST_F(PrintForm, TheFocusGoesBackWhereTheClerkWasAfterTheReport)
{
    auto form = openReportForm();
    // A modal dialog with a field of its own, which really takes the focus away from the form
    // before it closes.
    const auto showViewer = [&form] {
        QDialog viewer(form.get());
        auto *field = new QLineEdit(&viewer);
        const test::ModalDriver driver([&](QWidget *modal) {
            if (!activate(modal))
                return false;
            field->setFocus();
            modal->close();
            return true;
        });
        viewer.exec();
    };
    for (ui::SpeedButton *button : {form->B_Visualiza, form->B_Imprime}) {
        SCOPED_TRACE(button->objectName().toStdString());
        form->sEdit_Nome->setFocus();
        form->during = showViewer;
        button->click();
        ASSERT_TRUE(activate(form.get())); // as the window manager gives it back
        EXPECT_EQ(form->focusWidget(), form->sEdit_Nome);

        // Here the handler picks the field: the focus starts in sEdit_Nome and must stay in
        // nEdit_Codigo, not be put back.
        form->during = [&form] { form->nEdit_Codigo->setFocus(); };
        form->sEdit_Nome->setFocus();
        button->click();
        EXPECT_EQ(form->focusWidget(), form->nEdit_Codigo);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintForm, CaptionsFollowTheModuleLanguage)
{
    ui::LanguageDispatcher dispatcher;
    dispatcher.setLanguage(ui::LanguageDispatcher::Spanish);
    ui::ModuleApplication::instance()->setLanguageDispatcher(&dispatcher);
    TF_Print_Form5 form; // takes the language current when it is created
    EXPECT_EQ(form.windowTitle(), "Reporte");
    EXPECT_EQ(form.B_Visualiza->text(), "&Ver");
    EXPECT_EQ(form.B_Sair->text(), "&Salir");
    EXPECT_EQ(form.B_Sair->toolTip(), "Cierre la ventana");
    EXPECT_EQ(form.siLang_F_Print_Form5->messageRequest("?", ui::MessageIcon::Question,
                                                        ui::MessageButton::Yes | ui::MessageButton::No)
                  .buttonText(ui::MessageButton::Yes),
              "&Sí");

    // The form is already open, so its captions and hints must change in place.
    dispatcher.setLanguage(ui::LanguageDispatcher::English);
    EXPECT_EQ(form.windowTitle(), "Report");
    EXPECT_EQ(form.B_Visualiza->text(), "&View");
    EXPECT_EQ(form.B_Imprime->text(), "&Print");
    EXPECT_EQ(form.B_Sair->text(), "E&xit");
    EXPECT_EQ(form.B_Visualiza->toolTip(), "View the report on video");
    // The dialog goes through the recording service, where both the caption and the button text
    // can be read in the current language.
    form.siLang_F_Print_Form5->messageDlg("Sem dados", ui::MessageIcon::Warning, ui::MessageButton::Ok);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().caption, "Warning");
    EXPECT_EQ(messages.requests().first().buttonText(ui::MessageButton::Ok), "OK");

    dispatcher.setLanguage(ui::LanguageDispatcher::Portuguese);
    EXPECT_EQ(form.B_Visualiza->text(), "&Visualiza");
    EXPECT_EQ(form.B_Sair->text(), "&Sair");
    // The dispatcher is local to this test while the application lives until TearDown, so it is
    // detached first.
    ui::ModuleApplication::instance()->setLanguageDispatcher(nullptr);
}

} // namespace
