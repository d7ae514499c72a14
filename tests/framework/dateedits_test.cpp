// Dates typed whole, wherever the caret was; unfinished dates refused on leaving.
#include "framework/tdateedit.h"
#include "framework/tdatetimeedit.h"
#include "recordingmessageservice.h"

#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/moduleapplication.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace korva::framework;
using korva::test::RecordingMessageService;

namespace {

// Where the user puts the caret before typing.
struct Start
{
    // Printed with a failed check, to tell which starting position broke.
    const char *name;
    // Called once the field has the focus and before the date is typed.
    std::function<void(QDateTimeEdit *)> place;
};

// The first entry leaves the caret where entering with Tab put it. The last types a digit first
// and then moves the caret, so the date that follows has to replace an edit already begun.
const Start starts[] = {
    {"tab in", [](QDateTimeEdit *) {}},
    {"click in the middle",
     [](QDateTimeEdit *edit) {
         // The date edit draws its text in an inner line edit, which is the widget that receives
         // the click.
         QLineEdit *line = edit->findChild<QLineEdit *>();
         // In 01/01/2025 the first slash is at index 2, so month is 4 and the click lands just
         // after "01/0", between the two digits of the month.
         const int month = line->text().indexOf(u'/') + 2;
         QTest::mouseClick(line, Qt::LeftButton, {},
                           QPoint(line->fontMetrics().horizontalAdvance(line->text().left(month)) + 2, line->height() / 2));
     }},
    {"home", [](QDateTimeEdit *edit) { QTest::keyClick(edit, Qt::Key_Home); }},
    {"select all", [](QDateTimeEdit *edit) { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); }},
    {"typed before", [](QDateTimeEdit *edit) { QTest::keyClicks(edit, "0"); edit->findChild<QLineEdit *>()->setCursorPosition(4); }},
};

// A date field, a date and time field and a plain field in one window, in that tab order, with the
// message service replaced by one that records.
class DateEdits : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        date = new TDateEdit(window.get());
        date->setDisplayFormat("dd/MM/yyyy");
        date->setDate(QDate(2025, 1, 1));
        dateTime = new TDateTimeEdit(window.get());
        dateTime->setDisplayFormat("dd/MM/yyyy HH:mm:ss");
        dateTime->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        other = new QLineEdit(window.get());
        for (QWidget *w : {static_cast<QWidget *>(date), static_cast<QWidget *>(dateTime), static_cast<QWidget *>(other)})
            layout->addWidget(w);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // The focus checks and typed keys need an active window, and activation arrives
        // asynchronously, so it is waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Returns the service it replaces. The recorder is a member of the fixture, so TearDown
        // must restore the old service before the fixture is destroyed.
        previousService = korva::ui::setMessageService(&messages);
    }
    void TearDown() override { korva::ui::setMessageService(previousService); }

    // Enters edit with Tab from the control before it, as a user does.
    void enter(QDateTimeEdit *edit)
    {
        // Setting the focus on a widget that already has it does nothing. Going through other
        // first makes edit receive a real focus-in with the Tab reason each time.
        other->setFocus(Qt::TabFocusReason);
        edit->setFocus(Qt::TabFocusReason);
    }

    std::unique_ptr<QWidget> window;
    TDateEdit *date = nullptr;
    TDateTimeEdit *dateTime = nullptr;
    QLineEdit *other = nullptr;
    RecordingMessageService messages;
    korva::ui::MessageService *previousService = nullptr;
};

TEST_F(DateEdits, AWholeDateTypedWhereverTheCaretIs)
{
    for (const Start &start : starts) {
        // Each pass begins from the same date, so a result left over from the pass before cannot
        // satisfy the check.
        date->setDate(QDate(2025, 1, 1));
        enter(date);
        start.place(date);
        QTest::keyClicks(date, "16/11/2026");
        EXPECT_EQ(date->date(), QDate(2026, 11, 16)) << start.name;
        EXPECT_EQ(date->text(), "16/11/2026") << start.name;
    }
}

// The same rule with a time behind the date: the blank and the colons are typed as part of one
// value.
TEST_F(DateEdits, AWholeDateAndTimeTypedWhereverTheCaretIs)
{
    for (const Start &start : starts) {
        dateTime->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        enter(dateTime);
        start.place(dateTime);
        QTest::keyClicks(dateTime, "16/11/2026 08:30:15");
        EXPECT_EQ(dateTime->dateTime(), QDateTime(QDate(2026, 11, 16), QTime(8, 30, 15))) << start.name;
    }
}

