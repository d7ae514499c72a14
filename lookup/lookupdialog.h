// What every lookup dialog has: the tool-bar strip with OK and Cancela, the
// query on "Data_Base" behind its grid, the grid's menu (search on F3, OK on
// Enter, cancel on Esc), and OK and cancel that end the modal loop even when
// they come while the window is still being shown (a search run on show that
// finds one row confirms it).
#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>

#include <functional>
#include <optional>

class QAction;
class QFrame;
class QMenu;
class QTableView;
class QVBoxLayout;

namespace korva::data {
class DataSource;
class Query;
} // namespace korva::data

namespace korva::ui {
class SpeedButton;
class ToolBarStrip;
} // namespace korva::ui

namespace korva::lookup {

class LookupDialog : public QDialog
{
    Q_OBJECT
public:
    ui::ToolBarStrip *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar2 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    ui::SpeedButton *B_OK = nullptr;
    ui::SpeedButton *B_Cancela = nullptr;
    QFrame *ToolButton2 = nullptr;
    QFrame *Panel2 = nullptr;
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

    // The tool-bar strip with B_OK, B_Cancela, the divider ToolButton2 and
    // the spacer Panel2; the dialog adds its own buttons to Panel_ToolBar.
    // Returns the layout of the area below the strip.
    QVBoxLayout *createToolBar();
    // Tool-bar buttons some dialogs add: B_Localiza, disabled until there is
    // a word to look for, and the hidden B_Tabela, which has no handler.
    ui::SpeedButton *addLocalizaButton();
    ui::SpeedButton *addTabelaButton();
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

    // The search's ending when it found rows: a single row confirms the
    // dialog; with more, the first is made current and the calling handler
    // ends silently, so the focus stays where the user typed.
    void confirmSingleRow(QTableView *grid);

    // Where the window opens, on its screen: the designed position, or
    // centred when none is given.
    void setDesignedPosition(const QPoint &position) { m_designedPosition = position; }

    void setVisible(bool visible) override;
    void showEvent(QShowEvent *event) override;

private:
    void finish(int result);
    void place();

    std::optional<QPoint> m_designedPosition;

    bool m_showing = false;
};

// The 0-based index of the result column n, counted from 1 among count
// columns; a column outside them is the caller's error, raised to the user.
int resultColumn(int n, int count);

// Shows menu where the user asks for widget's context menu.
void popupMenuOn(QWidget *widget, QMenu *menu);

} // namespace korva::lookup
