// The first-generation lookup dialog: the caller's own statement, searched
// through its :WordSearch parameter; no form of the module opens it.
#pragma once

#include "lookup/lookupdialog.h"
#include "lookup/lookupquery.h"

#include <QVariant>
#include <QVariantList>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace korva::data {
class QueryTableModel;
}

namespace korva::lookup {

class TF_PesquisaGlobal : public LookupDialog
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

    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *Pesquisar2 = nullptr;

    void DBGrid1DblClick();
    void Pesquisar1Click() override;
    void Pesquisar2Click();
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    void FormShow() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    WordMatch wordMatch() const;

    data::QueryTableModel *m_model = nullptr;
    QVariantList Results;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;

} // namespace korva::lookup