// What the field held, the keys typed before Tab, and the date taken or the
// refusal shown: the digits are one date, whatever the field held.
TEST_F(DateEdits, AWholeDateTypedIsTakenWholeOrRefused)
{
    // A row has either a date taken or a refusal; refusal is null when the date is accepted.
    struct Case
    {
        QDate held;
        const char *keys;
        QDate taken;          // the date the field holds after Tab
        const char *refusal;  // or the message shown, the field keeping the focus and what was typed
    };
    // In the first row the field holds 30/11/2026 and 31122026 is typed. November has no day 31,
    // so checking the day against the held month would spoil it; the date has to be judged when
    // complete. Likewise 29/02 is taken for 2028, a leap year, and refused for 2027. A typed slash
    // closes a one-digit day or month, as in 5/3/2026.
    const Case cases[] = {
        {QDate(2026, 11, 30), "31122026", QDate(2026, 12, 31), nullptr},
        {QDate(2026, 2, 28), "31122026", QDate(2026, 12, 31), nullptr},
        {QDate(2026, 2, 28), "31032026", QDate(2026, 3, 31), nullptr},
        {QDate(2026, 11, 30), "31042026", {}, "Data inválida: 31/04/2026"},
        {QDate(2026, 2, 28), "31042026", {}, "Data inválida: 31/04/2026"},
        {QDate(2026, 2, 28), "31022026", {}, "Data inválida: 31/02/2026"},
        {QDate(2026, 1, 30), "29022028", QDate(2028, 2, 29), nullptr},
        {QDate(2027, 6, 15), "29/02/2028", QDate(2028, 2, 29), nullptr},
        {QDate(2027, 6, 15), "29022027", {}, "Data inválida: 29/02/2027"},
        {QDate(2026, 11, 30), "1/12/2026", QDate(2026, 12, 1), nullptr},
        {QDate(2026, 11, 30), "01122026", QDate(2026, 12, 1), nullptr},
        {QDate(2026, 1, 31), "5/3/2026", QDate(2026, 3, 5), nullptr},
        {QDate(2026, 11, 30), "16/11/2026", QDate(2026, 11, 16), nullptr},
    };
    for (const Case &c : cases) {
        const std::string row = c.held.toString("dd/MM/yyyy").toStdString() + " + " + c.keys;
        date->setDate(c.held);
        enter(date);
        // Cleared after enter(), because enter() itself takes the focus through another field;
        // what is counted below comes from this row's keys alone.
        messages.clear();
        QTest::keyClicks(date, c.keys);
        // The date is judged on leaving, so Tab triggers either the acceptance or the message.
        QTest::keyClick(date, Qt::Key_Tab);
        if (!c.refusal) {
            EXPECT_EQ(date->date(), c.taken) << row;
            EXPECT_EQ(date->text(), c.taken.toString("dd/MM/yyyy")) << row;
            EXPECT_TRUE(dateTime->hasFocus()) << row;
            EXPECT_TRUE(messages.requests().isEmpty()) << row;
            continue;
        }
        // After a refusal the value and the text differ: date() still gives the held date while
        // text() shows what was typed.
        EXPECT_EQ(date->date(), c.held) << row;
        EXPECT_TRUE(date->hasFocus()) << row;
        // Split at blanks, "Data inválida: 31/04/2026" has the date as section 2. Digits typed
        // without slashes are therefore expected to be displayed with them.
        EXPECT_EQ(date->text(), QString::fromUtf8(c.refusal).section(u' ', 2)) << row;
        QStringList shown;
        for (const korva::ui::MessageRequest &request : messages.requests()) {
            shown << request.text;
            EXPECT_EQ(request.icon, korva::ui::MessageIcon::Warning) << row;
        }
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.refusal)}) << row;
    }
}

