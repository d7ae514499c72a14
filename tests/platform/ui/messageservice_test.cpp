// The message service: what the convenience functions request, how the
// recorder answers, and the message box the real service builds.
#include "platform/ui/messageboxservice.h"
#include "recordingmessageservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace korva::ui;
using korva::test::RecordingMessageService;

namespace {

// Puts a recorder in place of the current message service for the length of a test, so that
// requests are stored and answered at once instead of opening a box, and puts the earlier service
// back afterwards.
class MessageServiceTest : public testing::Test
{
protected:
    void SetUp() override { m_previous = setMessageService(&m_messages); }
    void TearDown() override { setMessageService(m_previous); }

    RecordingMessageService m_messages;
    MessageService *m_previous = nullptr;
};

TEST_F(MessageServiceTest, ConvenienceFunctionsRequestExactlyWhatTheyAreGiven)
{
    // The functions share one signature, so they can be run from a table. The icon is the one
    // thing that differs between their requests.
    struct Case
    {
        std::function<void(const QString &, const QString &)> show;
        MessageIcon icon;
    };
    const Case cases[] = {
        {showInformation, MessageIcon::Information},
        {showWarning, MessageIcon::Warning},
        {showError, MessageIcon::Error},
    };
    for (const Case &c : cases) {
        m_messages.clear();
        // The accents, the line break and the tags must reach the service unchanged; nothing on
        // the way may escape or strip them.
        c.show("Atenção", "Linha 1\n<b>não</b> é HTML");
        ASSERT_EQ(m_messages.requests().size(), 1);
        const MessageRequest &request = m_messages.requests().first();
        EXPECT_EQ(request.icon, c.icon);
        EXPECT_EQ(request.caption, "Atenção");
        EXPECT_EQ(request.text, "Linha 1\n<b>não</b> é HTML");
        EXPECT_EQ(request.buttons, MessageButtons(MessageButton::Ok));
        EXPECT_TRUE(request.buttonTexts.isEmpty());
    }
}

// Queued answers are used up in order, so the calls get No, Yes and No. The fourth finds the queue
// empty and gets the recorder's default, Yes.
TEST_F(MessageServiceTest, AskYesNoAnswersAsQueuedThenYes)
{
    m_messages.queueAnswer(MessageResult::No);
    m_messages.queueAnswer(MessageResult::Yes);
    m_messages.queueAnswer(MessageResult::No);

    EXPECT_FALSE(askYesNo("Confirmação", "Excluir?", "&Sim", "&Não"));
    EXPECT_TRUE(askYesNo("Confirmação", "Excluir?"));
    EXPECT_FALSE(askYesNo("Confirmação", "Excluir?"));
    EXPECT_TRUE(askYesNo("Confirmação", "Excluir?"));

    ASSERT_EQ(m_messages.requests().size(), 4);
    const MessageRequest &translated = m_messages.requests().first();
    EXPECT_EQ(translated.icon, MessageIcon::Question);
    EXPECT_EQ(translated.caption, "Confirmação");
    EXPECT_EQ(translated.text, "Excluir?");
    EXPECT_EQ(translated.buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_EQ(translated.buttonText(MessageButton::Yes), "&Sim");
    EXPECT_EQ(translated.buttonText(MessageButton::No), "&Não");
    // Called without button texts, the request leaves them out, and the choice of wording falls to
    // whoever builds the box.
    EXPECT_TRUE(m_messages.requests()[1].buttonTexts.isEmpty());
}

// Shared by the test that inspects a box and the one that runs it. The angle brackets in the text
// are there to show whether it gets read as markup.
MessageRequest yesNoRequest()
{
    MessageRequest request;
    request.icon = MessageIcon::Question;
    request.caption = "Confirmação";
    request.text = "Salvar <alterações>?";
    request.buttons = MessageButton::Yes | MessageButton::No;
    request.buttonTexts.insert(MessageButton::Yes, "&Sim");
    request.buttonTexts.insert(MessageButton::No, "&Não");
    return request;
}

TEST(MessageBoxServiceTest, BoxShowsCaptionTextIconAndButtonsAsRequested)
{
    // createBox() returns the box without running it, so it can be inspected with no event loop.
    const std::unique_ptr<QMessageBox> box = MessageBoxService::createBox(yesNoRequest());

    EXPECT_EQ(box->windowTitle(), "Confirmação");
    EXPECT_EQ(box->text(), "Salvar <alterações>?");
    // With plain text, "<alterações>" shows as typed. Qt's default format guesses and may take
    // angle brackets for tags.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "&Sim");
    EXPECT_EQ(box->button(QMessageBox::No)->text(), "&Não");
}

// The request sets no buttons, so this also fixes Ok as the default of a MessageRequest.
TEST(MessageBoxServiceTest, ErrorBoxHasOnlyOk)
{
    MessageRequest request;
    request.icon = MessageIcon::Error;
    request.caption = "Erro";
    request.text = "Falhou";
    const std::unique_ptr<QMessageBox> box = MessageBoxService::createBox(request);

    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
}

// show() blocks until the box is closed, so the click has to come from a timer queued beforehand.
// The timer fires in the box's event loop, and the clicked button becomes the return value.
TEST(MessageBoxServiceTest, ShowRunsAModalBoxAndReturnsTheClickedButton)
{
    QString seenTitle;
    // Runs inside the box's own event loop, once it is on screen.
    QTimer::singleShot(0, [&seenTitle] {
        // Gives null when no modal window is open or when it is something other than a message
        // box.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no modal message box";
            // Close whatever box there is so the test cannot hang.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // done() ends the event loop of a running box, which lets show() return and the
                // test fail instead of waiting forever.
                if (auto *other = qobject_cast<QMessageBox *>(widget))
                    other->done(0);
            }
            return;
        }
        // Read before the click, while the box is certain to exist, and kept in a local of the
        // test for the check after show() has returned.
        seenTitle = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });

    MessageBoxService service;
    EXPECT_EQ(service.show(yesNoRequest()), MessageResult::No);
    EXPECT_EQ(seenTitle, "Confirmação");
}

} // namespace
