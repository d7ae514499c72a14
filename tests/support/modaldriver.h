// Acts on the modal window that the code under test opens: polls the event
// loop until a modal window is visible and hands it to the action, which
// returns false while the window is not ready yet. A driver lives for one
// case only, so it never acts on a later case's window.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace korva::test {

class ModalDriver
{
public:
    explicit ModalDriver(std::function<bool(QWidget *modal)> action)
        : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && m_action(modal))
                m_timer.stop();
        });
        m_timer.start(0);
    }

private:
    std::function<bool(QWidget *)> m_action;
    QTimer m_timer;
};

} // namespace korva::test