// F4 and Alt+Down open the calendar, its months and days named in the
// module's language whatever the system's.
TEST_F(DateEdits, TheCalendarOpensFromTheKeyboardInTheModulesLanguage)
{
    // A default-constructed QLocale is a copy of the current default, kept to be restored at the
    // end. With English set as default, a calendar that followed it would show December and fail.
    const QLocale systemLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    korva::ui::ModuleApplication *module = korva::ui::ModuleApplication::instance();
    korva::ui::LanguageDispatcher dispatcher;
    korva::ui::LanguageDispatcher *previousDispatcher = module->languageDispatcher();
    // The dispatcher is a local object, so the module must be given its previous one back before
    // the test returns.
    module->setLanguageDispatcher(&dispatcher);
    date->setCalendarPopup(true);
    date->setDate(QDate(2026, 12, 15));

    struct Case
    {
        int language;
        QKeyCombination key;
        const char *month;
        const char *monday;
    };
    const Case cases[] = {
        {korva::ui::LanguageDispatcher::Portuguese, Qt::Key_F4, "dezembro", "seg."},
        {korva::ui::LanguageDispatcher::Portuguese, Qt::AltModifier | Qt::Key_Down, "dezembro", "seg."},
        {korva::ui::LanguageDispatcher::Spanish, Qt::Key_F4, "diciembre", "lun"},
    };
    for (const Case &c : cases) {
        dispatcher.setLanguage(c.language);
        enter(date);
        QTest::keyClick(date, c.key.key(), c.key.keyboardModifiers());
        QCalendarWidget *calendar = date->calendarWidget();
        ASSERT_TRUE(calendar->isVisible()) << c.month;
        // The object names starting with qt_calendar_ are internal to Qt's calendar widget; if a
        // Qt release renamed them, findChild would return null here.
        EXPECT_EQ(calendar->findChild<QToolButton *>("qt_calendar_monthbutton")->text(), c.month);
        QStringList days;
        // Row 0 of the calendar's model holds the names of the days. All columns are gathered, so
        // the check does not depend on which day comes first.
        const QAbstractItemModel *names = calendar->findChild<QTableView *>("qt_calendar_calendarview")->model();
        for (int column = 0; column < names->columnCount(); ++column)
            days << names->index(0, column).data().toString();
        EXPECT_TRUE(days.contains(QString::fromUtf8(c.monday))) << days.join(' ').toStdString();
        // The popup has to be closed, or the next pass would not start from a closed calendar.
        calendar->window()->hide();
    }
    module->setLanguageDispatcher(previousDispatcher);
    QLocale::setDefault(systemLocale);
}

// A stock QDateTimeEdit uses Tab to step through its sections first; here one Tab or Backtab
// leaves the field. Untouched dates raise no message.
TEST_F(DateEdits, TabLeavesAtOnce)
{
    enter(date);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(dateTime->hasFocus());
    QTest::keyClick(dateTime, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    QTest::keyClick(other, Qt::Key_Backtab);
    EXPECT_TRUE(dateTime->hasFocus());
    QTest::keyClick(dateTime, Qt::Key_Backtab);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(DateEdits, ArrowsMoveBetweenTheSections)
{
    enter(dateTime);
    EXPECT_EQ(dateTime->currentSection(), QDateTimeEdit::DaySection);
    // Five sections follow the day, but six keys are sent: the last Right stays on the seconds
    // instead of wrapping or leaving the field.
    const QDateTimeEdit::Section expected[] = {QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection,
                                               QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection,
                                               QDateTimeEdit::SecondSection, QDateTimeEdit::SecondSection};
    for (const QDateTimeEdit::Section section : expected) {
        QTest::keyClick(dateTime, Qt::Key_Right);
        EXPECT_EQ(dateTime->currentSection(), section);
    }
    QTest::keyClick(dateTime, Qt::Key_Left);
    EXPECT_EQ(dateTime->currentSection(), QDateTimeEdit::MinuteSection);
    // After moving with the arrows, digits change the current section alone: 45 goes into the
    // minutes, so 00:00 becomes 00:45 instead of starting a new date.
    QTest::keyClicks(dateTime, "45");
    QTest::keyClick(dateTime, Qt::Key_Tab);
    EXPECT_EQ(dateTime->time(), QTime(0, 45));
}

TEST_F(DateEdits, AnUnfinishedDateIsRefusedOnLeavingAndKeptForCorrection)
{
    date->setDate(QDate(2026, 11, 16));
    enter(date);
    QTest::keyClicks(date, "14/12/1");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->text(), "14/12/1");
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().front().icon, korva::ui::MessageIcon::Warning);
    EXPECT_EQ(messages.requests().front().text, "Data inválida: 14/12/1\nInforme a data completa (dd/mm/aaaa).");

    // The refused text is still in the field, so it is selected whole before the corrected date is
    // typed over it.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, "14/12/2026");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(dateTime->hasFocus());
    EXPECT_EQ(date->date(), QDate(2026, 12, 14));
    // Still the one message from the first attempt: the corrected date was accepted without
    // another.
    EXPECT_EQ(messages.requests().size(), 1);
}

TEST_F(DateEdits, AWindowSwitchDoesNotRefuse)
{
    enter(date);
    QTest::keyClicks(date, "14/12/1");
    // Sent by hand, so the field in fact keeps the focus. The reason is what counts: leaving
    // because another window became active must not judge an unfinished date, unlike leaving with
    // Tab.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date, &away);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(date->text(), "14/12/1");
}

} // namespace
