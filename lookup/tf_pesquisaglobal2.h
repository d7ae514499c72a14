// The second-generation lookup dialog: a search bar with its own button, no
// initial order, no closing on a single row; no form of the module opens it.
#pragma once

#include "lookup/lookupdialog.h"
#include "lookup/lookupquery.h"
#include "lookup/pgstyle.h"

#include <QVariant>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace korva::data {
class QueryTableModel;
}

namespace korva::lookup {

class TF_PesquisaGlobal2 : public LookupDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    // The chosen row's column ResultField (1-based), or a null QVariant when
    // the dialog ends other than by OK.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    Predicate Predicado(const QString &operador, const QString &valor) const;

    // Declared by the original contract; nothing reads them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    ui::SpeedButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *Localizar1 = nullptr;

    void DBGrid1DblClick();
    void Pesquisar1Click() override;
    void Localizar1Click();
    void B_PesquisaClick();
    void DBGrid1KeyDown();
    void DBGrid1TitleClick(int column);
    void FormShow() override;

private:
    data::QueryTableModel *m_model = nullptr;
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;

} // namespace korva::lookup
