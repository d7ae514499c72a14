// What the report window does to its two reports: the steps that prepare
// them for a request, and the handlers that fill their headers while they
// print (user, mode, title, logo, the filters of the request, the order's
// observation).
#include "expedicao/tf_rexpedicao.h"

#include "expedicao/reportlayouts.h"
#include "framework/radiogroup.h"
#include "framework/tnumedit.h"
#include "platform/data/query.h"
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/memo.h"
#include "platform/report/pipeline.h"
#include "platform/report/region.h"
#include "platform/report/report.h"
#include "platform/ui/guard.h"
#include "session/korvahelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace korva::expedicao {

namespace {

// Printed in the header for a filter that holds no value, so the reader can tell an unused filter
// from a missing caption.
const QString all = QStringLiteral("<Todas>");

// Callers use the result without a check of their own, so the name has to exist in the layout
// under the requested type. The assertion names the missing part in debug builds; renaming a
// component in a layout means renaming it here too.
template <typename Part = report::Component>
Part *part(const report::Report *r, const char *name)
{
    Part *found = r->component<Part>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "report part", name);
    return found;
}

void setCaption(const report::Report *r, const char *name, const QString &text)
{
    part<report::Label>(r, name)->setCaption(text);
}

// The number in the field decides, not its check box: zero or less counts as no filter. With 0 in
// nEdit1 the header shows "<Todas>"; with 152 it shows "152 - " followed by the text of Label1.
QString orAll(const framework::TNumEdit *filter, const QString &text)
{
    return filter->Value() <= 0 ? all : text;
}

QString orAll(const QString &text)
{
    return text.isEmpty() ? all : text;
}

// The order details of the synthetic header, printed when one order is chosen.
const struct {
    const char *component;
    // Kept as UTF-8 because one column name has accented letters; it has to be converted with
    // fromUtf8, as Latin-1 would turn each accented letter into two characters.
    const char *field;
} orderDetailFields[] = {
    {"ppDBText31", "CODIGO_CLIENTE"},   {"ppDBText32", "RAZAO_CLIENTE"}, {"ppDBText34", "CODIGO_AGENTE"},
    {"ppDBText33", "DESCRIÇÃO_AGENTE"}, {"ppDBText35", "CODIGO_MOTORISTA"}, {"ppDBText36", "MOTORISTA"},
    {"ppDBText37", "PLACA"},            {"ppDBText38", "NUMERO_CONTAINER"},
};

} // namespace

// Both reports must already be built, and the analytic one must have at least one group, since its
// first group's header is taken here. The handlers keep plain pointers to the window and that
// band, so both must outlive the printing.
void TF_RExpedicao::bindReportEvents()
{
    ppAnalitico->setBeforePrint([this] { ppAnaliticoBeforePrint(ppAnalitico); });
    ppSintetico->setBeforePrint([this] { ppSinteticoBeforePrint(ppSintetico); });
    ppAnalitico->pageHeader()->setBeforePrint([this] { ppHeaderBand1BeforePrint(ppAnalitico->pageHeader()); });
    ppSintetico->pageHeader()->setBeforePrint([this] { ppHeaderBand2BeforePrint(ppSintetico->pageHeader()); });
    report::Band *orderHeader = ppAnalitico->groups().front()->header();
    orderHeader->setBeforePrint([this, orderHeader] { ppGroupHeaderBand1BeforePrint(orderHeader); });
    ui::connectGuarded(cxColuna, &QComboBox::currentIndexChanged, this, [this] { cxColunaPropertiesChange(cxColuna); });
}

// ownType is the index in rgTipoImpressaoNovo that belongs to this report. The user's title
// replaces the layout's own only when that index is selected; otherwise the existing caption
// stays.
void TF_RExpedicao::startReport(report::Report *r, const char *userLabel, const char *regionCaption, const char *title,
                                int ownType)
{
    setCaption(r, userLabel, QStringLiteral("Usuário: ") + session::GetUsuario());
    setCaption(r, regionCaption, Filtro_Digitacao_Pedido == QLatin1String("R") ? QStringLiteral("Região:") : QStringLiteral("Equipe:"));
    if (rgTipoImpressaoNovo->ItemIndex() == ownType)
        setCaption(r, title, EdtNomeRelatorio->text());
}

void TF_RExpedicao::ppAnaliticoBeforePrint(QObject *)
{
    startReport(ppAnalitico, "ppNomeUsuario", "ppLabel26", "ppLabel2", 0);
    loadLogo(part<report::Image>(ppAnalitico, "ppImage1"));
}

