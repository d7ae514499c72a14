// Form translators follow the dispatcher's language.
#include "platform/ui/formtranslator.h"
#include "platform/ui/languagedispatcher.h"
#include "recordingmessageservice.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korva::ui;
using korva::test::RecordingMessageService;

namespace {

// What every translated object should show in one language. sairHint and nomeHint are compared
// with tool tips, and confirma with a string that belongs to no widget.
struct Expected
{
    int language;
    QString title, sair, sairHint, nome, nomeHint, periodo, imprimir, confirma;
};

// Builds a small form and fills a translator's table with its texts, but links no dispatcher. Each
// test links its own, so it controls which language is set before and after the link.
class FormTranslatorTest : public testing::Test
{
protected:
    FormTranslatorTest()
        : m_sair(new QPushButton(&m_form))
        , m_nome(new QLabel(&m_form))
        , m_periodo(new QGroupBox(&m_form))
        , m_imprimir(new QAction(&m_form))
        , m_translator(new FormTranslator(&m_form))
    {
        // These object names are the keys by which addText() below finds its targets, the form
        // itself included.
        m_form.setObjectName("F_Teste");
        m_sair->setObjectName("B_Sair");
        m_nome->setObjectName("L_Nome");
        m_periodo->setObjectName("G_Periodo");
        m_imprimir->setObjectName("A_Imprimir");

        // The texts stand in the order Portuguese, Spanish, English, matching languages 1, 2 and
        // 3. Language 3 thus takes the third entry, "Checking".
        m_translator->addText("F_Teste", "caption", {"Conferência", "Conferencia", "Checking"});
        m_translator->addText("B_Sair", "caption", {"&Sair", "&Salir", "&Exit"});
        // "hint" here and "toolTip" further down are two property names that both end up in the
        // widget's tool tip.
        m_translator->addText("B_Sair", "hint", {"Fecha a janela", "Cierra la ventana", "Closes the window"});
        m_translator->addText("L_Nome", "caption", {"Nome", "Nombre", "Name"});
        m_translator->addText("G_Periodo", "caption", {"Período", "Período", "Period"});
        m_translator->addText("A_Imprimir", "caption", {"Imprimir", "Imprimir", "Print"});
        // Only two languages: English falls back to Portuguese.
        m_translator->addText("L_Nome", "toolTip", {"Nome do cliente", "Nombre del cliente"});
        // Bound to no object; read back by name through text().
        m_translator->addString("SConfirma", {"Confirma?", "¿Confirma?", "Confirm?"});
    }

    void expectTexts(const Expected &e)
    {
        SCOPED_TRACE(e.language);
        EXPECT_EQ(m_translator->language(), e.language);
        EXPECT_EQ(m_form.windowTitle(), e.title);
        EXPECT_EQ(m_sair->text(), e.sair);
        EXPECT_EQ(m_sair->toolTip(), e.sairHint);
        EXPECT_EQ(m_nome->text(), e.nome);
        EXPECT_EQ(m_nome->toolTip(), e.nomeHint);
        EXPECT_EQ(m_periodo->title(), e.periodo);
        EXPECT_EQ(m_imprimir->text(), e.imprimir);
        EXPECT_EQ(m_translator->text("SConfirma"), e.confirma);
    }

