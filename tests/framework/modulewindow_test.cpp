// What every window of the module shares: its fonts, and that closing it
// leaves the application to its host.
#include "framework/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using korva::framework::Form;

// A program without a main window: closing its only window must not end the
// application, and the next window still runs modally.
TEST(ModuleWindow, ClosingTheLastWindowLeavesTheApplicationRunning)
{
    bool secondRanModally = false;
    QTimer::singleShot(0, [&] {
        {
            // Closed as the user closes it, through the window system.
            Form first;
            QTimer::singleShot(0, &first, [&first] {
                QCloseEvent close;
                QCoreApplication::sendEvent(first.windowHandle(), &close);
            });
            first.exec();
        }
        Form second;
        QTimer::singleShot(200, &second, [&] {
            secondRanModally = second.isVisible();
            second.accept();
        });
        const int result = second.exec();
        QCoreApplication::exit(result == QDialog::Accepted ? 7 : 8);
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(secondRanModally);
}

TEST(ModuleWindow, TheFormsFontsResolveToTheirMetricTwin)
{
    Form form;
    for (const char *family : {"MS Sans Serif", "Tahoma", "Arial"}) {
        QFont font(family);
        font.setPixelSize(11);
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << family;
    }
}