void TF_RExpedicao::ppSinteticoBeforePrint(QObject *)
{
    startReport(ppSintetico, "ppNomeUsuario1", "ppLabel64", "ppLabel1", 1);
    if (rgTipoImpressaoNovo->ItemIndex() != 1)
        return;
    // Both sets of parts are switched on every run, one on and the other off, because the layout
    // keeps its state between prints: after a run by order, a run by line has to bring the line
    // parts back.
    const bool byOrder = rdgQuebra->ItemIndex() == 1;
    for (const char *lineItem : {"ppLabel35", "ppDBText26", "ppDBText25"})
        part(ppSintetico, lineItem)->setVisible(!byOrder);
    for (const char *orderItem : {"txtPedidoQuebra", "ppLblNotaFiscal", "ppDbNotaFiscal"})
        part(ppSintetico, orderItem)->setVisible(byOrder);
    setCaption(ppSintetico, "lblQuebra0", byOrder ? QStringLiteral("Pedido:") : QStringLiteral("Linha:"));
}

// The tag marks an image whose loading was already tried. A hidden image is left untagged, so it
// can still be loaded if it is shown later.
void TF_RExpedicao::loadLogo(report::Image *logo)
{
    if (!logo->isVisible() || logo->tag() != 0)
        return;
    // Set before the attempt, so that a failed read is not repeated each time the header band
    // prints.
    logo->setTag(1);
    // A logo that cannot be read leaves the image empty; the report prints.
    try {
        logo->setImage(session::GetLogotipoEmpresa());
    } catch (const std::exception &) {
        logo->clear();
    }
}

void TF_RExpedicao::fillFilterSummary(const report::Report *r, bool analytic)
{
    // Gives start, separator and end for three separate labels. When the box is off all three are
    // empty, which also blanks the "a" that would otherwise stand alone between two empty dates.
    const auto range = [](QCheckBox *on, const QDateEdit *start, const QDateEdit *end) -> std::array<QString, 3> {
        if (!on->isChecked())
            return {};
        return {start->text(), QStringLiteral("a"), end->text()};
    };
    // Pairs the label of each layout with one text, so both headers describe the filters alike.
    // The texts come from the controls as they stand while the header prints, not from a stored
    // request.
    const struct {
        const char *analytic;
        const char *synthetic; // none: the analytic header only
        QString text;
    } values[] = {
        {"ppLabel32", "ppLabel65", Q_Empresa->isActive() ? Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString() : QString()},
        {"ppLabel33", "ppLabel66", orAll(nEdit6, Label10->text())},
        {"ppLabel40", "ppLabel72", orAll(nEdit1, nEdit1->text() + QStringLiteral(" - ") + Label1->text())},
        {"ppLabel41", "ppLabel73", orAll(nEdit2, Label2->text())},
        {"ppLabel42", "ppLabel74", orAll(nEdit5, Label8->text())},
        {"ppLabel43", "ppLabel75", orAll(nEdit4, Label6->text())},
        {"ppLabel44", "ppLabel76", orAll(nEdit3, Label3->text())},
        {"ppLabel45", "ppLabel77", orAll(sEdit1->text())},
        {"ppLabel46", "ppLabel78", orAll(sEdit4->text())},
        {"ppLabel48", "ppLabel80",
         cbMovimento->isChecked() ? AdrockDateTimeEdit3->text() + QStringLiteral(" a ") + AdrockDateTimeEdit4->text() : QString()},
        {"ppLabel50", "ppLabel82", orAll(sEdit2->text())},
        {"ppLabel128", nullptr, orAll(nEdit7, Label12->text())},
    };
    // An entry without a synthetic label must be skipped for that report, or a null name would
    // reach the component lookup.
    for (const auto &v : values)
        if (analytic || v.synthetic)
            setCaption(r, analytic ? v.analytic : v.synthetic, v.text);

    // The names follow the order of the texts, not their numbering: for production dates in the
    // analytic header, ppLabel47 takes the start, ppLabel60 the "a" and ppLabel57 the end.
    const struct {
        std::array<const char *, 3> analytic, synthetic;
        std::array<QString, 3> texts;
    } ranges[] = {
        {{"ppLabel47", "ppLabel60", "ppLabel57"}, {"ppLabel79", "ppLabel92", "ppLabel89"},
         range(cbProducao, AdrockDateTimeEdit1, AdrockDateTimeEdit2)},
        {{"ppLabel119", "ppLabel120", "ppLabel121"}, {"ppLabel123", "ppLabel124", "ppLabel125"},
         range(CbEtiqueta, cxDateEtiquetaInicial, cxDateEtiquetaFinal)},
        {{"ppLabel49", "ppLabel62", "ppLabel59"}, {"ppLabel81", "ppLabel94", "ppLabel91"},
         range(cbFaturamento, AdrockDateTimeEdit5, AdrockDateTimeEdit6)},
    };
    for (const auto &rg : ranges)
        for (size_t i = 0; i < 3; ++i)
            setCaption(r, analytic ? rg.analytic[i] : rg.synthetic[i], rg.texts[i]);
}

