// The frame every base window shares: the white tool-bar strip across the
// top, with a client area below for the window's own controls.
#pragma once

#include "framework/form.h"
#include "platform/ui/toolbarstrip.h"

class QFrame;

namespace korva::framework {

class TF_Global_Form5 : public Form
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    ui::ToolBarStrip *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QFrame *Panel_Separator_1 = nullptr;

    // Below the strip; descendants give it a layout or place their controls on it.
    QWidget *clientArea() const { return Panel_ToolBar->clientArea(); }

    // Adds a button or divider at the right end of ToolBar1's row.
    void addToToolBar(QWidget *item) { Panel_ToolBar->addItem(item); }
};

} // namespace korva::framework
