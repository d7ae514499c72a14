#include "platform/ui/modulewindow.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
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

// An open pop-up (a drop-down list, a menu) takes Esc for itself: the key
// closes the pop-up and never reaches a window-wide Esc shortcut. Seen by the
// application before any receiver, while the pop-up is still open.
class PopupEscape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            event->accept();
        return false;
    }
};

void installPopupEscape()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(new PopupEscape(application));
}

} // namespace

void prepareModuleWindow(QWidget *window)
{
    static std::once_flag fontsSubstituted;
    std::call_once(fontsSubstituted, substituteFormFonts);
    static std::once_flag popupEscapeInstalled;
    std::call_once(popupEscapeInstalled, installPopupEscape);
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace korva::ui
