// The lookup dialog of every code field: the caller's selection in a grid,
// searched by any column and returning one column of the chosen row.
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
class QWidget;

namespace korva::data {
class QueryTableModel;
}

namespace korva::lookup {

class TF_PesquisaGlobal5 : public LookupDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // The chosen row's column ResultField (1-based), or a null QVariant when
    // the dialog ends other than by OK.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    Predicate Predicado(const QString &operador, const QString &valor) const;

    // Declared by the original contract; nothing reads them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    int tag() const { return m_tag; }

    ui::SpeedButton *B_Localiza = nullptr;
    ui::SpeedButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *Localizar1 = nullptr;

    void DBGrid1DblClick();
    void Pesquisar1Click() override;
    void Localizar1Click();
    void Word_SearchChange();
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow() override;

private:
    data::QueryTableModel *m_model = nullptr;
    int m_tag = 0;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;

} // namespace korva::lookup