void TF_RExpedicao::ppHeaderBand1BeforePrint(QObject *)
{
    fillFilterSummary(ppAnalitico, true);
}

void TF_RExpedicao::ppHeaderBand2BeforePrint(QObject *)
{
    loadLogo(part<report::Image>(ppSintetico, "ppImage2"));
    fillFilterSummary(ppSintetico, false);
}

void TF_RExpedicao::ppGroupHeaderBand1BeforePrint(QObject *)
{
    // Worked out anew for each group header, because the observation belongs to the pipeline's
    // current row and one order may have it while the next does not.
    const bool shown = CheckBox1->isChecked() && !ppBDEPipeline1->value(QStringLiteral("OBSERVACAO")).isNull();
    part(ppAnalitico, "ppLabel24")->setVisible(shown);
    part(ppAnalitico, "ppDBMemo1")->setVisible(shown);
}

void TF_RExpedicao::cxColunaPropertiesChange(QObject *)
{
    // Any index other than 1, including -1 for no selection, gives the default naming.
    const QString caption = cxColuna->currentIndex() == 1 ? QStringLiteral("Data Produção") : QStringLiteral("Desossa/Embalagem");
    setCaption(ppAnalitico, "ppLabel16", caption);
    setCaption(ppSintetico, "ppLabel117", caption);
}

// Has to run before the report prints. The layouts are reused from one request to the next, so the
// settings a request may change are put back as well as set.
void TF_RExpedicao::prepareReports(const ReportRequest &request)
{
    auto *observations = part<report::Region>(ppSintetico, "ppRegion2");
    observations->setVisible(false);

    const bool trace = request.codRastreabilidade;
    for (const report::Report *r : {ppAnalitico, ppSintetico}) {
        const bool analytic = r == ppAnalitico;
        setCaption(r, analytic ? "ppLabel95" : "ppLabel96", trace ? QStringLiteral("Rastreabilidade - Abate") : QStringLiteral("Validade"));
        // The caption and the bound field change together; changing one alone would print dates of
        // one kind under the heading of the other.
        part<report::DataText>(r, analytic ? "ppDBText19" : "ppDBText20")
            ->setDataField(trace ? QStringLiteral("RASTREABILIDADE") : QStringLiteral("VALIDADE"));
    }
    if (!request.synthetic())
        return;

    // With an order filter as well, the order's own observation is shown further down instead of
    // the list for the whole manifest.
    if (request.romaneio.on && !request.pedido.on) {
        observations->setVisible(request.observacao);
        auto *memo = part<report::Memo>(ppSintetico, "ppMemoObservacaoResumo");
        memo->clear();
        if (request.observacao)
            memo->setText(BuildManifestObservations(double(request.romaneio.value)));
    }

    // The order details exist in the result only with the order filter.
    auto *details = part<report::Region>(ppSintetico, "ppRegion1");
    report::Band *header = ppSintetico->pageHeader();
    const bool order = request.pedido.on;
    // The shown region starts at 1.6771 inches and the header grows to 2.5104, leaving 0.8333 for
    // it. Without an order the header shrinks to 1.6979, where that position would leave barely
    // 0.02, so the hidden region moves to the top.
    details->setTopInches(order ? 1.6771 : 0);
    details->setVisible(order);
    header->setHeightInches(order ? 2.5104 : 1.6979);
    // Without an order the fields are unbound, so that no part looks for a column the result does
    // not have.
    for (const auto &detail : orderDetailFields)
        part<report::DataText>(ppSintetico, detail.component)->setDataField(order ? QString::fromUtf8(detail.field) : QString());
    if (order) {
        part(ppSintetico, "ppLabel141")->setVisible(request.observacao);
        part(ppSintetico, "ppDBMemo2")->setVisible(request.observacao);
    }
}

// Returns one line per order of the manifest, in ascending order number, or an empty text when it
// has no orders. An order without an observation still gets its "(Pedido: n)" line.
QString TF_RExpedicao::BuildManifestObservations(double romaneio)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM KORVA_VEN.PEDIDO "
                                 "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC")});
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    query.open();
    QString text;
    // Both values go into a single arg call, so a "%1" typed in an observation is printed as it is
    // and not taken for a placeholder.
    for (; !query.eof(); query.next())
        text += QStringLiteral("(Pedido: %1) %2\r\n")
                    .arg(query.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString(),
                         query.fieldByName(QStringLiteral("OBSERVACAO")).asString());
    return text;
}

} // namespace korva::expedicao
