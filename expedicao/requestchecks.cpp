/*
 * Decides whether a report request may run and answers the questions about a company's sales
 * parameters. checkRequest first applies the checks that need no database, then asks whether the
 * chosen order or manifest has shipped items; the first problem found is returned, and an empty
 * result means the request passed. A problem carries its message, the control to focus, the icon
 * and an abort flag, leaving the display to the caller. The lookups each open a short-lived query
 * on "Data_Base".
 */
#include "expedicao/requestchecks.h"

#include "expedicao/productlines.h"
#include "platform/data/query.h"

namespace korva::expedicao {

namespace {

RequestProblem information(const QString &message, const QString &focus, bool abort = true)
{
    return {message, focus, ui::MessageIcon::Information, abort};
}

// Counts the filters that are switched on, whatever their values, so a code of 0 still counts. The
// region or team filter is left out: chosen alone, it is treated as no choice.
int chosenFilters(const ReportRequest &r)
{
    // The synthetic type drops the box filter before assembly: it must not count.
    const bool caixa = r.caixa.on && !r.synthetic();
    int count = 0;
    for (bool on : {r.romaneio.on, r.pedido.on, r.cliente.on, r.produto.on, caixa, r.op.on, r.producao.on, r.movimento.on,
                    r.linhas.on, r.faturamento.on, r.embalagem.on, r.agente.on, r.unidadeFabril.on})
        count += on ? 1 : 0;
    return count;
}

// A filter that is off becomes 0, the value hasShippedItems reads as no restriction.
qint64 valueOf(const NumberFilter &filter)
{
    return filter.on ? filter.value : 0;
}

} // namespace

std::optional<RequestProblem> checkRequestFilters(const ReportRequest &r)
{
    const int chosen = chosenFilters(r);
    if (chosen == 0) {
        QString message = QStringLiteral("É Necessário escolher uma das opções!!!");
        // The box ticked alone looks like a choice: say why it is none.
        if (r.caixa.on && r.synthetic())
            message += QStringLiteral("\nO relatório Sintético não filtra por No. Caixa: escolha outra opção ou o tipo Analítico.");
        // The one problem reported with abort false; the others made here keep the default of
        // true.
        return information(message, QStringLiteral("cbRomaneio"), false);
    }
    // Equal ends pass, so a single day is a valid range. The movement check below compares times
    // as well: 10:00 to 09:00 on one day is refused.
    if (r.producao.on && r.producao.start > r.producao.end)
        return information(QStringLiteral("Data de Produção Inválida!!!"), QStringLiteral("AdrockDateTimeEdit1"));
    if (r.embalagem.on && r.embalagem.start > r.embalagem.end)
        return information(QStringLiteral("Data de Produção Inválida!!!"), QStringLiteral("cxDateEtiquetaInicial"));
    if (r.movimento.on && r.movimento.start > r.movimento.end)
        return information(QStringLiteral("Data de Movimentação Inválida!!!"), QStringLiteral("AdrockDateTimeEdit3"));
    if (r.faturamento.on && r.faturamento.start > r.faturamento.end)
        return information(QStringLiteral("Data de Faturamento Inválida!!!"), QStringLiteral("AdrockDateTimeEdit5"));
    // A chosen count of 1 with this filter on means it stands alone, and number 0 would then
    // select nothing. Beside another filter 0 is accepted, and opSelects leaves the condition out.
    if (r.op.on && chosen == 1 && r.op.value == 0)
        return information(QStringLiteral("É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!"),
                           QStringLiteral("cbOp"));
    if (r.linhas.on) {
        QString error;
        // Parsed here for its error text alone; the codes are discarded.
        if (!parseProductLines(r.linhas.text, &error))
            return information(error, QStringLiteral("sEdit1"));
    }
    return std::nullopt;
}

std::optional<RequestProblem> checkRequest(const ReportRequest &r)
{
    if (auto problem = checkRequestFilters(r))
        return problem;
    const qint64 romaneio = valueOf(r.romaneio);
    const qint64 pedido = valueOf(r.pedido);
    // With both at 0 the query would lose both restrictions and look for shipped items of any
    // order, so it is skipped. One nonzero value is enough to run it.
    if ((romaneio != 0 || pedido != 0) && !hasShippedItems(double(pedido), double(romaneio)))
        return RequestProblem{shippedItemsMessage(), {}, ui::MessageIcon::Error, true};
    return std::nullopt;
}

// Looks for at least one lot item, by two routes from order to manifest: through the outgoing
// invoice in the first half, through the order's own manifest number in the second. Both halves
// join the manifest, so an order with none yields no row even when romaneio is 0.
bool hasShippedItems(double pedido, double romaneio)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({
        QStringLiteral("select 1"),
        QStringLiteral("  from korva_ven.item_pedido_lote ipl,"),
        QStringLiteral("       korva_ven.item_pedido ip,"),
        QStringLiteral("       korva_ven.pedido p,"),
        QStringLiteral("       korva_ven.romaneio r,"),
        QStringLiteral("       korva_mat.nota_saida n"),
        QStringLiteral(" where ipl.sequencial_item_pedido = ip.sequencial_item_pedido"),
        QStringLiteral("   and ip.sequencial_pedido       = p.sequencial_pedido"),
        QStringLiteral("   and p.sequencial_pedido        = n.sequencial_pedido"),
        QStringLiteral("   and n.sequencial_romaneio      = r.sequencial_romaneio"),
        QStringLiteral("   and p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, :sequencial_pedido)"),
        QStringLiteral("   and r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, :sequencial_romaneio)"),
        QStringLiteral("union all"),
        QStringLiteral("select 1"),
        QStringLiteral("  from korva_ven.item_pedido_lote ipl,"),
        QStringLiteral("       korva_ven.item_pedido ip,"),
        QStringLiteral("       korva_ven.pedido p,"),
        QStringLiteral("       korva_ven.romaneio r"),
        QStringLiteral(" where ipl.sequencial_item_pedido = ip.sequencial_item_pedido"),
        QStringLiteral("   and ip.sequencial_pedido       = p.sequencial_pedido"),
        QStringLiteral("   and p.sequencial_romaneio      = r.sequencial_romaneio"),
        QStringLiteral("   and p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, :sequencial_pedido)"),
        QStringLiteral("   and r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, :sequencial_romaneio)"),
    });
    query.paramByName(QStringLiteral("sequencial_pedido")).setAsFloat(pedido);
    query.paramByName(QStringLiteral("sequencial_romaneio")).setAsFloat(romaneio);
    query.open();
    return !query.isEmpty();
}

