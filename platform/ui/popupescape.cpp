/*
 * Filters the application's events and accepts the ShortcutOverride for Esc while a pop-up is
 * open, so the key arrives as a normal key press instead of triggering a shortcut.
 */
#include "platform/ui/popupescape.h"

#include <QApplication>
#include <QKeyEvent>

namespace korva::ui {

PopupEscape::PopupEscape(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool PopupEscape::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        event->accept();
    return false;
}

} // namespace korva::ui
