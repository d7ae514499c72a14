// The list of accounting inconsistencies that an online posting left behind,
// in a grid and as a printable report ("Inconsistências Contábeis").
#pragma once

#include "framework/tf_single_form5.h"

class QFrame;
class QLabel;
class QTableView;

namespace korva::data {
class DataSource;
class Query;
class QueryTableModel;
}
namespace korva::report {
class Label;
class Pipeline;
class Report;
}

namespace korva::session {

class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QFrame *ToolButton1;
    ui::SpeedButton *B_Imprime;
    QTableView *cxGrid1;
    QLabel *cxGrid1Footer; // the count under "Empresa"
    data::DataSource *DS_Inconsistencia;
    data::Query *Q_Inconsistencia;
    report::Report *Relatorio;
    report::Pipeline *Q_Relatorio;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender);
    void RelatorioBeforePrint();

private:
    void buildGrid();
    void buildReport();
    void updateFooter();

    data::QueryTableModel *m_model;
    report::Label *m_empresaLabel = nullptr;
    report::Label *m_periodoLabel = nullptr;
};

extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;

} // namespace korva::session
