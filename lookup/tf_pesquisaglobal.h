// The first-generation lookup dialog: the caller's own statement, searched
// through its :WordSearch parameter; no form of the module opens it.
#pragma once

#include "lookup/lookupquery.h"

#include <QDialog>
#include <QVariant>
#include <QVariantList>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace korva::data {
class DataSource;
class Query;
class QueryTableModel;
}

namespace korva::lookup {

class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    // The caller fills Query, ResultField and WordSearch first. Returns the
    // chosen row's column ResultField (1-based), or a null QVariant.
    QVariant Open();
    // Column n (1-based) of the row chosen by the last confirmed Open.
    QVariant GetResults(int n) const;

    int ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr; // declared by the contract, not consulted

    QWidget *Panel_ToolBar = nullptr;
    QWidget *ToolBar2 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    data::DataSource *DataSource1 = nullptr;
    data::Query *Query = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar2 = nullptr;

    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void DBGrid1DblClick();
    void Cancela1Click();
    void Pesquisar1Click();
    void Pesquisar2Click();
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(int result);
    WordMatch wordMatch() const;

    data::QueryTableModel *m_model = nullptr;
    QVariantList Results;
    bool m_showing = false;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;

} // namespace korva::lookup
