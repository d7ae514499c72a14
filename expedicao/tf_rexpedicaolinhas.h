// The product-line picker ("Linhas de Produtos"): every product line in a
// grid where several rows can be chosen; "&Ok" writes their codes, in list
// order and separated by commas, into the lines field of the report window
// that opened it.
#pragma once

#include "framework/tf_single_form5.h"

class QLineEdit;
class QTableView;

namespace korva::data {
class DataSource;
class Query;
class QueryTableModel;
} // namespace korva::data

namespace korva::expedicao {

class TCF_RExpedicaoLinhas : public framework::TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TCF_RExpedicaoLinhas(QWidget *parent = nullptr);

    ui::SpeedButton *SpeedButton1 = nullptr; // "Selecionar &Tudo"
    ui::SpeedButton *SpeedButton2 = nullptr; // "&Ok"
    QTableView *DBGrid1 = nullptr;
    data::Query *Q_Linhas = nullptr;
    data::DataSource *DS_Linhas = nullptr;

protected:
    data::QueryTableModel *m_model = nullptr;
};

class TF_RExpedicaoLinhas : public TCF_RExpedicaoLinhas
{
    Q_OBJECT
public:
    // codes: the lines field the chosen codes go to.
    TF_RExpedicaoLinhas(QLineEdit *codes, QWidget *parent);

    void FormShow(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);

private:
    void titleColumns();

    QLineEdit *m_codes;
};

// The picker while it is open.
extern TF_RExpedicaoLinhas *F_RExpedicaoLinhas;

} // namespace korva::expedicao
