// Shows a window and makes it the active one, so focus changes and
// shortcuts work as they do for the user.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace korva::test {

inline bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace korva::test
