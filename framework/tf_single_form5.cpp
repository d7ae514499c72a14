/*
 * Sets up the exit paths that the dialog windows share. The button, the popup menu and the Esc
 * shortcut all end in B_SairClick, which closes the window, so a descendant overrides that one
 * method to change how it is left.
 */
#include "framework/tf_single_form5.h"

#include "platform/ui/guard.h"
#include "platform/ui/speedbutton.h"

#include <QAction>
#include <QMenu>

namespace korva::framework {

using ui::connectGuarded;
using ui::guarded;

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderIcons(true, false);
    setSizeable(true);
    setFormFont(Qt::black);

    B_Sair = ui::createSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                               QStringLiteral("Fechar a tela"));
    addToToolBar(B_Sair);
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(QStringLiteral("&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu3->addAction(Sair1);
    // The menu belongs to the window, so its shortcut works wherever the focus is.
    addAction(Sair1);
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connectGuarded(this, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    setKeyPreview(true);
}

TF_Single_Form5::~TF_Single_Form5()
{
    // Undoes the constructor's key preview before the teardown handler runs.
    setKeyPreview(false);
    // The class is named because overrides in descendants are already gone at this point; each of
    // those classes calls its own.
    guarded(this, [this] { TF_Single_Form5::FormDestroy(this); });
}

void TF_Single_Form5::FormCreate(QObject *)
{
    processWaitingMessages();
}

void TF_Single_Form5::FormDestroy(QObject *) {}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterRule(Key);
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    // Clicking the button, not calling the handler, keeps menu and Esc on the path of a mouse
    // click, through B_Sair's OnClick.
    B_Sair->click();
}

} // namespace korva::framework
