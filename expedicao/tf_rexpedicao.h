// The shipping-conference report window ("Relatório de Expedição"): fourteen
// filters, each switched on by its check box, the company, the print options
// and type. Preview and print turn the controls into a request and the texts
// its headers print, run them through the same checks and shipping report as
// the batch command, and show or print what it made.
#pragma once

#include "expedicao/reportcaptions.h"
#include "expedicao/reportrequest.h"
#include "expedicao/tcf_rexpedicao.h"

#include <vector>

class QComboBox;
class QFrame;

namespace korva::data {
class DataSource;
class Query;
} // namespace korva::data

namespace korva::report {
class Pipeline;
class Report;
} // namespace korva::report

namespace korva::framework {
class DBLookupComboBox;
}

namespace korva::expedicao {

enum class LookupFilter;
class ShippingReport;

class TF_RExpedicao : public TCF_RExpedicao
{
    Q_OBJECT
public:
    explicit TF_RExpedicao(QWidget *parent = nullptr);
    ~TF_RExpedicao() override;

    QCheckBox *cbRegiao = nullptr;
    framework::TNumEdit *nEdit6 = nullptr; // region or team
    QToolButton *B_Regiao = nullptr;
    QLabel *Label10 = nullptr;
    QCheckBox *cbAgente = nullptr;
    framework::TNumEdit *nEdit5 = nullptr;
    QToolButton *B_Agente = nullptr;
    QLabel *Label8 = nullptr;
    QCheckBox *cbOp = nullptr;
    framework::TNumEdit *nEdit7 = nullptr; // production order
    QToolButton *b_Op = nullptr;
    QLabel *Label12 = nullptr;
    QCheckBox *CbEtiqueta = nullptr;
    QDateEdit *cxDateEtiquetaInicial = nullptr;
    QLabel *Label14 = nullptr;
    QDateEdit *cxDateEtiquetaFinal = nullptr;
    QCheckBox *cbFaturamento = nullptr;
    QDateEdit *AdrockDateTimeEdit5 = nullptr;
    QLabel *Label15 = nullptr;
    QDateEdit *AdrockDateTimeEdit6 = nullptr;
    QCheckBox *cbUnidadeFabril = nullptr;
    QLineEdit *sEdit2 = nullptr; // last three characters of a box number
    QLabel *Label7 = nullptr;    // "Empresa"
    framework::DBLookupComboBox *DBLookupComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *cbCodRastreabilidade = nullptr;
    framework::RadioGroup *rgTipoImpressaoNovo = nullptr;
    framework::RadioGroup *rdgQuebra = nullptr;
    QFrame *pnlBottom = nullptr;
    QLabel *Label16 = nullptr; // "Nome Relatório"
    QLineEdit *EdtNomeRelatorio = nullptr;
    QLabel *Label17 = nullptr; // "Nomenclatura coluna Desossa/Embalagem"
    QComboBox *cxColuna = nullptr;

    data::Query *Q_Empresa = nullptr;
    data::DataSource *DS_Empresa = nullptr;
    data::Query *Q_Permissao = nullptr;
    // The shipping report's own, under the names the window gives them.
    data::Query *Q_Expedicao = nullptr;
    data::DataSource *DS_Expedicao = nullptr;
    data::Query *Q_ResumoAbate = nullptr;
    data::DataSource *DS_ResumoAbate = nullptr;
    report::Pipeline *ppBDEPipeline1 = nullptr;
    report::Pipeline *ppBDEPipeline2 = nullptr;
    report::Report *ppAnalitico = nullptr;
    report::Report *ppSintetico = nullptr;

    // The request the controls describe now.
    ReportRequest request() const;
    // What the headers print beside the request: user, company, title, descriptions.
    ReportCaptions captions() const;
    // Sets the controls as a user would have set them for the request, with
    // the descriptions of its codes; the window must have been shown (or its
    // FormShow run) first.
    void showRequest(const ReportRequest &request);

    // Checks the request the controls describe and opens the report for it.
    // False when a check ended it or nothing was found: the user has been told why.
    bool runReport();
    QString filtroDigitacaoPedido() const { return Filtro_Digitacao_Pedido; }
    // The report of the last request run.
    report::Report *currentReport() const;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender);
    void cbRomaneioClick(QObject *Sender);
    void cbAgenteClick(QObject *Sender);
    void cbRegiaoClick(QObject *Sender);
    void cbOpClick(QObject *Sender);
    void DBLookupComboBox1CloseUp(QObject *Sender);
    void cxRadioGroup1PropertiesChange(QObject *Sender);
    void rgTipoImpressaoNovoClick(QObject *Sender);
    void B_ImprimeClick(QObject *Sender) override;

    void UpdateFilterControls();
    void LoadFilterMode(double codigoEmpresa);
    void CheckShippedItems(double pedido, double romaneio);
    void Q_ExpedicaoAfterOpen();

    // The reports' events, the column naming and the manifest's order observations: the shipping report's.
    void ppAnaliticoBeforePrint(QObject *Sender);
    void ppSinteticoBeforePrint(QObject *Sender);
    void ppHeaderBand1BeforePrint(QObject *Sender);
    void ppHeaderBand2BeforePrint(QObject *Sender);
    void ppGroupHeaderBand1BeforePrint(QObject *Sender);
    void cxColunaPropertiesChange(QObject *Sender);
    QString BuildManifestObservations(double romaneio);

    // Lookups: the seven buttons, the lines picker, the fields' exit handlers and F3.
    void B_RomaneioClick(QObject *Sender);
    void B_PedidoClick(QObject *Sender);
    void B_ProdutoClick(QObject *Sender);
    void B_ClienteClick(QObject *Sender);
    void B_AgenteClick(QObject *Sender);
    void B_RegiaoClick(QObject *Sender);
    void b_OpClick(QObject *Sender);
    void B_LinhasClick(QObject *Sender);
    void nEdit1Exit(QObject *Sender);
    void nEdit2Exit(QObject *Sender);
    void nEdit3Exit(QObject *Sender);
    void nEdit4Exit(QObject *Sender);
    void nEdit5Exit(QObject *Sender);
    void nEdit6Exit(QObject *Sender);
    void nEdit7Exit(QObject *Sender);
    void nEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void nEdit2KyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void nEdit3KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void nEdit4KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void nEdit5KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void nEdit6KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void nEdit7KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void sEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);

protected:
    void done(int result) override;

private:
    struct FilterRow;
    enum class Cleanup { Number, Text, Keep };

    void createControls();
    void createQueries();
    void arrangeControls();
    void bindHandlers();
    std::vector<FilterRow> filterRows() const;
    void setBreakVisible(bool visible);

    qint64 chosenCompany() const;
    void openLookup(LookupFilter filter, framework::TNumEdit *field, void (TF_RExpedicao::*exit)(QObject *));
    void describe(LookupFilter filter, framework::TNumEdit *field, QLabel *label);
    void pressLookupOnF3(int key, QToolButton *button);
    void printReport();

    ShippingReport *m_report = nullptr;
    QString Filtro_Digitacao_Pedido = QStringLiteral("R");
};

// The report window shown last.
extern TF_RExpedicao *F_RExpedicao;

} // namespace korva::expedicao
