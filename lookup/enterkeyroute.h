// Enter on the watched widgets runs an action of their own instead of the
// window's Enter shortcut: a search box's menu takes Enter before the window's
// menu does.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korva::lookup {

class EnterKeyRoute : public QObject
{
    Q_OBJECT
public:
    EnterKeyRoute(std::function<void()> action, QObject *parent);
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
};

bool isEnterKey(int key);

} // namespace korva::lookup