    // Declared first because the constructor's initializers pass its address as the parent. The
    // raw pointers below belong to the form, which deletes them.
    QWidget m_form;
    QPushButton *m_sair;
    QLabel *m_nome;
    QGroupBox *m_periodo;
    QAction *m_imprimir;
    FormTranslator *m_translator;
};

const Expected portuguese{
    1, "Conferência", "&Sair", "Fecha a janela", "Nome", "Nome do cliente", "Período", "Imprimir", "Confirma?"};
const Expected spanish{
    2, "Conferencia", "&Salir", "Cierra la ventana", "Nombre", "Nombre del cliente", "Período", "Imprimir", "¿Confirma?"};
// The tool tip of L_Nome is Portuguese here because its list has just two entries, leaving none
// for language 3.
const Expected english{
    3, "Checking", "&Exit", "Closes the window", "Name", "Nome do cliente", "Period", "Print", "Confirm?"};

// The language is set before linking, so link() itself must apply Spanish without waiting for a
// change signal.
TEST_F(FormTranslatorTest, LinkingAppliesTheDispatchersLanguageAndFollowsChanges)
{
    LanguageDispatcher dispatcher;
    dispatcher.setLanguage(LanguageDispatcher::Spanish);
    m_translator->link(&dispatcher);
    expectTexts(spanish);

    // Starting from Spanish, the order makes each step a real change: to English, to Portuguese
    // and back to Spanish.
    for (const Expected &expected : {english, portuguese, spanish}) {
        dispatcher.setLanguage(expected.language);
        expectTexts(expected);
    }
}

// Tries a number just past the known languages, zero and a negative one. Only the texts fall back:
// the dispatcher and the translator both go on reporting the number that was set.
TEST_F(FormTranslatorTest, UnknownLanguageFallsBackToPortuguese)
{
    LanguageDispatcher dispatcher;
    m_translator->link(&dispatcher);
    // English first, so that falling back to Portuguese for 4 visibly changes the texts.
    dispatcher.setLanguage(LanguageDispatcher::English);

    for (int unknown : {4, 0, -1}) {
        dispatcher.setLanguage(unknown);
        EXPECT_EQ(dispatcher.language(), unknown);
        Expected expected = portuguese;
        expected.language = unknown;
        expectTexts(expected);
    }
}

TEST_F(FormTranslatorTest, TextsAddedAfterLinkingApplyAtOnceAndReplaceEarlierOnes)
{
    auto *extra = new QLabel(&m_form);
    extra->setObjectName("L_Extra");
    LanguageDispatcher dispatcher;
    dispatcher.setLanguage(LanguageDispatcher::English);
    m_translator->link(&dispatcher);

    m_translator->addText("L_Extra", "caption", {"Filial", "Sucursal", "Branch"});
    // Written with a capital C, unlike the entry the constructor added. It still has to replace
    // that entry, so property names match regardless of case.
    m_translator->addText("F_Teste", "Caption", {"Expedição", "Expedición", "Shipping"});

    EXPECT_EQ(extra->text(), "Branch");
    EXPECT_EQ(m_form.windowTitle(), "Shipping");
    // A language change applies the table again. Had the old entry stayed beside the new one,
    // "Conferencia" could come back here.
    dispatcher.setLanguage(LanguageDispatcher::Spanish);
    EXPECT_EQ(m_form.windowTitle(), "Expedición"); // the replaced text is gone
}

TEST_F(FormTranslatorTest, MessageBoxesTakeTheTablesCaptionsAndButtons)
{
    m_translator->addString("SMsgDlgConfirm", {"Confirm", "Confirmar", "Confirm"});
    m_translator->addString("SMsgDlgYes", {"&Yes", "&Sí", "&Yes"});
    m_translator->addString("SMsgDlgNo", {"&No", "&No", "&No"});
    LanguageDispatcher dispatcher;
    dispatcher.setLanguage(LanguageDispatcher::Spanish);
    m_translator->link(&dispatcher);
    RecordingMessageService messages;
    // Answers the messageDlg() call below. No differs from the Yes that the recorder gives when
    // nothing is queued, so the result proves that the answer was passed through.
    messages.queueAnswer(MessageResult::No);
    MessageService *previous = setMessageService(&messages);

    const MessageResult answer =
        m_translator->messageDlg("¿Continuar?", MessageIcon::Question, MessageButton::Yes | MessageButton::No);
    // Strings the table lacks: the English caption and the toolkit's button text.
    const MessageRequest warning = m_translator->messageRequest("x", MessageIcon::Warning, MessageButton::Ok);
    // Restored before the checks: messages is local, and a failing ASSERT would otherwise leave
    // the service pointing to a destroyed object.
    setMessageService(previous);

    EXPECT_EQ(answer, MessageResult::No);
    // One request, not two: messageRequest() just builds the warning and returns it, while
    // messageDlg() also shows its box.
    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &box = messages.requests().first();
    EXPECT_EQ(box.caption, "Confirmar");
    EXPECT_EQ(box.text, "¿Continuar?");
    EXPECT_EQ(box.buttonText(MessageButton::Yes), "&Sí");
    EXPECT_EQ(box.buttonText(MessageButton::No), "&No");
    EXPECT_EQ(warning.caption, "Warning");
    EXPECT_TRUE(warning.buttonTexts.isEmpty());
}

TEST_F(FormTranslatorTest, DispatcherSignalsOnlyRealChanges)
{
    LanguageDispatcher dispatcher;
    QList<int> changes;
    QObject::connect(&dispatcher, &LanguageDispatcher::languageChanged,
                     [&changes](int language) { changes.append(language); });

    // A new dispatcher already stands at language 1, so this is no change and sends no signal.
    dispatcher.setLanguage(1);
    dispatcher.setLanguage(3);
    dispatcher.setLanguage(3);
    // The dispatcher does not check the number: 9 has no texts but is still announced as a change.
    dispatcher.setLanguage(9);

    EXPECT_EQ(changes, (QList<int>{3, 9}));
}

} // namespace
