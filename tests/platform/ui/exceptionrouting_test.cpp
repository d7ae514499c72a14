// The guard, the module application's exception routing and its windows.
#include "platform/ui/abort.h"
#include "platform/ui/guard.h"
#include "platform/ui/moduleapplication.h"
#include "recordingmessageservice.h"

#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korva::ui;
using korva::test::RecordingMessageService;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a test's
// local list. The test that uses it clears it first.
QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Other severities are dropped, so the count checked later is of warnings alone.
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

// One call of the recording handler. The message is copied, since the exception passed by
// reference does not outlive its handling; the sender is kept just to compare its address.
struct HandledError
{
    QObject *sender;
    QString message;
};

// Gives each test two places where a routed exception can end up: m_handled, filled by the handler
// that installRecordingHandler() sets, and m_messages, which takes the error box when no handler
// is set. Tests check one for the entry and the other for being empty.
class ExceptionRoutingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = setMessageService(&m_messages);
        // The title comes back as the caption of the error box in the cases without a handler.
        ModuleApplication::instance()->setTitle("Korva Expedição");
    }

    void TearDown() override
    {
        // Destroyed while the recorder is still installed, and before the fixture goes: the
        // recording handler captures this, so it must not outlive the test.
        ModuleApplication::destroy();
        setMessageService(m_previous);
    }

    void installRecordingHandler()
    {
        ModuleApplication::instance()->setExceptionHandler(
            [this](QObject *sender, const std::exception &error) {
                m_handled.push_back({sender, QString::fromUtf8(error.what())});
            });
    }

    RecordingMessageService m_messages;
    MessageService *m_previous = nullptr;
    std::vector<HandledError> m_handled;
};

// One row of the routing table: what is thrown, whether a handler is set, and the text that must
// arrive. The handler flag selects where the text is looked for.
struct RoutingCase
{
    const char *name;
    std::function<void()> action;
    bool withHandler;
    std::optional<QString> expectedMessage; // nullopt: silently dropped
};

// Throws an abort, a standard exception, a non-standard one and nothing through the guard. The int
// 42 has no what(), so it must reach the handler or the box as an error reading "Erro
// desconhecido".
TEST_F(ExceptionRoutingTest, GuardRoutesEveryKindOfException)
{
    QObject sender;
    const RoutingCase cases[] = {
        {"abort, handler", [] { abortSilently(); }, true, std::nullopt},
        {"abort, no handler", [] { abortSilently(); }, false, std::nullopt},
        {"std error, handler", [] { throw std::runtime_error("Conexão perdida"); }, true,
         QString("Conexão perdida")},
        {"std error, no handler", [] { throw std::logic_error("Conexão perdida"); }, false,
         QString("Conexão perdida")},
        {"foreign, handler", [] { throw 42; }, true, QString("Erro desconhecido")},
        {"foreign, no handler", [] { throw 42; }, false, QString("Erro desconhecido")},
        {"no exception", [] {}, true, std::nullopt},
    };
    for (const RoutingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both recorders live through the whole loop. Without clearing, the entry of one row would
        // be counted in the next.
        m_handled.clear();
        m_messages.clear();
        // The handler stays on the application object from row to row, so a row without one has to
        // remove it explicitly.
        if (c.withHandler)
            installRecordingHandler();
        else
            ModuleApplication::instance()->setExceptionHandler(nullptr);

        EXPECT_NO_THROW(guarded(&sender, c.action));

        // Covers both the silent abort and the action that throws nothing: neither the handler nor
        // a message box may see anything.
        if (!c.expectedMessage) {
            EXPECT_TRUE(m_handled.empty());
            EXPECT_TRUE(m_messages.requests().isEmpty());
        } else if (c.withHandler) {
            // Asserted, not just expected, because the next lines index the first element.
            ASSERT_EQ(m_handled.size(), 1u);
            EXPECT_EQ(m_handled[0].sender, &sender);
            EXPECT_EQ(m_handled[0].message, *c.expectedMessage);
            EXPECT_TRUE(m_messages.requests().isEmpty());
        } else {
            ASSERT_EQ(m_messages.requests().size(), 1);
            const MessageRequest &box = m_messages.requests().first();
            EXPECT_EQ(box.icon, MessageIcon::Error);
            EXPECT_EQ(box.caption, "Korva Expedição");
            EXPECT_EQ(box.text, *c.expectedMessage);
            EXPECT_EQ(box.buttons, MessageButtons(MessageButton::Ok));
        }
    }
}

