/*
 * Creates the controls of eight filters as children of the client area and stores them in the
 * class's public pointers. Nothing is placed or connected here: the constructor of TF_RExpedicao
 * runs afterwards, adds its own controls, arranges both sets and binds the handlers. That later
 * code uses these pointers without testing them, so each one has to be set by the end of this
 * constructor.
 */
#include "expedicao/tcf_rexpedicao.h"

#include "expedicao/formcontrols.h"
#include "framework/radiogroup.h"
#include "framework/tnumedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korva::expedicao {

TCF_RExpedicao::TCF_RExpedicao(QWidget *parent) : framework::TF_Print_Form5(parent)
{
    QWidget *area = clientArea();
    cbRomaneio = createFilterCheckBox(area, QStringLiteral("cbRomaneio"), QStringLiteral("Romaneio"));
    // The manifest starts as the chosen filter. No handler is bound yet, so its field is enabled
    // only when FormShow calls UpdateFilterControls.
    cbRomaneio->setChecked(true);
    nEdit1 = createCodeEdit(area, QStringLiteral("nEdit1"));
    B_Romaneio = createLookupButton(area, QStringLiteral("B_Romaneio"), QStringLiteral("Pesquisa Romaneios"));
    Label1 = createDescriptionLabel(area, QStringLiteral("Label1"));

    cbPedido = createFilterCheckBox(area, QStringLiteral("cbPedido"), QStringLiteral("Pedido"));
    nEdit2 = createCodeEdit(area, QStringLiteral("nEdit2"));
    B_Pedido = createLookupButton(area, QStringLiteral("B_Pedido"), QStringLiteral("Pesquisa Pedidos"));
    Label2 = createDescriptionLabel(area, QStringLiteral("Label2"));

    cbCliente = createFilterCheckBox(area, QStringLiteral("cbCliente"), QStringLiteral("Cliente"));
    nEdit4 = createCodeEdit(area, QStringLiteral("nEdit4"));
    B_Cliente = createLookupButton(area, QStringLiteral("B_Cliente"), QStringLiteral("Pesquisa Clientes"));
    Label6 = createDescriptionLabel(area, QStringLiteral("Label6"));

    cbProduto = createFilterCheckBox(area, QStringLiteral("cbProduto"), QStringLiteral("Produto"));
    nEdit3 = createCodeEdit(area, QStringLiteral("nEdit3"));
    B_Produto = createLookupButton(area, QStringLiteral("B_Produto"), QStringLiteral("Pesquisa Produtos"));
    Label3 = createDescriptionLabel(area, QStringLiteral("Label3"));

    // Lines and box have no description label; filterRows gives null for it and picks the text
    // cleanup, which does not touch a description.
    cbLinhas = createFilterCheckBox(area, QStringLiteral("cbLinhas"), QStringLiteral("Linhas"));
    sEdit1 = createTextEdit(area, QStringLiteral("sEdit1"), 80);
    B_Linhas = createLookupButton(area, QStringLiteral("B_Linhas"), QStringLiteral("Busca Linhas"));

    cbCaixa = createFilterCheckBox(area, QStringLiteral("cbCaixa"), QStringLiteral("No. Caixa"));
    sEdit4 = createTextEdit(area, QStringLiteral("sEdit4"), 160);

    cbProducao = createFilterCheckBox(area, QStringLiteral("cbProducao"), QStringLiteral("Produção"));
    AdrockDateTimeEdit1 = createDateEdit(area, QStringLiteral("AdrockDateTimeEdit1"));
    Label4 = createCaption(area, QStringLiteral("Label4"), QStringLiteral("a"));
    AdrockDateTimeEdit2 = createDateEdit(area, QStringLiteral("AdrockDateTimeEdit2"));

    // Movement is filtered to the time of day, so it gets date-time edits where production has
    // plain dates.
    cbMovimento = createFilterCheckBox(area, QStringLiteral("cbMovimento"), QStringLiteral("Movimento"));
    AdrockDateTimeEdit3 = createDateTimeEdit(area, QStringLiteral("AdrockDateTimeEdit3"));
    Label5 = createCaption(area, QStringLiteral("Label5"), QStringLiteral("a"));
    AdrockDateTimeEdit4 = createDateTimeEdit(area, QStringLiteral("AdrockDateTimeEdit4"));

    rgTipoImpressao = new framework::RadioGroup(area, QStringLiteral("rgTipoImpressao"), QStringLiteral("Tipo de Impressão"),
                                                {QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    // request() reads rgTipoImpressaoNovo instead, so the choice made here reaches no statement.
    rgTipoImpressao->hide();
}

} // namespace korva::expedicao
