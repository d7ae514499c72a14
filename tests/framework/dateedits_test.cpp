// Dates typed whole, wherever the caret was; unfinished dates refused on leaving.
#include "framework/tdateedit.h"
#include "framework/tdatetimeedit.h"
#include "recordingmessageservice.h"

#include "platform/ui/messageservice.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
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
    const char *name;
    std::function<void(QDateTimeEdit *)> place;
};

const Start starts[] = {
    {"tab in", [](QDateTimeEdit *) {}},
    {"click in the middle",
     [](QDateTimeEdit *edit) {
         QLineEdit *line = edit->findChild<QLineEdit *>();
         const int month = line->text().indexOf(u'/') + 2;
         QTest::mouseClick(line, Qt::LeftButton, {},
                           QPoint(line->fontMetrics().horizontalAdvance(line->text().left(month)) + 2, line->height() / 2));
     }},
    {"home", [](QDateTimeEdit *edit) { QTest::keyClick(edit, Qt::Key_Home); }},
    {"select all", [](QDateTimeEdit *edit) { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); }},
    {"typed before", [](QDateTimeEdit *edit) { QTest::keyClicks(edit, "0"); edit->findChild<QLineEdit *>()->setCursorPosition(4); }},
};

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
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        previousService = korva::ui::setMessageService(&messages);
    }
    void TearDown() override { korva::ui::setMessageService(previousService); }

    // Enters edit with Tab from the control before it, as a user does.
    void enter(QDateTimeEdit *edit)
    {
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
        date->setDate(QDate(2025, 1, 1));
        enter(date);
        start.place(date);
        QTest::keyClicks(date, "16/11/2026");
        EXPECT_EQ(date->date(), QDate(2026, 11, 16)) << start.name;
        EXPECT_EQ(date->text(), "16/11/2026") << start.name;
    }
}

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
    const QDateTimeEdit::Section expected[] = {QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection,
                                               QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection,
                                               QDateTimeEdit::SecondSection, QDateTimeEdit::SecondSection};
    for (const QDateTimeEdit::Section section : expected) {
        QTest::keyClick(dateTime, Qt::Key_Right);
        EXPECT_EQ(dateTime->currentSection(), section);
    }
    QTest::keyClick(dateTime, Qt::Key_Left);
    EXPECT_EQ(dateTime->currentSection(), QDateTimeEdit::MinuteSection);
    QTest::keyClicks(dateTime, "45");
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

    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, "14/12/2026");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(dateTime->hasFocus());
    EXPECT_EQ(date->date(), QDate(2026, 12, 14));
    EXPECT_EQ(messages.requests().size(), 1);
}

TEST_F(DateEdits, AWindowSwitchDoesNotRefuse)
{
    enter(date);
    QTest::keyClicks(date, "14/12/1");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date, &away);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(date->text(), "14/12/1");
}

} // namespace
