// What every lookup dialog has: the query on "Data_Base" behind its grid,
// the grid's menu (search on F3, OK on Enter, cancel on Esc), and OK and
// cancel that end the modal loop even when they come while the window is
// still being shown (a search run on show that finds one row confirms it).
#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QAction;
class QMenu;

namespace korva::data {
class DataSource;
class Query;
} // namespace korva::data

namespace korva::lookup {

class LookupDialog : public QDialog
{
    Q_OBJECT
public:
    data::DataSource *DataSource1 = nullptr;
    data::Query *Query = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    virtual void Pesquisar1Click() = 0;
    virtual void FormShow() = 0;

protected:
    explicit LookupDialog(QWidget *parent);

    // Query and DataSource1.
    void createQuery();
    // PopupMenu1 and its items, bound to their handlers; the caller decides
    // where their shortcuts act.
    void createGridMenu(const QString &searchCaption);
    // PopupMenu2, the search bar's menu, opening on area: one item, bound to
    // handler, that Enter also triggers inside the controls of enterIn
    // (elsewhere Enter belongs to the grid menu's OK1).
    QAction *createSearchMenu(const QString &itemName, const QString &caption, QWidget *area,
                              const QList<QWidget *> &enterIn, const std::function<void()> &handler);

    void showEvent(QShowEvent *event) override;

private:
    void finish(int result);

    bool m_showing = false;
};

// Shows menu where the user asks for widget's context menu.
void popupMenuOn(QWidget *widget, QMenu *menu);

} // namespace korva::lookup
