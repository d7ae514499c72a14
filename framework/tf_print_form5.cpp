/*
 * Builds the button bar, translations and click handling shared by report-parameter windows, and
 * opens the preview for them. The constructor creates the controls and gives the buttons their
 * first handlers; FormCreate later moves the view and print handlers into fields and puts guards
 * on the buttons, so a handler assigned to either after that bypasses the guard. A guarded click
 * goes through runGuarded, which makes the edited field give up the focus, refuses a second click,
 * runs the stored handler and then restores the flag and, if needed, the focus. View and print
 * share one flag, so a running report blocks both buttons.
 */
#include "framework/tf_print_form5.h"

#include "framework/tf_preview.h"
#include "platform/reportview/printdialogservice.h"
#include "platform/ui/abort.h"
#include "platform/ui/formtranslator.h"
#include "platform/ui/moduleapplication.h"
#include "platform/ui/toolbarstrip.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>

#include <memory>

namespace korva::framework {

// Constructing a form does not set this pointer, so it stays null until other code assigns it.
TF_Print_Form5 *F_Print_Form5 = nullptr;

namespace {

// One row serves two uses: window texts are keyed by component and property, message-box texts by
// the component field alone, with property left null.
struct TranslatedText
{
    const char *component; // empty: the window
    const char *property;
    const char16_t *portuguese;
    const char16_t *spanish;
    const char16_t *english;
};

const TranslatedText translatedTexts[] = {
    {"", "caption", u"Relatorio", u"Reporte", u"Report"},
    {"B_Visualiza", "caption", u"&Visualiza", u"&Ver", u"&View"},
    {"B_Imprime", "caption", u"&Imprime", u"&Imprime", u"&Print"},
    {"B_Envia", "caption", u"&Envia", u"&Envia", u"&Send"},
    {"B_Sair", "caption", u"&Sair", u"&Salir", u"E&xit"},
    {"B_Visualiza", "hint", u"Exibir o relatório em vídeo", u"Vea el informe en video", u"View the report on video"},
    {"B_Imprime", "hint", u"Imprimir o relatório", u"Imprimir el informe", u"Print the report"},
    {"B_Envia", "hint", u"Enviar E-mail", u"Enviar correo", u"Send E-mail"},
    {"B_Sair", "hint", u"Fechar a janela", u"Cierre la ventana", u"Close the window"},
};

// Message-box captions and button texts.
const TranslatedText translatedStrings[] = {
    {"SMsgDlgWarning", nullptr, u"Warning", u"Advertencia", u"Warning"},
    {"SMsgDlgError", nullptr, u"Error", u"Error", u"Error"},
    {"SMsgDlgInformation", nullptr, u"Information", u"Información", u"Information"},
    {"SMsgDlgConfirm", nullptr, u"Confirm", u"Confirmar", u"Confirm"},
    {"SMsgDlgYes", nullptr, u"&Yes", u"&Sí", u"&Yes"},
    {"SMsgDlgNo", nullptr, u"&No", u"&No", u"&No"},
    {"SMsgDlgOK", nullptr, u"OK", u"OK", u"OK"},
    {"SMsgDlgCancel", nullptr, u"Cancel", u"Cancelar", u"Cancel"},
    {"SMsgDlgAbort", nullptr, u"&Abort", u"&Abortar", u"&Abort"},
    {"SMsgDlgRetry", nullptr, u"&Retry", u"&Reintente", u"&Retry"},
    {"SMsgDlgIgnore", nullptr, u"&Ignore", u"&Pasar por alto", u"&Ignore"},
    {"SMsgDlgAll", nullptr, u"&All", u"&Todo", u"&All"},
    {"SMsgDlgNoToAll", nullptr, u"N&o to All", u"N&o a todo", u"N&o to All"},
    {"SMsgDlgYesToAll", nullptr, u"Yes to &All", u"Sí &a todo", u"Yes to &All"},
    {"SMsgDlgHelp", nullptr, u"&Help", u"&Ayudar", u"&Help"},
};

// The order Portuguese, Spanish, English is the language index for both tables; changing it here
// would show every text in the wrong language.
QStringList languages(const TranslatedText &text)
{
    return {QString::fromUtf16(text.portuguese), QString::fromUtf16(text.spanish),
            QString::fromUtf16(text.english)};
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setFormFont(Qt::black);

    Panel_ToolBar = new ui::ToolBarStrip(this, QStringLiteral("ToolBar1"));
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->toolBar;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;

    // In the order they stand on the bar; the hidden ones take no room.
    B_Visualiza = ui::createSpeedButton(this, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                    QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = ui::createSpeedButton(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                  QStringLiteral("Imprimir o relatório"));
    B_Exportar = ui::createSpeedButton(this, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                   QStringLiteral("Exportar"));
    B_Envia = ui::createSpeedButton(this, QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                QStringLiteral("Enviar E-mail"));
    B_Sair = ui::createSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                               QStringLiteral("Fechar a janela"));
    ToolButton1 = ui::createDivider(this, QStringLiteral("ToolButton1"), 8, 26);
    for (QWidget *item : {static_cast<QWidget *>(B_Visualiza), static_cast<QWidget *>(B_Imprime),
                          static_cast<QWidget *>(B_Exportar), static_cast<QWidget *>(B_Envia),
                          static_cast<QWidget *>(B_Sair), static_cast<QWidget *>(ToolButton1)})
        Panel_ToolBar->addItem(item);
    B_Exportar->hide();
    B_Envia->hide();
    // The lambdas call virtual methods, so a descendant can either override B_VisualizaClick or
    // assign OnClick in its own constructor, which runs after this one and replaces the binding.
    B_Visualiza->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    createTranslator();

    setBorderIcons(false, false);
    setCentredOnScreen(true);
    resize(481, 199);
    setSizeable(false);
    setKeyPreview(true);
}

void TF_Print_Form5::createTranslator()
{
    siLang_F_Print_Form5 = new ui::FormTranslator(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    // These rows need a real property, because it is converted for addText; a row with a null
    // property belongs in the other table.
    for (const TranslatedText &text : translatedTexts)
        siLang_F_Print_Form5->addText(QString::fromLatin1(text.component), QString::fromLatin1(text.property),
                                      languages(text));
    for (const TranslatedText &text : translatedStrings)
        siLang_F_Print_Form5->addString(QString::fromLatin1(text.component), languages(text));
    // Without a module application there is no dispatcher to link to, and the form is still usable
    // with the texts set in the constructor.
    if (ui::ModuleApplication::exists())
        siLang_F_Print_Form5->link(ui::ModuleApplication::instance()->languageDispatcher());
}

QWidget *TF_Print_Form5::clientArea() const
{
    return Panel_ToolBar->clientArea();
}

void TF_Print_Form5::FormCreate(QObject *)
{
    processWaitingMessages();
    // The handlers must be copied before the guards replace them. Running this twice would store
    // each guard as its own handler: a click would set BotaoClicado, call the guard again and end
    // at the flag test without reaching the report.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](QObject *sender) { ExecutaEventoVisualiza(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { ExecutaEventoImprime(sender); };
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject *) {}

void TF_Print_Form5::B_VisualizaClick(QObject *) {}

void TF_Print_Form5::B_ImprimeClick(QObject *) {}

void TF_Print_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterRule(Key);
}

void TF_Print_Form5::keyPressEvent(QKeyEvent *event)
{
    // Only Esc without modifiers is swallowed; with Shift, for example, it goes on to Form like
    // any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void TF_Print_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject *)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject *)
{
    // The printer is local, so whatever the dialog sets on it is gone when this method returns.
    QPrinter printer;
    report::printDialogService().exec(printer, 0, this);
}

void TF_Print_Form5::Preview(QObject *, report::Report *Report, const QString &documentName)
{
    const std::unique_ptr<TF_Preview> viewer(new TF_Preview(this));
    F_Preview = viewer.get();
    // Declared after viewer and therefore destroyed before it: F_Preview is already null when the
    // window is deleted, also when Execute throws.
    const auto forget = qScopeGuard([] { F_Preview = nullptr; });
    F_Preview->Execute(Report, documentName);
}

void TF_Print_Form5::ExecutaEventoVisualiza(QObject *Sender)
{
    runGuarded(Sender, EventoVisualizaFilho);
}

void TF_Print_Form5::ExecutaEventoImprime(QObject *Sender)
{
    runGuarded(Sender, EventoImprimeFilho);
}

// Both refusals come before the flag is set and the reset guard exists. A click refused during a
// running report therefore leaves BotaoClicado true for the outer click, which clears it when its
// own handler ends.
void TF_Print_Form5::runGuarded(QObject *Sender, const ui::TNotifyEvent &handler)
{
    // The field being edited checks its value before any report runs.
    const QPointer<QWidget> clerkWasIn = focusWidget();
    if (!leaveActiveControl(this))
        ui::abortSilently();
    if (BotaoClicado)
        ui::abortSilently(); // a click that came while a report runs
    BotaoClicado = true;
    // Runs on a normal return and on an exception alike, so a failed report does not leave the
    // buttons blocked. The field is held in a QPointer because the handler may delete it. The form
    // itself must outlive the handler, since this code still uses it.
    const auto reset = qScopeGuard([this, clerkWasIn] {
        BotaoClicado = false;
        // Without a field to go back to, the window would give the focus to
        // its first one when it is active again; a field the handler chose
        // (a refused request's) stays.
        if (!focusWidget() && clerkWasIn && clerkWasIn->isEnabled() && clerkWasIn->isVisible())
            clerkWasIn->setFocus(Qt::OtherFocusReason);
    });
    // A button whose OnClick was empty when FormCreate ran has nothing to call.
    if (handler)
        handler(Sender);
}

} // namespace korva::framework
