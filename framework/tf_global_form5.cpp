/*
 * Builds the tool-bar strip and the default look of a base window, all in the constructor. The
 * strip has to exist first: the separator is a child of its ToolBar1, and addToToolBar() and
 * clientArea() both go through Panel_ToolBar.
 */
#include "framework/tf_global_form5.h"

#include <QFrame>

namespace korva::framework {

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFormFont(Qt::white);

    Panel_ToolBar = new ui::ToolBarStrip(this, QStringLiteral("ToolBar1"));
    // These members point at what the strip already holds, so descendants can use them directly.
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->toolBar;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFrameShape(QFrame::NoFrame);
    Panel_Separator_1->setAutoFillBackground(true);
    Panel_Separator_1->setFixedSize(1, 26);
    addToToolBar(Panel_Separator_1);

    setBorderIcons(true, true);
    setCentredOnScreen(true);
    resize(398, 210);
    setSizeable(false);
}

} // namespace korva::framework
