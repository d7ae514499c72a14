/*
 * Builds the white strip at the top of a window and the client area below it. The constructor
 * creates the parts and gives the window its layout, addItem() fills the row of buttons, and
 * resizeEvent() places the three overlapping parts whenever the strip changes size.
 */
#include "platform/ui/toolbarstrip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva::ui {

static QFrame *whitePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    // A child widget does not paint its palette's Window colour unless this is set, so the white
    // would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

ToolBarStrip::ToolBarStrip(QWidget *window, const QString &toolBarName)
    : QFrame(window)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFixedHeight(37);

    // The parts overlap by a pixel, which no layout does: placed by hand.
    Panel_TopToolBar = whitePanel(this, QStringLiteral("Panel_TopToolBar"));
    toolBar = whitePanel(this, toolBarName);
    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    m_row = new QHBoxLayout(toolBar);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // The stretch stays the last entry of the row and pushes the items to the left.
    m_row->addStretch(1);

    m_clientArea = new QWidget(window);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    // The window must not have a layout yet: Qt refuses to install a second one.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(this);
    layout->addWidget(m_clientArea, 1);
}

void ToolBarStrip::addItem(QWidget *item)
{
    item->setParent(toolBar);
    // Inserts just before the stretch: with two items the count is 3, so the third goes in at
    // index 2.
    m_row->insertWidget(m_row->count() - 1, item, 0, Qt::AlignVCenter);
}

void ToolBarStrip::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Panel_TopToolBar->setGeometry(0, 0, width(), 5);
    toolBar->setGeometry(0, 5, width(), 30);
    // At height 37 the line covers rows 34 to 36 and the button row 5 to 34, so they share row 34.
    Bevel_Panel->setGeometry(0, height() - 3, width(), 3);
}

QFrame *createDivider(QWidget *parent, const QString &name, int width, int height)
{
    auto *divider = new QFrame(parent);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(width, height);
    return divider;
}

} // namespace korva::ui
