/*
 * Shows the recorded accounting inconsistencies in a grid with a row count and prints them as a
 * report. One query feeds both through DS_Inconsistencia. The constructor builds query, grid and
 * report in that order and opens the query last, when the handlers that prepare the fields and
 * fill the footer are connected. FormCreate fetches the company name and the period, which are
 * copied into the report header only when printing starts.
 */
#include "session/tf_processarcontabilizacaoinconsistencia.h"

#include "platform/data/datasource.h"
#include "platform/data/formatfloat.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/report/band.h"
#include "platform/report/datamemo.h"
#include "platform/report/datatext.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"
#include "platform/reportview/printerdevice.h"
#include "platform/ui/moduleapplication.h"
#include "platform/ui/speedbutton.h"
#include "platform/ui/emptygridtext.h"
#include "platform/ui/toolbarstrip.h"
#include "session/korvahelpers.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace korva::session {

// The code that creates the form sets this pointer; the destructor clears it.
TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

struct GridColumn {
    const char *field;
    const char *header;
    int width; // 0: the rest of the grid
};

// Widths are applied by position, so the visible columns must arrive in this order. The entry with
// width 0 has to be last, because the grid stretches its last section.
const GridColumn gridColumns[] = {
    {"CODIGO_EMPRESA", "Empresa", 76}, {"DATA", "Data", 74},          {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},       {"DOCUMENTO", "Documento", 146}, {"DESCRICAO", "Descrição", 0},
};

const QString arial = QStringLiteral("Arial");

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(885, 560);

    ToolButton1 = ui::createDivider(this, QStringLiteral("ToolButton1"), 8, 26);
    addToToolBar(ToolButton1);
    B_Imprime = ui::createSpeedButton(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                             QStringLiteral("Imprimir o relatório"));
    addToToolBar(B_Imprime);
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };

    Q_Inconsistencia = new data::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // descricao holds the first 250 characters of the error for the grid's single line; the full
    // descricao_erro stays in the row for the report's memo.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
                              QStringLiteral("         i.especie")});
    DS_Inconsistencia = new data::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    // Fields are named and hidden before the grid's model reads them.
    connect(Q_Inconsistencia, &data::Query::afterOpen, this, [this] {
        // Qt runs slots in the order they were connected, so this handler has to be connected
        // before buildGrid.
        for (int i = 0; i < Q_Inconsistencia->fieldCount(); ++i) {
            data::Field &field = Q_Inconsistencia->field(i);
            // Hidden unless the table names it: DESCRICAO_ERRO matches no entry and stays out of
            // the grid, while DESCRICAO is shown.
            field.setVisible(false);
            for (const GridColumn &column : gridColumns)
                if (field.fieldName().compare(QLatin1String(column.field), Qt::CaseInsensitive) == 0) {
                    field.setVisible(true);
                    field.setDisplayLabel(QString::fromUtf8(column.header));
                }
        }
    });
    buildGrid();
    buildReport();
    // Connected after buildGrid, which creates the footer label it writes to, and before the open
    // below, so that the first count appears.
    connect(Q_Inconsistencia, &data::Query::afterOpen, this, &TF_ProcessarContabilizacaoInconsistencia::updateFooter);
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    FormDestroy(this);
    // Closed while the grid still exists: closing resets the grid's model.
    Q_Inconsistencia->close();
    // The modelReset handler uses cxGrid1, and the child objects are deleted after this body; a
    // late reset must not reach it.
    disconnect(m_model, nullptr, this, nullptr);
    // Another instance may have taken the pointer since, and its entry must survive.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model = new data::QueryTableModel(DS_Inconsistencia, this);
    cxGrid1->setModel(m_model);
    new ui::EmptyGridText(cxGrid1);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    // A date with its time is wider than its column: one line, cut with "…".
    cxGrid1->setWordWrap(false);
    // The query is still closed when the grid is built, so the widths wait for a model reset and
    // are set again at each later one.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < int(std::size(gridColumns)); ++c)
            if (gridColumns[c].width > 0)
                cxGrid1->setColumnWidth(c, gridColumns[c].width);
    });
    cxGrid1Footer = new QLabel(clientArea());
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    // As wide as the first column and right-aligned, so the total stands below Empresa; the zero
    // layout margins keep the two in line.
    cxGrid1Footer->setFixedWidth(gridColumns[0].width);
    cxGrid1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1);
    layout->addWidget(cxGrid1Footer);
}

