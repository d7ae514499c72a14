/*
 * Turns the filters of the shipping-report window into a ReportRequest and previews or prints the
 * report it yields. Check boxes drive everything through UpdateFilterControls, which enables or
 * clears the controls of each filter; request() then reads the controls and showRequest() writes
 * them back. A click on either button goes through runReport, which checks the request, settles
 * the window and opens the rows, and only then is the report shown or printed. Statement, rows and
 * layouts belong to ShippingReport; the query and report members here are copies of its pointers.
 * The constructor's order matters: controls, queries, layout, handlers.
 */
#include "expedicao/tf_rexpedicao.h"

#include "expedicao/filterlookups.h"
#include "expedicao/formcontrols.h"
#include "expedicao/namedqueries.h"
#include "expedicao/requestchecks.h"
#include "expedicao/requestmessages.h"
#include "expedicao/shippingreport.h"
#include "expedicao/statementassembly.h"
#include "framework/dblookupcombobox.h"
#include "framework/generationprogressdialog.h"
#include "framework/radiogroup.h"
#include "framework/tnumedit.h"
#include "platform/clock/localclock.h"
#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/report/report.h"
#include "platform/reportview/printerdevice.h"
#include "platform/ui/abort.h"
#include "platform/ui/formtranslator.h"
#include "platform/ui/guard.h"
#include "platform/ui/messageservice.h"
#include "session/korvahelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace korva::expedicao {

TF_RExpedicao *F_RExpedicao = nullptr;

using ui::connectGuarded;

namespace {

// The window has a fixed size. Showing the break group raises it from 630 to 672, which makes room
// for the group's 40 and a little spacing.
constexpr int windowWidth = 600;
constexpr int heightWithBreak = 672;
constexpr int heightWithoutBreak = 630;
constexpr int breakHeight = 40;

const QString analyticTitle = QStringLiteral("Conferência de Expedição - Analítico");
const QString syntheticTitle = QStringLiteral("Conferência de Expedição - Sintético");

// The number edit holds a floating value. Rounding to the nearest whole keeps a code stored as
// 12.9999999 at 13, where a plain cast would cut it to 12.
qint64 code(const framework::TNumEdit *edit)
{
    return qint64(std::llround(edit->Value()));
}

} // namespace

// One filter of the window: the check box that switches it on, its value
// controls and lookup button, its description, and what switching it off clears.
struct TF_RExpedicao::FilterRow {
    QCheckBox *check;
    // UpdateFilterControls casts the first entry by the cleanup: it must be a TNumEdit for Number
    // and a QLineEdit for Text.
    std::vector<QWidget *> values;
    // Null when the filter has no lookup.
    QToolButton *lookup;
    // Null when the filter shows no description; never null together with Cleanup::Number, which
    // clears it untested.
    QLabel *description;
    Cleanup cleanup;
};

TF_RExpedicao::TF_RExpedicao(QWidget *parent) : TCF_RExpedicao(parent)
{
    setObjectName(QStringLiteral("F_RExpedicao"));
    setWindowTitle(QStringLiteral("Relatório de Expedição"));
    // The window's own caption is the Portuguese one; the other languages keep
    // the report form's.
    siLang_F_Print_Form5->addText({}, QStringLiteral("caption"),
                                  {QStringLiteral("Relatório de Expedição"), QStringLiteral("Reporte"), QStringLiteral("Report")});
    // createQueries attaches the company list to a combo box made here, and arrangeControls places
    // controls of both classes. Handlers are bound last, so the initial values set on the way
    // trigger none of them and none can run before m_report exists.
    createControls();
    createQueries();
    arrangeControls();
    bindHandlers();
    // The break group starts hidden, so the window opens at the lower height.
    setFixedSize(windowWidth, heightWithoutBreak);
}

TF_RExpedicao::~TF_RExpedicao()
{
    // Cleared only if it still points here, so destroying one window does not drop a pointer that
    // meanwhile names another.
    if (F_RExpedicao == this)
        F_RExpedicao = nullptr;
}