// Reads the company's order-entry filter mode. A company without a parameters row gets "R", so the
// caller cannot tell that case from a stored "R"; hasSalesParameters can.
QString LoadFilterMode(double codigoEmpresa)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral(" select /*PRG #344*/ p.filtro_digitacao_pedido "), QStringLiteral("   from korva_ven.parametros p"),
                  QStringLiteral("  where p.codigo_empresa = :codigo_empresa")});
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    query.open();
    return query.isEmpty() ? QStringLiteral("R") : query.fieldByName(QStringLiteral("filtro_digitacao_pedido")).asString();
}

bool hasSalesParameters(qint64 codigoEmpresa)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral(" select 1 from korva_ven.parametros p where p.codigo_empresa = :codigo_empresa")});
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(double(codigoEmpresa));
    query.open();
    return !query.isEmpty();
}

// Must follow the same exact, case-sensitive test as ReportRequest::regionMode, or the caption
// would name one kind of filter while the request applies the other.
QString regionFilterCaption(const QString &filtroDigitacaoPedido)
{
    return filtroDigitacaoPedido == QLatin1String("R") ? QStringLiteral("Região") : QStringLiteral("Equipe");
}

QString shippedItemsMessage()
{
    return QStringLiteral("Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!");
}

} // namespace korva::expedicao
