// The base of the module's dialog windows: the "&Sair" button, Esc closing
// the window from anywhere in it, and Enter moving to the next control.
#pragma once

#include "framework/tf_global_form5.h"

#include <QChar>

class QAction;
class QMenu;
class QTableView;
class QToolButton;

namespace korva::framework {

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    // A descendant's override calls the inherited handler first.
    // FormCreate runs once, when the window is first polished (on the first
    // trip through the event loop or the first show, whichever comes first),
    // so it sees the whole descendant built. FormDestroy is called by the
    // destructor of the class that overrides it.
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);
    // Sees every character typed in the window before the focused control
    // does; a null Key swallows it.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_SairClick(QObject *Sender);
    void Sair1Click(QObject *Sender);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static void selectNextColumn(QTableView *grid);
};

} // namespace korva::framework
