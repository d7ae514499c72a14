/*
 * Builds the common parts of a lookup dialog and steers it from opening to its result. A derived
 * dialog calls the create methods to fill the member pointers, and supplies FormShow() and
 * Pesquisar1Click(). Showing the window places it and then runs FormShow(); OK and cancel, from
 * buttons, menu or a search with one row, end in finish(). m_showing, shared by showEvent() and
 * finish(), decides whether the dialog closes at once or through the event queue.
 */
#include "lookup/lookupdialog.h"

#include "lookup/enterkeyroute.h"
#include "lookup/lookupwidgets.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/guard.h"
#include "platform/ui/modulewindow.h"
#include "platform/ui/speedbutton.h"
#include "platform/ui/toolbarstrip.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace korva::lookup {

LookupDialog::LookupDialog(QWidget *parent)
    : QDialog(parent)
{
    ui::prepareModuleWindow(this);
    // The base windows' face, so the fixed geometry of the search bar holds.
    setFont(ui::formFont());
}

// Has to run before addLocalizaButton() and addTabelaButton(), which add to the Panel_ToolBar made
// here.
QVBoxLayout *LookupDialog::createToolBar()
{
    Panel_ToolBar = new ui::ToolBarStrip(this, QStringLiteral("ToolBar2"));
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar2 = Panel_ToolBar->toolBar;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    B_OK = ui::createSpeedButton(this, QStringLiteral("B_OK"), QStringLiteral("&OK"), {},
                                 style()->standardIcon(QStyle::SP_DialogApplyButton));
    B_Cancela = ui::createSpeedButton(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {},
                                      style()->standardIcon(QStyle::SP_DialogCancelButton));
    ToolButton2 = ui::createDivider(this, QStringLiteral("ToolButton2"), 8, 26);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(1, 26);
    for (QWidget *item : {static_cast<QWidget *>(B_OK), static_cast<QWidget *>(B_Cancela),
                          static_cast<QWidget *>(ToolButton2), static_cast<QWidget *>(Panel2)})
        Panel_ToolBar->addItem(item);
    B_OK->OnClick = [this](QObject *) { B_OKClick(); };
    B_Cancela->OnClick = [this](QObject *) { B_CancelaClick(); };

    auto *client = new QVBoxLayout(Panel_ToolBar->clientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    return client;
}

ui::SpeedButton *LookupDialog::addLocalizaButton()
{
    auto *button = ui::createSpeedButton(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                         QStringLiteral("Localiza um registro"),
                                         style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setEnabled(false);
    Panel_ToolBar->addItem(button);
    return button;
}

ui::SpeedButton *LookupDialog::addTabelaButton()
{
    auto *button = ui::createSpeedButton(this, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), {});
    button->hide();
    Panel_ToolBar->addItem(button);
    return button;
}

// Query and DataSource1 are children of the dialog and go with it. confirmSingleRow() uses Query
// unchecked, so this has to come first.
void LookupDialog::createQuery()
{
    Query = new data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new data::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
}

void LookupDialog::createGridMenu(const QString &searchCaption)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(searchCaption);
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &LookupDialog::Pesquisar1Click);
    ui::connectGuarded(OK1, &QAction::triggered, this, &LookupDialog::OK1Click);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &LookupDialog::Cancela1Click);
}

QAction *LookupDialog::createSearchMenu(const QString &itemName, const QString &caption, QWidget *area,
                                        const QList<QWidget *> &enterIn, const std::function<void()> &handler)
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *item = PopupMenu2->addAction(caption);
    item->setObjectName(itemName);
    item->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    ui::connectGuarded(item, &QAction::triggered, this, handler);
    // The same handler serves the menu item and the key filter. The filter consumes Enter inside
    // the enterIn widgets, so OK1's Enter shortcut does not confirm the dialog while a search is
    // being typed.
    auto *searchEnter = new EnterKeyRoute(handler, this);
    for (QWidget *widget : enterIn)
        searchEnter->watch(widget);
    popupMenuOn(area, PopupMenu2);
    return item;
}

void LookupDialog::confirmSingleRow(QTableView *grid)
{
    if (Query->isEmpty())
        return;
    // Tells one row from several without counting them: after first() and next(), eof() holds if
    // there was just one. With rows A and B, next() stops on B, eof() is false and the query goes
    // back to A.
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        selectGridRow(grid, 0);
        // Has to leave the handler without returning here; otherwise B_OKClick() below would
        // confirm a result of several rows.
        ui::abortSilently();
    }
    B_OKClick();
}

void LookupDialog::setVisible(bool visible)
{
    // Placed only on the way from hidden to visible, so a repeated show keeps the window where the
    // user moved it.
    if (visible && !isVisible())
        place();
    QDialog::setVisible(visible);
}

void LookupDialog::place()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (m_designedPosition) {
        // The designed position is an offset within the available area: (100, 80) on a screen
        // whose area starts at (0, 30) gives (100, 110).
        move(area.topLeft() + *m_designedPosition);
        return;
    }
    // The layout may still grow the window to its minimum size.
    if (layout())
        layout()->activate();
    // The frame is not known before the window is first shown: centre the client area.
    QRect client = geometry();
    // A 600 by 400 client on an area of 1920 by 1080 at the origin lands at (660, 340).
    client.moveCenter(area.center());
    setGeometry(client);
}

void LookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_showing = true;
    // m_showing covers just FormShow(), so a search run from there that confirms the dialog is
    // deferred by finish().
    ui::guarded(this, [this] { FormShow(); });
    m_showing = false;
}

// The queued call holds its own copy of result, and Qt drops it if the dialog is destroyed first.
void LookupDialog::finish(int result)
{
    // Ending while the window is still being shown would end a modal loop
    // that has not started yet.
    if (m_showing)
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
    else
        done(result);
}

void LookupDialog::B_OKClick()
{
    finish(QDialog::Accepted);
}

void LookupDialog::B_CancelaClick()
{
    finish(QDialog::Rejected);
}

void LookupDialog::OK1Click()
{
    B_OKClick();
}

void LookupDialog::Cancela1Click()
{
    B_CancelaClick();
}

// With count 3, n = 1 gives 0 and n = 3 gives 2, while 0 and 4 throw; with count 0 every n throws.
int resultColumn(int n, int count)
{
    if (n < 1 || n > count)
        throw std::out_of_range(QStringLiteral("Coluna de resultado inexistente: %1").arg(n).toStdString());
    return n - 1;
}

void popupMenuOn(QWidget *widget, QMenu *menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position on its viewport.
    auto *scrollArea = qobject_cast<QAbstractScrollArea *>(widget);
    QWidget *origin = scrollArea ? scrollArea->viewport() : widget;
    // The menu is the connection's context object: when it is destroyed, Qt drops the connection,
    // so the lambda is not called with a dangling menu.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [origin, menu](const QPoint &at) { menu->popup(origin->mapToGlobal(at)); });
}

} // namespace korva::lookup
