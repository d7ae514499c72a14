// The lookup dialog for report filters: like the single-pick dialog, plus
// marking several rows through a SEL column, an active/inactive filter with
// inactive rows in red, and a list of texts as its result.
#pragma once

#include "lookup/lookupdialog.h"
#include "lookup/lookupquery.h"
#include "lookup/tparametrospesquisa.h"

#include <QStringList>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QStyleOptionViewItem;
class QTableView;
class QToolButton;
class QWidget;

namespace korva::data {
class QueryTableModel;
}

namespace korva::lookup {

class ReportGridModel;

class TF_PesquisaGlobal5Report : public LookupDialog
{
    Q_OBJECT
public:
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    // The caller fills parametrosPesquisa first. Nothing when the dialog ends
    // other than by OK; errors inside are swallowed and give what was built.
    std::optional<QStringList> Open();
    void LimparParametros();
    Predicate Predicado(const QString &operador, const QString &valor) const;

    TParametrosPesquisa parametrosPesquisa;

    int tag() const { return m_tag; }

    ui::SpeedButton *B_Localiza = nullptr;
    ui::SpeedButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Panel5 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QWidget *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QTableView *cxGrid1 = nullptr;
    QAction *Localizar1 = nullptr;

    void FormCreate();
    void FormCloseQuery();
    void FormShow() override;
    void Pesquisar1Click() override;
    void Localizar1Click();
    void Word_SearchChange();
    void chkAtivosClick();
    void chkInativosClick();
    void B_LocalizaClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1CustomDrawCell(QStyleOptionViewItem &option, const QModelIndex &index) const;

    void done(int result) override;

private:
    enum class Marking { All, None, Invert };
    void markRows(Marking marking);
    int resultFieldIndex() const;

    data::QueryTableModel *m_rows = nullptr;
    ReportGridModel *m_grid = nullptr;
    int m_markField = -1;
    int m_tag = 0;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

} // namespace korva::lookup
