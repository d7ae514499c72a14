// The main of every test binary: an application object as the module finds
// in its host (one without widgets for the binaries that need none), headless unless the caller chose a platform (so listing
// the tests works too), and numbers and dates as the module's users see them:
// "," decimal, "." thousands, day first. Everything runs in a home and
// temporary folder of its own, removed at the end.
#ifdef KORVA_TEST_GUI_ONLY
#include <QGuiApplication>
using Application = QGuiApplication;
#else
#include <QApplication>
using Application = QApplication;
#endif
#include <QLocale>

#include "testhome.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const korva::test::TestHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return RUN_ALL_TESTS();
}
