// An open pop-up (a drop-down list, a menu) takes Esc for itself: the key
// closes the pop-up and never reaches a window-wide Esc shortcut. On a real
// display the shortcut is tried after the pop-up has already closed, so the
// override is given while the application sees the key first.
#pragma once

#include <QObject>

namespace korva::ui {

class PopupEscape : public QObject
{
public:
    // Watches the application's events while it lives.
    explicit PopupEscape(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace korva::ui
