// The tool-bar frame of the module's report and dialog windows: a white
// strip across the top of the window (Panel_ToolBar, 37 high) holding a
// thin top panel, the row of buttons and a line under them, with the
// window's client area below it.
#pragma once

#include <QFrame>

class QHBoxLayout;

namespace korva::framework {

class ToolBarStrip : public QFrame
{
    Q_OBJECT
public:
    // Lays out window as the strip over a client area.
    explicit ToolBarStrip(QWidget *window);

    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    QWidget *clientArea() const { return m_clientArea; }

    // Adds a button or divider at the right end of ToolBar1's row; hidden
    // items take no room.
    void addItem(QWidget *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    QWidget *m_clientArea = nullptr;
};

// A tool-bar divider: a sunken vertical line, width wide.
QFrame *createDivider(QWidget *parent, const QString &name, int width, int height);

} // namespace korva::framework
