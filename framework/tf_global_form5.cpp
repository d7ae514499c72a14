#include "framework/tf_global_form5.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace korva::framework {

static QFrame *whitePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    ToolBar1 = whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1"));
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);

    m_toolBarRow = new QHBoxLayout(ToolBar1);
    m_toolBarRow->setContentsMargins(0, 0, 0, 0);
    m_toolBarRow->setSpacing(0);
    m_toolBarRow->addWidget(Panel_Separator_1);
    m_toolBarRow->addStretch(1);
    // The strip's parts overlap by a pixel, which no layout does: placed by hand.
    Panel_ToolBar->installEventFilter(this);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);

    setBorderIcons(true, true);
    resize(398, 210);
    setSizeable(false);
    arrangeToolBarStrip();
}

void TF_Global_Form5::addToToolBar(QWidget *item)
{
    item->setParent(ToolBar1);
    m_toolBarRow->insertWidget(m_toolBarRow->count() - 1, item, 0, Qt::AlignVCenter);
}

void TF_Global_Form5::setBorderIcons(bool minimize, bool maximize)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void TF_Global_Form5::setSizeable(bool sizeable)
{
    if (sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void TF_Global_Form5::arrangeToolBarStrip()
{
    const int width = Panel_ToolBar->width();
    Panel_TopToolBar->setGeometry(0, 0, width, 5);
    ToolBar1->setGeometry(0, 5, width, 30);
    Bevel_Panel->setGeometry(0, Panel_ToolBar->height() - 3, width, 3);
}

bool TF_Global_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel_ToolBar && event->type() == QEvent::Resize)
        arrangeToolBarStrip();
    return QDialog::eventFilter(watched, event);
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not over the owner as a dialog would be.
    if (!m_centred && screen()) {
        m_centred = true;
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace korva::framework
