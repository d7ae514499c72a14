#include "platform/ui/modulewindow.h"

#include "platform/ui/moduleapplication.h"

#include <QFont>
#include <QWidget>

#include <mutex>

namespace korva::ui {

namespace {

void substituteFormFonts()
{
    // Liberation Sans has Arial's metrics; the older UI faces are close to it,
    // far closer than the wider face the system would pick for them.
    for (const QString &family : {QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"), QStringLiteral("Arial")})
        QFont::insertSubstitution(family, QStringLiteral("Liberation Sans"));
}

} // namespace

void prepareModuleWindow(QWidget *window)
{
    static std::once_flag fontsSubstituted;
    std::call_once(fontsSubstituted, substituteFormFonts);
    ModuleApplication::instance(); // it keeps Esc to open pop-ups
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

QFont formFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace korva::ui
