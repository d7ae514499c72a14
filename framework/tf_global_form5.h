// The frame every base window shares: a white tool-bar strip across the top
// with a thin line under it, and a client area below for the window's own
// controls.
#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;

namespace korva::framework {

class TF_Global_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QFrame *Panel_Separator_1 = nullptr;

    // Below the strip; descendants give it a layout or place their controls on it.
    QWidget *clientArea() const { return m_clientArea; }

    // Adds a button or divider at the right end of ToolBar1's row.
    void addToToolBar(QWidget *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Window icons beside the caption; the close icon comes with the system menu.
    void setBorderIcons(bool minimize, bool maximize);
    // A sizeable window keeps its current size but may be resized.
    void setSizeable(bool sizeable);

private:
    void arrangeToolBarStrip();

    QWidget *m_clientArea = nullptr;
    QHBoxLayout *m_toolBarRow = nullptr;
    bool m_centred = false;
};

} // namespace korva::framework