void TF_RExpedicao::createControls()
{
    QWidget *area = clientArea();
    Label7 = createCaption(area, QStringLiteral("Label7"), QStringLiteral("Empresa"));
    DBLookupComboBox1 = new framework::DBLookupComboBox(area);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setFixedSize(420, 21);

    cbRegiao = createFilterCheckBox(area, QStringLiteral("cbRegiao"), QStringLiteral("Região"));
    nEdit6 = createCodeEdit(area, QStringLiteral("nEdit6"));
    B_Regiao = createLookupButton(area, QStringLiteral("B_Regiao"));
    Label10 = createDescriptionLabel(area, QStringLiteral("Label10"));

    cbAgente = createFilterCheckBox(area, QStringLiteral("cbAgente"), QStringLiteral("Agente"));
    nEdit5 = createCodeEdit(area, QStringLiteral("nEdit5"));
    B_Agente = createLookupButton(area, QStringLiteral("B_Agente"));
    Label8 = createDescriptionLabel(area, QStringLiteral("Label8"));

    cbOp = createFilterCheckBox(area, QStringLiteral("cbOp"), QStringLiteral("Ordem de Produção"));
    nEdit7 = createCodeEdit(area, QStringLiteral("nEdit7"));
    b_Op = createLookupButton(area, QStringLiteral("b_Op"));
    Label12 = createDescriptionLabel(area, QStringLiteral("Label12"));

    CbEtiqueta = createFilterCheckBox(area, QStringLiteral("CbEtiqueta"), QStringLiteral("Embalagem"));
    cxDateEtiquetaInicial = createDateEdit(area, QStringLiteral("cxDateEtiquetaInicial"));
    Label14 = createCaption(area, QStringLiteral("Label14"), QStringLiteral("a"));
    cxDateEtiquetaFinal = createDateEdit(area, QStringLiteral("cxDateEtiquetaFinal"));

    cbFaturamento = createFilterCheckBox(area, QStringLiteral("cbFaturamento"), QStringLiteral("Faturamento"));
    AdrockDateTimeEdit5 = createDateEdit(area, QStringLiteral("AdrockDateTimeEdit5"));
    Label15 = createCaption(area, QStringLiteral("Label15"), QStringLiteral("a"));
    AdrockDateTimeEdit6 = createDateEdit(area, QStringLiteral("AdrockDateTimeEdit6"));

    cbUnidadeFabril = createFilterCheckBox(area, QStringLiteral("cbUnidadeFabril"), QStringLiteral("Unid. Fabril"));
    sEdit2 = createTextEdit(area, QStringLiteral("sEdit2"), 40);
    sEdit2->setMaxLength(3);

    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir Observação nos Pedidos"), area);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    cbCodRastreabilidade = new QCheckBox(QStringLiteral("Imprimir Código de Rastreabilidade"), area);
    cbCodRastreabilidade->setObjectName(QStringLiteral("cbCodRastreabilidade"));

    // The order of the buttons is a contract: request() reads index 1 as synthetic, and
    // showRequest() casts the PrintType value straight to an index. The same holds for rdgQuebra
    // and Quebra below.
    rgTipoImpressaoNovo = new framework::RadioGroup(area, QStringLiteral("rgTipoImpressaoNovo"), QStringLiteral("Tipo de Impressão"),
                                                    {QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    rgTipoImpressaoNovo->SetItemIndex(0);
    rgTipoImpressaoNovo->setFixedHeight(breakHeight);
    rdgQuebra = new framework::RadioGroup(area, QStringLiteral("rdgQuebra"), QStringLiteral("Quebra por"),
                                          {QStringLiteral("Linha"), QStringLiteral("Pedido")});
    rdgQuebra->SetItemIndex(0);
    rdgQuebra->setFixedHeight(breakHeight);
    // The break applies to the synthetic type only, and the analytic one is preselected.
    rdgQuebra->hide();

    pnlBottom = new QFrame(area);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    Label16 = createCaption(pnlBottom, QStringLiteral("Label16"), QStringLiteral("Nome Relatório"));
    EdtNomeRelatorio = createTextEdit(pnlBottom, QStringLiteral("EdtNomeRelatorio"), 300);
    Label17 = createCaption(pnlBottom, QStringLiteral("Label17"), QStringLiteral("Nomenclatura coluna Desossa/Embalagem"));
    cxColuna = new QComboBox(pnlBottom);
    cxColuna->setObjectName(QStringLiteral("cxColuna"));
    // cxColunaPropertiesChange tests for index 1, so the second entry must remain the production
    // date.
    cxColuna->addItems({QStringLiteral("Desossa/Embalagem"), QStringLiteral("Data Produção")});
    cxColuna->setFixedSize(230, 21);
    auto *bottom = new QGridLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setVerticalSpacing(0);
    bottom->addWidget(Label16, 0, 0);
    bottom->addWidget(EdtNomeRelatorio, 1, 0);
    bottom->addWidget(Label17, 0, 1);
    bottom->addWidget(cxColuna, 1, 1);
    bottom->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The empty third column and third row take all the spare room, which keeps the four controls
    // packed at the top left.
    bottom->setColumnStretch(2, 1);
    bottom->setRowStretch(2, 1);
    // That is 75: the 35 the controls need and the 40 that the break group takes over when it is
    // shown.
    pnlBottom->setFixedHeight(breakHeight + 35);
}

void TF_RExpedicao::createQueries()
{
    const auto query = [this](const char *name) { return namedQuery(this, name); };
    const auto source = [this](const char *name, data::Query *q) { return namedSource(this, name, q); };
    Q_Empresa = query("Q_Empresa");
    // Lists only the companies that permissao_empresa grants. The inner select puts the code
    // before the name, and to_char with '09' leaves a blank for the sign, so company 5 reads "(
    // 05) NAME". The outer select sorts by that built text, so by code first. The bare name stays
    // available as nome_empresa.
    Q_Empresa->setSql({QStringLiteral("select * from("), QStringLiteral("select codigo_empresa,"),
                       QStringLiteral("'('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,"), QStringLiteral("uf,"),
                       QStringLiteral("cidade ||' - ' ||uf cidade,"), QStringLiteral("razao_social nome_empresa"),
                       QStringLiteral("from korva_fis.empresa"),
                       QStringLiteral("where korva.permissao_empresa(empresa.codigo_empresa) = 1"),
                       QStringLiteral(")order by razao_social")});
    DS_Empresa = source("DS_Empresa", Q_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setListSource(DS_Empresa);

    Q_Permissao = query("Q_Permissao");
    Q_Permissao->setSql({QStringLiteral("SELECT VISUALIZAR_REGIOES"), QStringLiteral("FROM KORVA_RH.FUNCIONARIO"),
                         QStringLiteral("WHERE USERNAME = USER")});


    // The members below are second pointers to the objects inside m_report, not objects of their
    // own: closing Q_Expedicao in FormClose closes the report's own rows. They can be copied only
    // after the report has been created.
    m_report = new ShippingReport(this);
    Q_Expedicao = m_report->Q_Expedicao;
    DS_Expedicao = m_report->DS_Expedicao;
    Q_ResumoAbate = m_report->Q_ResumoAbate;
    DS_ResumoAbate = m_report->DS_ResumoAbate;
    ppBDEPipeline1 = m_report->ppBDEPipeline1;
    ppBDEPipeline2 = m_report->ppBDEPipeline2;
    ppAnalitico = m_report->ppAnalitico;
    ppSintetico = m_report->ppSintetico;
}

void TF_RExpedicao::arrangeControls()
{
    auto *column = new QVBoxLayout(clientArea());
    column->setContentsMargins(10, 8, 10, 4);
    column->setSpacing(4);
    // Puts the widgets side by side on a line of their own; the stretch at its end keeps them at
    // the left at their own widths.
    const auto row = [column](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (QWidget *widget : widgets)
            line->addWidget(widget);
        line->addStretch();
        column->addLayout(line);
    };
    // The company has a caption where the other rows have a check box. Giving it the same width
    // lines the combo box up with the code fields below.
    Label7->setFixedWidth(cbRegiao->width());
    row({Label7, DBLookupComboBox1});
    row({cbRegiao, nEdit6, B_Regiao, Label10});
    row({cbRomaneio, nEdit1, B_Romaneio, Label1});
    row({cbPedido, nEdit2, B_Pedido, Label2});
    row({cbAgente, nEdit5, B_Agente, Label8});
    row({cbCliente, nEdit4, B_Cliente, Label6});
    row({cbProduto, nEdit3, B_Produto, Label3});
    row({cbLinhas, sEdit1, B_Linhas});
    row({cbCaixa, sEdit4});
    row({cbOp, nEdit7, b_Op, Label12});
    row({cbProducao, AdrockDateTimeEdit1, Label4, AdrockDateTimeEdit2});
    row({CbEtiqueta, cxDateEtiquetaInicial, Label14, cxDateEtiquetaFinal});
    row({cbMovimento, AdrockDateTimeEdit3, Label5, AdrockDateTimeEdit4});
    row({cbFaturamento, AdrockDateTimeEdit5, Label15, AdrockDateTimeEdit6});
    row({cbUnidadeFabril, sEdit2});
    row({CheckBox1, cbCodRastreabilidade});
    column->addWidget(rgTipoImpressaoNovo);
    column->addWidget(rdgQuebra);
    column->addWidget(pnlBottom);
    column->addStretch();

    // Top to bottom, as the user works through the window.
    const std::vector<QWidget *> order = {
        DBLookupComboBox1, cbRegiao, nEdit6, cbRomaneio, nEdit1, cbPedido, nEdit2, cbAgente, nEdit5, cbCliente, nEdit4,
        cbProduto, nEdit3, cbLinhas, sEdit1, cbCaixa, sEdit4, cbOp, nEdit7, cbProducao, AdrockDateTimeEdit1,
        AdrockDateTimeEdit2, CbEtiqueta, cxDateEtiquetaInicial, cxDateEtiquetaFinal, cbMovimento, AdrockDateTimeEdit3,
        AdrockDateTimeEdit4, cbFaturamento, AdrockDateTimeEdit5, AdrockDateTimeEdit6, cbUnidadeFabril, sEdit2, CheckBox1,
        cbCodRastreabilidade, rgTipoImpressaoNovo->button(0), rgTipoImpressaoNovo->button(1), rdgQuebra->button(0),
        rdgQuebra->button(1), EdtNomeRelatorio, cxColuna};
    // Qt sets the tab order pair by pair, so the list is chained through each neighbour. The
    // lookup buttons are not in the chain; F3 on the row opens them from the keyboard. A new
    // control has to be added to the list at its place on screen.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TF_RExpedicao::bindHandlers()
{
    // These eleven only need the controls refreshed. The signal is clicked, which Qt sends for the
    // user's action and not for setChecked, so code that ticks a box must refresh the window
    // itself, as showRequest() and rgTipoImpressaoNovoClick() do.
    for (QCheckBox *box : {cbRomaneio, cbPedido, cbCliente, cbProduto, cbLinhas, cbCaixa, cbProducao, CbEtiqueta, cbMovimento,
                           cbFaturamento, cbUnidadeFabril})
        connectGuarded(box, &QCheckBox::clicked, this, [this, box] { cbRomaneioClick(box); });
    connectGuarded(cbAgente, &QCheckBox::clicked, this, [this] { cbAgenteClick(cbAgente); });
    connectGuarded(cbRegiao, &QCheckBox::clicked, this, [this] { cbRegiaoClick(cbRegiao); });
    connectGuarded(cbOp, &QCheckBox::clicked, this, [this] { cbOpClick(cbOp); });
    connectGuarded(DBLookupComboBox1, &framework::DBLookupComboBox::closeUp, this,
                   [this] { DBLookupComboBox1CloseUp(DBLookupComboBox1); });
    // The group's two signals do different work: changed adapts the break group, the window height
    // and the title, while clicked drops the filters that the chosen type does not have.
    connectGuarded(rgTipoImpressaoNovo, &framework::RadioGroup::changed, this,
                   [this] { cxRadioGroup1PropertiesChange(rgTipoImpressaoNovo); });
    connectGuarded(rgTipoImpressaoNovo, &framework::RadioGroup::clicked, this,
                   [this] { rgTipoImpressaoNovoClick(rgTipoImpressaoNovo); });
    connectGuarded(rdgQuebra, &framework::RadioGroup::clicked, this, [this] { rgTipoImpressaoNovoClick(rdgQuebra); });
    connectGuarded(cxColuna, &QComboBox::currentIndexChanged, this, [this] { cxColunaPropertiesChange(cxColuna); });

    // Both buttons run the same handler; it tells them apart by the sender.
    B_Visualiza->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };

    const struct {
        QToolButton *button;
        void (TF_RExpedicao::*handler)(QObject *);
    } lookups[] = {
        {B_Romaneio, &TF_RExpedicao::B_RomaneioClick}, {B_Pedido, &TF_RExpedicao::B_PedidoClick},
        {B_Produto, &TF_RExpedicao::B_ProdutoClick},   {B_Cliente, &TF_RExpedicao::B_ClienteClick},
        {B_Agente, &TF_RExpedicao::B_AgenteClick},     {B_Regiao, &TF_RExpedicao::B_RegiaoClick},
        {b_Op, &TF_RExpedicao::b_OpClick},             {B_Linhas, &TF_RExpedicao::B_LinhasClick},
    };
    // The entry is captured by copy, since the table is local and gone by the time a button is
    // clicked. The two loops below do the same for the same reason.
    for (const auto &l : lookups)
        connectGuarded(l.button, &QToolButton::clicked, this, [this, l] { (this->*l.handler)(l.button); });

    const struct {
        framework::TNumEdit *field;
        void (TF_RExpedicao::*handler)(QObject *);
    } exits[] = {
        {nEdit1, &TF_RExpedicao::nEdit1Exit}, {nEdit2, &TF_RExpedicao::nEdit2Exit}, {nEdit3, &TF_RExpedicao::nEdit3Exit},
        {nEdit4, &TF_RExpedicao::nEdit4Exit}, {nEdit5, &TF_RExpedicao::nEdit5Exit}, {nEdit6, &TF_RExpedicao::nEdit6Exit},
        {nEdit7, &TF_RExpedicao::nEdit7Exit},
    };
    for (const auto &e : exits)
        connectGuarded(e.field, &framework::TNumEdit::OnExit, this, [this, e] { (this->*e.handler)(e.field); });

    using KeyDown = void (TF_RExpedicao::*)(QObject *, int, Qt::KeyboardModifiers);
    // Besides the seven code fields, the product lines field also reacts to keys, though it has no
    // exit handler.
    const struct {
        QWidget *field;
        KeyDown handler;
    } keyDowns[] = {
        {nEdit1, &TF_RExpedicao::nEdit1KeyDown}, {nEdit2, &TF_RExpedicao::nEdit2KyDown}, {nEdit3, &TF_RExpedicao::nEdit3KeyDown},
        {nEdit4, &TF_RExpedicao::nEdit4KeyDown}, {nEdit5, &TF_RExpedicao::nEdit5KeyDown}, {nEdit6, &TF_RExpedicao::nEdit6KeyDown},
        {nEdit7, &TF_RExpedicao::nEdit7KeyDown}, {sEdit1, &TF_RExpedicao::sEdit1KeyDown},
    };
    for (const auto &k : keyDowns)
        onKeyDown(k.field, [this, k](int key, Qt::KeyboardModifiers shift) { (this->*k.handler)(k.field, key, shift); });
    // F3 anywhere on a filter's row opens its lookup: on its check box too, just ticked.
    for (const FilterRow &filter : filterRows())
        if (filter.lookup)
            onKeyDown(filter.check, [this, lookup = filter.lookup](int key, Qt::KeyboardModifiers) { pressLookupOnF3(key, lookup); });
}

// The one table that ties each check box to what it governs. UpdateFilterControls and the F3
// binding walk it, so a new filter needs a row here as well as its lines in request() and
// showRequest(). It is built anew on each call from the control pointers, so it is usable only
// after createControls.
std::vector<TF_RExpedicao::FilterRow> TF_RExpedicao::filterRows() const
{
    return {
        {cbRegiao, {nEdit6}, B_Regiao, Label10, Cleanup::Number},
        {cbRomaneio, {nEdit1}, B_Romaneio, Label1, Cleanup::Number},
        {cbPedido, {nEdit2}, B_Pedido, Label2, Cleanup::Number},
        {cbAgente, {nEdit5}, B_Agente, Label8, Cleanup::Number},
        {cbCliente, {nEdit4}, B_Cliente, Label6, Cleanup::Number},
        {cbProduto, {nEdit3}, B_Produto, Label3, Cleanup::Number},
        {cbLinhas, {sEdit1}, B_Linhas, nullptr, Cleanup::Text},
        {cbCaixa, {sEdit4}, nullptr, nullptr, Cleanup::Text},
        {cbProducao, {AdrockDateTimeEdit1, AdrockDateTimeEdit2}, nullptr, nullptr, Cleanup::Keep},
        {CbEtiqueta, {cxDateEtiquetaInicial, cxDateEtiquetaFinal}, nullptr, nullptr, Cleanup::Keep},
        {cbMovimento, {AdrockDateTimeEdit3, AdrockDateTimeEdit4}, nullptr, nullptr, Cleanup::Keep},
        {cbFaturamento, {AdrockDateTimeEdit5, AdrockDateTimeEdit6}, nullptr, nullptr, Cleanup::Keep},
        {cbUnidadeFabril, {sEdit2}, nullptr, nullptr, Cleanup::Text},
        {cbOp, {nEdit7}, b_Op, Label12, Cleanup::Number},
    };
}

// Brings the whole window in line with the check boxes and can be called at any time, since it
// depends on nothing but their present state. Unticking the customer, for instance, disables
// nEdit4 and its button, sets the code to 0 and empties Label6.
void TF_RExpedicao::UpdateFilterControls()
{
    for (const FilterRow &filter : filterRows()) {
        const bool on = filter.check->isChecked();
        for (QWidget *control : filter.values) {
            control->setEnabled(on);
            paintFilterControl(control, on);
        }
        if (filter.lookup)
            filter.lookup->setEnabled(on);
        // A ticked filter keeps what was entered; only the others are cleared.
        if (on)
            continue;
        switch (filter.cleanup) {
        case Cleanup::Number:
            static_cast<framework::TNumEdit *>(filter.values.front())->SetValue(0);
            // captions() copies these labels into the report, so a description left behind would
            // name a filter that was not used.
            filter.description->clear();
            break;
        case Cleanup::Text:
            static_cast<QLineEdit *>(filter.values.front())->clear();
            break;
        // Dates stay, so ticking the box again brings back the same range. request() still carries
        // them, marked as off.
        case Cleanup::Keep:
            break;
        }
    }
}

void TF_RExpedicao::FormShow(QObject *Sender)
{
    TCF_RExpedicao::FormShow(Sender);
    Q_Empresa->close();
    // Closed and opened again on each showing, so a company or permission changed since the last
    // time is picked up.
    Q_Empresa->open();
    Q_Permissao->close();
    Q_Permissao->open();
    LoadFilterMode(session::GetEmpresa().toDouble());
    const QVariant sessionCompany = session::GetEmpresa();
    // The list has to be open before the key is set, because the key is looked up in it. It stays
    // null when the session's company is not among those the user may see.
    DBLookupComboBox1->SetKeyValue(sessionCompany);
    // Left blank, the list would run every lookup and report on company 0.
    if (DBLookupComboBox1->KeyValue().isNull())
        showPlainMessage(companyNotListedMessage(sessionCompany.toLongLong()));

    const QDate today = clock::localNow().date();
    for (QDateEdit *edit : {AdrockDateTimeEdit1, AdrockDateTimeEdit2, AdrockDateTimeEdit5, AdrockDateTimeEdit6,
                            cxDateEtiquetaInicial, cxDateEtiquetaFinal})
        edit->setDate(today);
    // These edits carry a time too, so both start at midnight of today.
    for (QDateTimeEdit *edit : {AdrockDateTimeEdit3, AdrockDateTimeEdit4})
        edit->setDateTime(QDateTime(today, QTime(0, 0)));
    // Runs after the dates are set and gives the controls their first enabled state, with only the
    // ticked filters open for input.
    UpdateFilterControls();

    const bool synthetic = rgTipoImpressaoNovo->ItemIndex() == 1;
    EdtNomeRelatorio->setText(synthetic ? syntheticTitle : analyticTitle);
    // The bottom panel never gets lower than its own controls need.
    constexpr int bottomControls = 35;
    // setFixedHeight also sets the maximum, so maximumHeight() reads back the panel's present
    // height. In the synthetic type the first showing gives 75 - 40 = 35; the next would give 35 -
    // 40 = -5, and the lower bound keeps it at 35. The analytic type goes back to 75.
    pnlBottom->setFixedHeight(synthetic ? std::max(bottomControls, pnlBottom->maximumHeight() - breakHeight)
                                        : breakHeight + bottomControls);
    setBreakVisible(synthetic);
}

// Group and window height change together, because the fixed window would otherwise cut off the
// last controls or leave a gap.
void TF_RExpedicao::setBreakVisible(bool visible)
{
    rdgQuebra->setVisible(visible);
    setFixedHeight(visible ? heightWithBreak : heightWithoutBreak);
}

void TF_RExpedicao::FormClose(QObject *)
{
    // The report's rows can be many: they go with the window.
    Q_Expedicao->close();
}

void TF_RExpedicao::done(int result)
{
    // The rows are released before the base class ends the dialog, and the result is passed on
    // unchanged.
    ui::guarded(this, [this] { FormClose(this); });
    TCF_RExpedicao::done(result);
}

// The sender does not matter: the refresh covers every filter, so one handler serves all the boxes
// bound to it.
void TF_RExpedicao::cbRomaneioClick(QObject *)
{
    UpdateFilterControls();
}

void TF_RExpedicao::cbAgenteClick(QObject *)
{
    UpdateFilterControls();
}

void TF_RExpedicao::cbRegiaoClick(QObject *)
{
    UpdateFilterControls();
}

void TF_RExpedicao::cbOpClick(QObject *)
{
    UpdateFilterControls();
    // A production order prints only the analytic type.
    if (cbOp->isChecked()) {
        // The type is set before the group is locked, so a synthetic choice cannot stay behind in
        // a disabled group.
        rgTipoImpressaoNovo->SetItemIndex(0);
        rgTipoImpressaoNovo->setEnabled(false);
    } else {
        // Unticking only unlocks the choice. The type stays analytic; an earlier synthetic choice
        // is not restored.
        rgTipoImpressaoNovo->setEnabled(true);
    }
}

void TF_RExpedicao::DBLookupComboBox1CloseUp(QObject *)
{
    // Takes the code from the list's current row and leaves the mode as it is when the list is
    // closed or empty.
    if (Q_Empresa->isActive() && !Q_Empresa->isEmpty())
        LoadFilterMode(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
}

void TF_RExpedicao::LoadFilterMode(double codigoEmpresa)
{
    // The qualified name calls the free function; unqualified, the name would find this member.
    // The mode is kept because request() passes it on, and the region filter's caption changes
    // with it.
    Filtro_Digitacao_Pedido = expedicao::LoadFilterMode(codigoEmpresa);
    cbRegiao->setText(regionFilterCaption(Filtro_Digitacao_Pedido));
}

void TF_RExpedicao::cxRadioGroup1PropertiesChange(QObject *)
{
    const bool synthetic = rgTipoImpressaoNovo->ItemIndex() == 1;
    setBreakVisible(synthetic);
    // Switching the type puts the standard title back, so a title typed before the switch is
    // replaced.
    EdtNomeRelatorio->setText(synthetic ? syntheticTitle : analyticTitle);
}

// Applies the rules of the print type to a copy of the request and carries the result back to the
// window. With the synthetic type and box "123" ticked, the copy returns with the box filter off,
// so the check box is unticked and the text emptied. The box is the only filter carried back; a
// rule that switches off another one would need its own lines here.
void TF_RExpedicao::rgTipoImpressaoNovoClick(QObject *)
{
    ReportRequest current = request();
    expedicao::rgTipoImpressaoNovoClick(current);
    if (!current.caixa.on && cbCaixa->isChecked()) {
        cbCaixa->setChecked(false);
        sEdit4->clear();
    }
    // setChecked sends no click, so the box field has to be disabled from here.
    UpdateFilterControls();
}

void TF_RExpedicao::CheckShippedItems(double pedido, double romaneio)
{
    expedicao::CheckShippedItems(pedido, romaneio);
}

qint64 TF_RExpedicao::chosenCompany() const
{
    const QVariant key = DBLookupComboBox1->KeyValue();
    // Returns 0 when nothing is chosen. runReport tests the key itself first, so no report is
    // opened for company 0.
    return key.isNull() ? 0 : qint64(std::llround(key.toDouble()));
}

// Reads the controls and changes nothing, so it can be called as often as needed; runReport takes
// it twice, before and after the window is settled. Each filter carries its value along with its
// tick, and the tick decides whether the value counts.
ReportRequest TF_RExpedicao::request() const
{
    ReportRequest r;
    r.empresa = chosenCompany();
    r.Filtro_Digitacao_Pedido = Filtro_Digitacao_Pedido;
    // Any index other than 1 counts as analytic, and in the next line as a break by line.
    r.tipoImpressao = rgTipoImpressaoNovo->ItemIndex() == 1 ? PrintType::Sintetico : PrintType::Analitico;
    r.quebra = rdgQuebra->ItemIndex() == 1 ? Quebra::Pedido : Quebra::Linha;
    r.codRastreabilidade = cbCodRastreabilidade->isChecked();
    r.observacao = CheckBox1->isChecked();
    r.regiao = {cbRegiao->isChecked(), code(nEdit6)};
    r.romaneio = {cbRomaneio->isChecked(), code(nEdit1)};
    r.pedido = {cbPedido->isChecked(), code(nEdit2)};
    r.agente = {cbAgente->isChecked(), code(nEdit5)};
    r.cliente = {cbCliente->isChecked(), code(nEdit4)};
    r.produto = {cbProduto->isChecked(), code(nEdit3)};
    r.linhas = {cbLinhas->isChecked(), sEdit1->text()};
    r.caixa = {cbCaixa->isChecked(), sEdit4->text()};
    r.op = {cbOp->isChecked(), code(nEdit7)};
    r.producao = {cbProducao->isChecked(), AdrockDateTimeEdit1->date(), AdrockDateTimeEdit2->date()};
    r.embalagem = {CbEtiqueta->isChecked(), cxDateEtiquetaInicial->date(), cxDateEtiquetaFinal->date()};
    r.movimento = {cbMovimento->isChecked(), AdrockDateTimeEdit3->dateTime(), AdrockDateTimeEdit4->dateTime()};
    r.faturamento = {cbFaturamento->isChecked(), AdrockDateTimeEdit5->date(), AdrockDateTimeEdit6->date()};
    r.unidadeFabril = {cbUnidadeFabril->isChecked(), sEdit2->text()};
    return r;
}

// The reverse of request(): fills the window from a stored request. The order matters. The company
// comes first with its filter mode, then the ticks and values, then the refresh, which clears
// every unticked filter, and the descriptions come last so that the refresh cannot wipe them.
void TF_RExpedicao::showRequest(const ReportRequest &r)
{
    DBLookupComboBox1->SetKeyValue(r.empresa);
    LoadFilterMode(double(r.empresa));
    rgTipoImpressaoNovo->SetItemIndex(int(r.tipoImpressao));
    rdgQuebra->SetItemIndex(int(r.quebra));
    cbCodRastreabilidade->setChecked(r.codRastreabilidade);
    CheckBox1->setChecked(r.observacao);
    const struct {
        QCheckBox *box;
        framework::TNumEdit *field;
        const NumberFilter &filter;
        LookupFilter lookup;
        QLabel *label;
    } numbers[] = {
        {cbRegiao, nEdit6, r.regiao, LookupFilter::Regiao, Label10},     {cbRomaneio, nEdit1, r.romaneio, LookupFilter::Romaneio, Label1},
        {cbPedido, nEdit2, r.pedido, LookupFilter::Pedido, Label2},      {cbAgente, nEdit5, r.agente, LookupFilter::Agente, Label8},
        {cbCliente, nEdit4, r.cliente, LookupFilter::Cliente, Label6},   {cbProduto, nEdit3, r.produto, LookupFilter::Produto, Label3},
        {cbOp, nEdit7, r.op, LookupFilter::Op, Label12},
    };
    for (const auto &n : numbers) {
        n.box->setChecked(n.filter.on);
        // A filter that is off shows 0 whatever value the request holds for it.
        n.field->SetValue(n.filter.on ? double(n.filter.value) : 0);
    }
    // The filters go in by pointer to avoid copying them; the three entries must share one type to
    // form a list.
    for (const auto &[box, edit, filter] : {std::tuple{cbLinhas, sEdit1, &r.linhas}, std::tuple{cbCaixa, sEdit4, &r.caixa},
                                            std::tuple{cbUnidadeFabril, sEdit2, &r.unidadeFabril}}) {
        box->setChecked(filter->on);
        edit->setText(filter->on ? filter->text : QString());
    }
    for (const auto &[box, start, end, range] :
         {std::tuple{cbProducao, AdrockDateTimeEdit1, AdrockDateTimeEdit2, &r.producao},
          std::tuple{CbEtiqueta, cxDateEtiquetaInicial, cxDateEtiquetaFinal, &r.embalagem},
          std::tuple{cbFaturamento, AdrockDateTimeEdit5, AdrockDateTimeEdit6, &r.faturamento}}) {
        box->setChecked(range->on);
        // An unused range leaves the dates already in the edits, so today's date from FormShow
        // stays in place.
        if (range->on) {
            start->setDate(range->start);
            end->setDate(range->end);
        }
    }
    // Handled apart from the other ranges because its edits and values carry a time, so its types
    // do not fit the list above.
    cbMovimento->setChecked(r.movimento.on);
    if (r.movimento.on) {
        AdrockDateTimeEdit3->setDateTime(r.movimento.start);
        AdrockDateTimeEdit4->setDateTime(r.movimento.end);
    }
    // Ticking by code sends no click, so the handler is called directly. It refreshes all filters
    // and, with a production order ticked, forces the analytic type over the one set above.
    cbOpClick(cbOp);
    for (const auto &n : numbers)
        if (n.filter.on)
            describe(n.lookup, n.field, n.label);
}

ReportCaptions TF_RExpedicao::captions() const
{
    ReportCaptions c;
    c.usuario = session::GetUsuario();
    // Read from the list's current row, so it is the text with the code in front; empty while the
    // list is closed.
    c.empresa = Q_Empresa->isActive() ? Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString() : QString();
    c.titulo = EdtNomeRelatorio->text();
    // The descriptions come straight from the labels. UpdateFilterControls empties those of
    // unticked filters, so these give an empty text here.
    c.regiao = Label10->text();
    c.romaneio = Label1->text();
    c.pedido = Label2->text();
    c.agente = Label8->text();
    c.cliente = Label6->text();
    c.produto = Label3->text();
    c.op = Label12->text();
    return c;
}

void TF_RExpedicao::B_ImprimeClick(QObject *Sender)
{
    TCF_RExpedicao::B_ImprimeClick(Sender);
    // When runReport returns false it has already told the user why, so there is nothing more to
    // show.
    if (!runReport())
        return;
    // Only the print button prints; any other sender gets the preview.
    if (Sender == B_Imprime)
        printReport();
    else
        Preview(this, currentReport(), m_report->documentName());
}

// Returns true only when the report is open with rows to show. The company is tested first, then
// the request as a whole, and the statement is run only after both pass.
bool TF_RExpedicao::runReport()
{
    if (DBLookupComboBox1->KeyValue().isNull()) {
        showPlainMessage(noCompanyMessage());
        DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // One problem is reported at a time; the next shows up on the following attempt.
    if (const auto problem = checkRequest(request())) {
        showProblem(*problem);
        // The problem names its control by object name, so the names given when the controls are
        // created must match those used by checkRequest. With no match the focus stays where it
        // is.
        if (auto *control = findChild<QWidget *>(problem->focus))
            control->setFocus(Qt::OtherFocusReason);
        if (problem->abort)
            ui::abortSilently();
        return false;
    }
    // Settles the window before the request is read again, so the one that is opened no longer
    // holds a box filter that the synthetic type lacks.
    rgTipoImpressaoNovoClick(this);
    const ReportRequest asked = request();
    // Captions are taken at the same moment as the request, so the filter texts printed belong to
    // the rows. On failure the message depends on whether the company has sales parameters at all,
    // to tell an empty result from a company that can never give one.
    if (!m_report->open(asked, captions())) {
        // Not the clerk's rights: no statement finds anything for such a company.
        showPlainMessage(hasSalesParameters(asked.empresa) ? emptyReportMessage()
                                                           : noSalesParametersMessage(asked.empresa));
        return false;
    }
    return true;
}

report::Report *TF_RExpedicao::currentReport() const
{
    // In B_ImprimeClick both uses of this come after a runReport that returned true, so the report
    // is open by then.
    return m_report->report();
}

// The window shows the progress of a long report and lets the user stop it.
void TF_RExpedicao::printReport()
{
    framework::GenerationProgressDialog progress(this);
    report::PrinterDevice printer;
    // Set before printing starts, as the print job takes its name from the device.
    printer.setDocumentName(m_report->documentName());
    printer.print(*currentReport(), progress.callback());
}

// This and the five BeforePrint methods below only pass the call to ShippingReport under the same
// name. The behaviour is there, so a change to what is printed belongs in that class.
void TF_RExpedicao::Q_ExpedicaoAfterOpen()
{
    m_report->Q_ExpedicaoAfterOpen();
}

void TF_RExpedicao::ppAnaliticoBeforePrint(QObject *Sender)
{
    m_report->ppAnaliticoBeforePrint(Sender);
}

void TF_RExpedicao::ppSinteticoBeforePrint(QObject *Sender)
{
    m_report->ppSinteticoBeforePrint(Sender);
}

void TF_RExpedicao::ppHeaderBand1BeforePrint(QObject *Sender)
{
    m_report->ppHeaderBand1BeforePrint(Sender);
}

void TF_RExpedicao::ppHeaderBand2BeforePrint(QObject *Sender)
{
    m_report->ppHeaderBand2BeforePrint(Sender);
}

void TF_RExpedicao::ppGroupHeaderBand1BeforePrint(QObject *Sender)
{
    m_report->ppGroupHeaderBand1BeforePrint(Sender);
}

void TF_RExpedicao::cxColunaPropertiesChange(QObject *)
{
    // Index 1 is the production date; the first entry, or no entry, gives false. The handler is
    // bound after the list is filled, so the initial entry is never reported and the report keeps
    // its own heading until the user chooses another.
    m_report->nameProductionColumn(cxColuna->currentIndex() == 1);
}

QString TF_RExpedicao::BuildManifestObservations(double romaneio)
{
    // Passes the manifest's code on as it stands; the text is put together by ShippingReport.
    return m_report->BuildManifestObservations(romaneio);
}

} // namespace korva::expedicao
