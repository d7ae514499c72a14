/*
 * Filters key events of the watched widgets. Qt offers a key as a ShortcutOverride before it tries
 * shortcuts; claiming Enter there makes it arrive as an ordinary KeyPress, which then runs the
 * action and goes no further.
 */
#include "lookup/enterkeyroute.h"

#include "platform/ui/guard.h"

#include <QKeyEvent>
#include <QWidget>

namespace korva::lookup {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

EnterKeyRoute::EnterKeyRoute(std::function<void()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
}

void EnterKeyRoute::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool EnterKeyRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Ctrl+Enter or Shift+Enter
    // is left to the base class.
    if (!isEnterKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the window's Enter shortcut from firing.
        event->accept();
        return true;
    }
    ui::guarded(watched, m_action);
    return true;
}

} // namespace korva::lookup
