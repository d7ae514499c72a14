// The tool-bar frame of the module's windows and lookup dialogs: a white
// strip across the top of the window (Panel_ToolBar, 37 high) holding a
// thin top panel, the row of buttons and a line under them, with the
// window's client area below it.
#pragma once

#include <QFrame>

class QHBoxLayout;

namespace korva::ui {

class ToolBarStrip : public QFrame
{
    Q_OBJECT
public:
    // Lays out window as the strip over a client area; the row of buttons is
    // named toolBarName.
    ToolBarStrip(QWidget *window, const QString &toolBarName);

    QFrame *Panel_TopToolBar = nullptr;
    QFrame *toolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;

    QWidget *clientArea() const { return m_clientArea; }

    // Adds a button or divider at the right end of the row; hidden items
    // take no room.
    void addItem(QWidget *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    QWidget *m_clientArea = nullptr;
};

// A tool-bar divider: a sunken vertical line, width wide.
QFrame *createDivider(QWidget *parent, const QString &name, int width, int height);

} // namespace korva::ui