// Runs after each open. An inactive query counts as 0 rows, without asking for its record count.
void TF_ProcessarContabilizacaoInconsistencia::updateFooter()
{
    const int rows = Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0;
    cxGrid1Footer->setText(data::formatFloat(QStringLiteral("Total:,0"), rows));
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    using namespace report;
    Relatorio = new Report(this, QStringLiteral("Relatorio"));
    // About A4 in millimetres; the positions and sizes below use the same unit.
    Relatorio->setPaperSize(QSizeF(210.079, 296.863));
    Relatorio->setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Q_Relatorio = new Pipeline(this, QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setDataSource(DS_Inconsistencia);
    Relatorio->setPipeline(Q_Relatorio);
    Relatorio->setBeforePrint([this] { RelatorioBeforePrint(); });

    auto label = [](Band *band, const QString &name, const QString &caption, double left, double top, double width,
                    double points, bool bold = false, bool italic = false) {
        auto *item = new Label(band, name, caption);
        // The height follows the font: 14 points give 6.3 and 9 points give 4.05. A point is about
        // 0.353 mm, so the box is somewhat taller than the type.
        item->setGeometry(left, top, width, points * 0.45);
        item->setFont(arial, points, bold, italic);
        return item;
    };
    auto line = [](Band *band, double left, double top, double width) {
        auto *item = new Line(band);
        item->setGeometry(left, top, width, 0.3);
        item->setWeight(0.75);
    };
    Band *header = Relatorio->pageHeader();
    header->setHeight(38.1);
    label(header, QStringLiteral("ppLabel1"), QStringLiteral("Relação Inconsistências Contabilização"), 99.748, 11.377, 97.102, 14, true)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line(header, 0.265, 18.256, 202.142);
    label(header, QStringLiteral("ppLabel2"), QStringLiteral("Empresa:"), 0.794, 20.638, 14.5, 9, false, true);
    // Kept in a member because RelatorioBeforePrint replaces the dash; the period label works the
    // same way.
    m_empresaLabel = label(header, QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15.610, 20.638, 113.242, 9, false, true);
    label(header, QStringLiteral("ppLabel3"), QStringLiteral("Período:"), 2.117, 25.4, 13.4, 9, false, true);
    m_periodoLabel = label(header, QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15.610, 25.4, 67.733, 9, false, true);
    line(header, 0, 32.808, 202.142);
    const struct {
        const char *caption;
        double left;
    } titles[] = {{"Empresa", 0.794}, {"Data", 13.229}, {"Chave", 40.217}, {"Espécie", 49.477}, {"Documento", 86.519}, {"Descrição", 107.95}};
    // The six titles become ppLabel4 to ppLabel9 and the footer goes on with ppLabel10, so one
    // more title would repeat that name.
    int titleNumber = 4;
    for (const auto &title : titles)
        label(header, QStringLiteral("ppLabel%1").arg(titleNumber++), QString::fromUtf8(title.caption), title.left, 33.338, 20, 8);
    line(header, 0, 37.306, 202.142);

    Band *detail = Relatorio->detail();
    detail->setHeight(3.704);
    // Lets the row grow with the memo, which wraps and stretches; 3.704 is the starting height of
    // the row and of its fields.
    detail->setDynamicHeight(true);
    auto field = [&](const QString &name, const QString &dataField, double left, double width, bool right = false) {
        auto *item = new DataText(detail, name, dataField);
        item->setGeometry(left, 0, width, 3.704);
        item->setFont(arial, 8);
        if (right)
            item->setAlignment(Qt::AlignRight | Qt::AlignTop);
    };
    field(QStringLiteral("ppDBText1"), QStringLiteral("CODIGO_EMPRESA"), 0.529, 11.113, true);
    field(QStringLiteral("ppDBText2"), QStringLiteral("DATA"), 13.229, 16.933);
    // Right-aligned, the value ends at 30.956 + 17.463 = 48.419, just before ESPECIE at 49.213.
    // Its title therefore starts at 40.217 and not at the field's left edge.
    field(QStringLiteral("ppDBText3"), QStringLiteral("CHAVE"), 30.956, 17.463, true);
    field(QStringLiteral("ppDBText4"), QStringLiteral("ESPECIE"), 49.213, 35.983);
    field(QStringLiteral("ppDBText5"), QStringLiteral("DOCUMENTO"), 86.519, 20.638);
    auto *memo = new DataMemo(detail, QStringLiteral("ppDBMemo1"), QStringLiteral("DESCRICAO_ERRO"));
    memo->setGeometry(107.95, 0, 85.461, 3.704);
    memo->setFont(arial, 8);
    memo->setWordWrap(true);
    memo->setStretch(true);
    memo->setKeepEmptyLines(true);

    Band *footer = Relatorio->pageFooter();
    footer->setHeight(5.027);
    line(footer, 0, 0, 202.142);
    label(footer, QStringLiteral("ppLabel10"), QStringLiteral("Korva - Sistemas Corporativos - RB"), 0, 0.529, 60, 9);
    label(footer, QStringLiteral("ppLabel11"), QStringLiteral("Emissão:"), 138.377, 0.529, 14, 9);
    auto *date = new SystemVariable(footer, QStringLiteral("ppSystemVariable1"), SystemVariable::Kind::PrintDate);
    date->setGeometry(153.723, 0.529, 16.404, 4);
    date->setFont(arial, 9);
    label(footer, QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"), 178.859, 0.529, 9, 9);
    auto *page = new SystemVariable(footer, QStringLiteral("ppSystemVariable2"), SystemVariable::Kind::PageNumber);
    page->setGeometry(188.0, 0.529, 8.0, 4);
    page->setFont(arial, 9);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // A session without a company gives code 0, which GetNomeEmpresa turns into "<Todas>".
    sEmpresaContabil = GetNomeEmpresa(GetEmpresa().toDouble());
    const QString format = ui::ModuleApplication::instance()->shortDateFormat();
    const QString first = GetDataServidor().toString(format);
    const QString second = GetDataServidor().toString(format);
    // Both ends of the period come from the server's clock; the dates of the listed rows play no
    // part.
    sPeriodoContabil = first + QStringLiteral(" a ") + second;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    // The printer device lives for this one call. The report takes its rows from the query behind
    // the grid.
    report::PrinterDevice().print(*Relatorio);
}

// Called through the callback set in buildReport. FormCreate fills both texts, so it has to run
// before printing.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    m_empresaLabel->setCaption(sEmpresaContabil);
    m_periodoLabel->setCaption(sPeriodoContabil);
}

} // namespace korva::session
