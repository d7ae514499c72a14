// The replaceable local clock and the wait cursor.
#include "platform/clock/localclock.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korva::clock;
using namespace korva::ui;

namespace {

TEST(LocalClockTest, CanBeReplacedAndRestored)
{
    const QDateTime fixed(QDate(2023, 2, 28), QTime(23, 59, 30));
    // The lambda holds its own copy of the time, so the installed clock does not depend on this
    // local variable.
    setLocalClock([fixed] { return fixed; });
    EXPECT_EQ(localNow(), fixed);

    resetLocalClock();
    // Two direct readings bracket the call, so the check holds at whatever time the test runs.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = localNow();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    setLocalClock([fixed] { return fixed; });
    // A null function has to drop the fixed clock, not be called; it also leaves no fixed time
    // behind for later tests.
    setLocalClock(nullptr);
    EXPECT_NE(localNow(), fixed);
}

// With no override cursor the answer is BlankCursor, which none of the checks expect, so a missing
// cursor fails the comparison without a null pointer being read.
Qt::CursorShape overrideShape()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;
}

TEST(WaitCursorTest, RestoresThePreviousCursorWhenLeftByAnException)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        WaitCursor wait;
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        // Unwinding destroys wait before the handler is entered, so the cursor is already restored
        // after the try block.
        throw std::runtime_error("falha");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QApplication::setOverrideCursor(Qt::CrossCursor);
    try {
        WaitCursor wait;
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        throw std::runtime_error("falha");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    // Removes the cross cursor this test pushed, leaving the override stack empty again.
    QApplication::restoreOverrideCursor();
}

} // namespace