// The handler itself throws while reporting the first error. Its own error must end as one Qt
// warning, with no exception leaving guarded() and no message box.
TEST_F(ExceptionRoutingTest, ExceptionInsideTheHandlerDoesNotEscape)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    ModuleApplication::instance()->setExceptionHandler([](QObject *, const std::exception &) {
        throw std::runtime_error("falha no tratador");
    });

    QObject sender;
    EXPECT_NO_THROW(guarded(&sender, [] { throw std::runtime_error("falha original"); }));
    // Put back before the checks, since a failing ASSERT returns from the test and would leave the
    // recording handler installed for the tests that follow.
    qInstallMessageHandler(previous);

    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].contains("falha no tratador")) << g_warnings[0].toStdString();
    EXPECT_TRUE(m_messages.requests().isEmpty());
}

// Has no Q_OBJECT macro: the connection is made with a member function pointer, which needs no
// slot entry in the meta-object. The thrown text carries the argument, so the test can see that it
// was forwarded.
class SpinBoxForm : public QObject
{
public:
    void valueChanged(int value) { throw std::runtime_error("valor " + std::to_string(value)); }
};

TEST_F(ExceptionRoutingTest, GuardedConnectionForwardsArgumentsAndReportsTheSignalSender)
{
    installRecordingHandler();
    SpinBoxForm form;
    QSpinBox spinBox;
    connectGuarded(&spinBox, &QSpinBox::valueChanged, &form, &SpinBoxForm::valueChanged);

    // A new spin box holds 0 in a range of 0 to 99, so 7 is a real change and emits the signal
    // once, directly inside this call.
    spinBox.setValue(7);

    ASSERT_EQ(m_handled.size(), 1u);
    // The reported sender is the object that emitted, not the form that received.
    EXPECT_EQ(m_handled[0].sender, &spinBox);
    EXPECT_EQ(m_handled[0].message, "valor 7");
}

TEST_F(ExceptionRoutingTest, GuardedConnectionAcceptsASlotWithFewerArguments)
{
    installRecordingHandler();
    QObject context;
    QPushButton button;
    int clicks = 0;
    // clicked carries a bool that the lambda does not take, so the connection has to drop it.
    connectGuarded(&button, &QPushButton::clicked, &context, [&clicks] {
        ++clicks;
        throw std::runtime_error("botão");
    });

    EXPECT_NO_THROW(button.click());

    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(m_handled.size(), 1u);
    EXPECT_EQ(m_handled[0].sender, &button);
    EXPECT_EQ(m_handled[0].message, "botão");
}

// Captures nest, and the innermost live one collects. The four clicks throw "saída 1" to "saída
// 4": the first two meet the inner capture, the third the outer one, and the fourth finds none and
// goes to the handler.
TEST_F(ExceptionRoutingTest, ACaptureKeepsTheFirstErrorForItsOwnerToRethrow)
{
    installRecordingHandler();
    QObject context;
    QPushButton button;
    int calls = 0;
    connectGuarded(&button, &QPushButton::clicked, &context, [&calls] {
        throw std::runtime_error("saída " + std::to_string(++calls));
    });

    {
        ExceptionCapture outer;
        {
            ExceptionCapture inner;
            button.click();
            button.click();
            EXPECT_TRUE(inner.hasException());
            try {
                inner.rethrow();
                ADD_FAILURE() << "nothing rethrown";
            } catch (const std::runtime_error &error) {
                // The second click's "saída 2" did not replace the first error and is not kept
                // beside it, as the next check shows.
                EXPECT_STREQ(error.what(), "saída 1");
            }
            EXPECT_FALSE(inner.hasException());
            // The first rethrow emptied the capture, and on an empty one the call does nothing.
            EXPECT_NO_THROW(inner.rethrow());
        }
        EXPECT_FALSE(outer.hasException()); // the inner capture collected
        button.click();
        EXPECT_TRUE(outer.hasException());
    }
    // The outer capture went out of scope still holding "saída 3", and even that was not passed on
    // to the handler.
    EXPECT_TRUE(m_handled.empty());

    button.click(); // no capture left: reported as usual
    ASSERT_EQ(m_handled.size(), 1u);
    EXPECT_EQ(m_handled[0].message, "saída 4");
}

TEST_F(ExceptionRoutingTest, AdoptedWindowsLiveUntilTheApplicationObjectGoes)
{
    ModuleApplication *application = ModuleApplication::instance();
    // A QPointer turns null when its widget is deleted, which lets the test see deletions made by
    // the application object.
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> closedEarly = new QWidget;
    QPointer<QWidget> last = new QWidget;
    application->adoptWindow(first);
    application->adoptWindow(closedEarly);
    application->adoptWindow(last);
    // Adopting a window twice must not list it twice; the list below still holds first and last
    // once, in the order of first adoption.
    application->adoptWindow(first);

    // A window deleted by someone else has to drop out of the list, or destroying the application
    // object would touch a dead widget.
    delete closedEarly.data();
    EXPECT_EQ(application->windows(), (QList<QWidget *>{first, last}));
    ASSERT_TRUE(first && last);

    ModuleApplication::destroy();

    EXPECT_FALSE(ModuleApplication::exists());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(last.isNull());
}

} // namespace
