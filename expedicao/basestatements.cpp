// The six base statements are one family: they are assembled here from the
// parts they share, so a change to the shared parts reaches all of them.
#include "expedicao/basestatements.h"

namespace korva::expedicao {

namespace {

// The connected user's region setting as a one-row source. It has no join condition of its own:
// regionVisibility tests it. For a user without an employee row it is empty, and a statement that
// lists it then returns nothing.
const QString FU = QStringLiteral("(SELECT VISUALIZAR_REGIOES FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = USER) FU");

// Setting 1 shows PRD_EXP; any other value, null included, shows PRD_PED. Which product each alias
// stands for is decided by the joins of the statement that uses the text.
const QString shownProductCode = QStringLiteral("DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO)");
const QString shownProductDescription = QStringLiteral("DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO)");
// Must choose by the same rule as the product code, or a product would be listed under the other
// product's line. The nvl sends a missing setting to the else branch, as DECODE does above.
const QString shownLineCode =
    QStringLiteral("case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then LIN_EXP.CODIGO_LINHA else LIN.CODIGO_LINHA end");
const QString shownLineDescription =
    QStringLiteral("case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then LIN_EXP.DESCRICAO else LIN.DESCRICAO end");

// The item's code, else the company's inspection number with the slaughter
// date of the entry lot, else the quarter cut's code.
const QString traceCode = QStringLiteral(
    "NVL(ITPCP.RASTREABILIDADE, DECODE(LE.DATA_ABATE, NULL, CCO.RASTREABILIDADE, "
    "TRIM(TO_CHAR((SELECT E.SIF FROM korva_fis.empresa e WHERE E.CODIGO_EMPRESA = :EMPRESA),'0000')"
    "||TO_CHAR(LE.DATA_ABATE,'DDMMYY')||'ØØØØ')))");

// Source CCO: the trace code of the quarter cut behind an entry lot, limited to products
// classified 'CCO'. A slaughter lot not marked as traced gives "-" instead of a code. The
// parameter is the text put after the alias: a comma when more sources follow, nothing when CCO
// ends the FROM list.
QStringList ccoView(const QString &after)
{
    return {QStringLiteral("(SELECT Q.ID_LOTE_ENTRADA,"),
            QStringLiteral("decode(LA.RASTREADO,1,((SELECT E.SIF FROM korva_fis.empresa e WHERE E.CODIGO_EMPRESA = :EMPRESA) "
                           "||TO_CHAR(R.DATA_ABATE,'DDMMYY')||'ØØØØ'),'-') RASTREABILIDADE,"),
            QStringLiteral("P.TIPO_CLASSIFICACAO"),
            QStringLiteral("FROM KORVA_PCP.QUARTEIO         Q,"),
            QStringLiteral("KORVA_PEC.REGISTRO_ABATE   R,"),
            QStringLiteral("KORVA_PEC.LOTE_ABATE       LA,"),
            QStringLiteral("KORVA_VEN.PRODUTO          P"),
            QStringLiteral("WHERE R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE"),
            QStringLiteral("AND LA.ID_LOTE_ABATE    = R.ID_LOTE_ABATE"),
            QStringLiteral("AND Q.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"),
            QStringLiteral("AND P.TIPO_CLASSIFICACAO = 'CCO') CCO") + after};
}

// Returns an unfinished text: the inner SELECT is still open after its last condition. Further
// conditions can follow with AND; then come the closing parenthesis and a GROUP BY of the outer
// columns that are not aggregated.
QStringList analytic(bool team)
{
    // The outer SELECT merges inner rows that agree in all plain columns, adds up their weights
    // and keeps the latest movement. QUANTIDADE and QTDE_LOTE are plain columns, so rows that
    // differ in them stay apart. The trace code is formatted here, after the inner query has
    // chosen it.
    QStringList s = {
        QStringLiteral("SELECT T.\"NUMERO_PEDIDO\", T.\"NUMERO_ROMANEIO\", T.\"DATA_PEDIDO\", T.\"DATA_FATURAMENTO\", T.\"RAZAO_CLIENTE\","),
        QStringLiteral("T.\"CAIXA\", T.\"PRODUCAO\", T.\"HORA_PRODUCAO\", T.\"COD_PRODUTO\", T.\"DESC_PRODUTO\", T.\"QTDE_LOTE\","),
        QStringLiteral("MAX(T.\"MOVIMENTACAO\") MOVIMENTACAO, T.\"CODIGO_LINHA\", T.\"DESCRICAO_LINHA\", T.\"Descrição_Agente\","),
        QStringLiteral("T.Observacao, T.prateleira, T.TIPO_CLASSIFICACAO, T.CODIGO_CLIENTE, T.CODIGO_MOTORISTA, T.MOTORISTA, T.PLACA,"),
        QStringLiteral("T.NUMERO_CONTAINER, T.CODIGO_AGENTE, T.QUANTIDADE,"),
        QStringLiteral("KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, T.RASTREABILIDADE) RASTREABILIDADE,"),
        QStringLiteral("T.ID_TABELA_PCP, SUM(T.PESO_BRUTO) PESO_BRUTO, SUM(T.PESO) PESO, T.\"VALIDADE\", T.NOTA_SAIDA"),
        QStringLiteral("FROM ("),
        QStringLiteral("SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO NUMERO_PEDIDO, PED.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO,"),
        QStringLiteral("PED.DATA_EMISSAO DATA_PEDIDO, PED.DATA_FATURAMENTO DATA_FATURAMENTO, CLI.RAZAO_SOCIAL RAZAO_CLIENTE,"),
    };
    // By team, the weight comes from the entry lot LEE if its origin is 'E', else from the order's
    // lot IPL. By region, a product of piece type 4 gets a 1 as the 16th character of its box
    // number: boxes ending in 2 and 3 after the same 15 characters both end in 1, and the outer
    // SELECT can then merge them.
    if (team) {
        s << QStringLiteral("CASE WHEN LEE.ORIGEM = 'E' THEN LEE.PESO ELSE IPL.PESO END PESO,")
          << QStringLiteral("IPL.NUMERO_CAIXA CAIXA,");
    } else {
        // A hindquarter's box is numbered after its first quarter.
        s << QStringLiteral("IPL.PESO PESO,")
          << QStringLiteral("DECODE(DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, NVL(PRD_EXP.TIPO_PECA,0), NVL(PRD_PED.TIPO_PECA,0)), 4, "
                            "SUBSTR(IPL.NUMERO_CAIXA,1,15)||'1', IPL.NUMERO_CAIXA) CAIXA,");
    }
    // The entry lot's print date wins over the production date of the order's lot. Dates and times
    // leave as text, so PRODUCAO compares and sorts as text, day first. The shelf position reads
    // like A/3/2/5 and is empty for a box without a shelf place.
    s << QStringLiteral("TO_CHAR(NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO),'DD/MM/YYYY') PRODUCAO,")
      << QStringLiteral("TO_CHAR(LE.DATA_ETIQUETA,'HH24:MI:SS') HORA_PRODUCAO,")
      << shownProductCode + QStringLiteral(" COD_PRODUTO,")
      << shownProductDescription + QStringLiteral(" DESC_PRODUTO,")
      << QStringLiteral("IPL.QUANTIDADE QTDE_LOTE, IPL.DATA_MOVIMENTACAO MOVIMENTACAO,")
      << shownLineCode + QStringLiteral(" CODIGO_LINHA,")
      << shownLineDescription + QStringLiteral(" DESCRICAO_LINHA,")
      << QStringLiteral("rep.razao_social \"Descrição_Agente\", substr(ltrim(PED.Observacao),1,100) Observacao,")
      << QStringLiteral("DECODE(IPL.ID_ITEM_PRATELEIRA, NULL, '', "
                        "PRA.CORREDOR||'/'||PRA.NUMERO_PRATELEIRA||'/'||IPR.NIVEL||'/'||IPR.POSICAO) prateleira,")
      << traceCode + QStringLiteral(" RASTREABILIDADE,")
      << QStringLiteral("DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.TIPO_CLASSIFICACAO, PRD_PED.TIPO_CLASSIFICACAO) TIPO_CLASSIFICACAO,")
      << QStringLiteral("CLI.CODIGO_CLIENTE, FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA, FUN.NOME MOTORISTA, ROM.PLACA_VEICULO PLACA,")
      << QStringLiteral("NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER, REP.CODIGO_REPRESENTANTE CODIGO_AGENTE,");
    // Gross weight is the tare plus the real standard weight, or plus the net weight where that is
    // missing. With a tare of 0.8, no standard weight and 20 net it is 20.8; a box without an
    // entry lot counts a tare of 0. By team, the net weight used as fallback again depends on the
    // origin.
    if (team)
        s << QStringLiteral("NVL(LE.TARA_TOTAL,0) + CASE WHEN LEE.ORIGEM = 'E' THEN NVL(LEE.PESO_PADRAO_REAL, LEE.PESO) "
                            "ELSE  NVL(LEE.PESO_PADRAO_REAL, IPL.PESO)  END PESO_BRUTO, NVL(LE.QUANTIDADE,0) QUANTIDADE,");
    else
        s << QStringLiteral("NVL(LE.TARA_TOTAL,0) + nvl(LE.PESO_PADRAO_REAL,IPL.PESO) PESO_BRUTO, NVL(LE.QUANTIDADE,0) QUANTIDADE,");
    // The two variants differ in one source: by team LEE, which the weights need, and by region
    // FU, which regionVisibility needs. Each must be listed in its variant, or the conditions
    // below name an unknown alias.
    s << QStringLiteral("ITPCP.ID_TABELA_PCP, TO_CHAR(LE.DATA_VALIDADE,'DD/MM/YYYY') VALIDADE, N.NOTA_SAIDA")
      << QStringLiteral("FROM KORVA_FIN.CLIENTE CLI,") << QStringLiteral("korva_fin.representante rep,")
      << QStringLiteral("KORVA_VEN.ITEM_PEDIDO_LOTE IPL,") << QStringLiteral("KORVA_VEN.PRODUTO          PRD_PED,")
      << QStringLiteral("KORVA_RH.FUNCIONARIO       FUN,") << QStringLiteral("KORVA_VEN.ROMANEIO ROM,")
      << QStringLiteral("KORVA_VEN.PEDIDO PED,") << QStringLiteral("KORVA_VEN.ITEM_PEDIDO      ITP,")
      << QStringLiteral("KORVA_VEN.LINHA            LIN,") << QStringLiteral("KORVA_VEN.LINHA            LIN_EXP,")
      << QStringLiteral("KORVA_PCP.PRATELEIRA       PRA,") << QStringLiteral("KORVA_PCP.ITEM_PRATELEIRA  IPR,")
      << QStringLiteral("KORVA_PCP.LOTE_ENTRADA LE,")
      << (team ? QStringLiteral("KORVA_PCP.LOTE_ENTRADA     LEE,") : FU + u',')
      << QStringLiteral("KORVA_PCP.ITEM_TABELA_PCP  ITPCP,") << QStringLiteral("KORVA_VEN.PRODUTO          PRD_EXP,")
      << QStringLiteral("KORVA_VEN.PARAMETROS       PRM,") << QStringLiteral("KORVA_MAT.NOTA_SAIDA N,");
    // CCO is the last source, so no comma follows it.
    s << ccoView({});
    s << QStringLiteral("WHERE PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO")
      << QStringLiteral("AND PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE")
      << QStringLiteral("AND ped.codigo_representante = rep.codigo_representante")
      << QStringLiteral("AND ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO");
    // The aliases change their meaning here. By region PRD_PED is the product of the order item
    // and PRD_EXP that of the order's lot; by team they are the products of the order's lot and of
    // LEE. The join to LEE is an inner one, so by team a box without an entry lot drops out.
    if (team)
        s << QStringLiteral("AND IPL.ID_ITEM_PEDIDO_LOTE     = LEE.ID_ITEM_PEDIDO_LOTE")
          << QStringLiteral("AND IPL.SEQUENCIAL_PRODUTO     = PRD_PED.SEQUENCIAL_PRODUTO")
          << QStringLiteral("AND LEE.SEQUENCIAL_PRODUTO     = PRD_EXP.SEQUENCIAL_PRODUTO");
    else
        s << QStringLiteral("AND ITP.SEQUENCIAL_PRODUTO = PRD_PED.SEQUENCIAL_PRODUTO")
          << QStringLiteral("AND IPL.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO");
    // The (+) joins keep boxes that lack a shelf place, entry lot, production item, quarter, load,
    // driver or invoice. They work as chains: IPL leads to IPR and that to PRA, so a plain join at
    // the end would discard the rows the earlier (+) kept.
    s << QStringLiteral("AND PRD_PED.SEQUENCIAL_LINHA = LIN.SEQUENCIAL_LINHA")
      << QStringLiteral("AND PRD_EXP.SEQUENCIAL_LINHA = LIN_EXP.SEQUENCIAL_LINHA")
      << QStringLiteral("AND PED.CODIGO_EMPRESA = PRM.CODIGO_EMPRESA")
      << QStringLiteral("AND IPL.ID_ITEM_PRATELEIRA     = IPR.ID_ITEM_PRATELEIRA(+)")
      << QStringLiteral("AND IPR.ID_PRATELEIRA          = PRA.ID_PRATELEIRA(+)")
      << QStringLiteral("AND IPL.ID_ITEM_PEDIDO_LOTE    = LE.ID_ITEM_PEDIDO_LOTE (+)")
      << QStringLiteral("AND LE.ID_ITEM_TABELA_PCP      = ITPCP.ID_ITEM_TABELA_PCP (+)")
      << QStringLiteral("AND LE.ID_LOTE_ENTRADA = CCO.ID_LOTE_ENTRADA(+)")
      << QStringLiteral("AND ROM.CODIGO_MOTORISTA       = FUN.CODIGO_FUNCIONARIO(+)")
      << QStringLiteral("AND PED.SEQUENCIAL_ROMANEIO    = ROM.SEQUENCIAL_ROMANEIO(+)")
      << QStringLiteral("AND PED.CODIGO_EMPRESA = :EMPRESA")
      << QStringLiteral("AND PED.SEQUENCIAL_PEDIDO      = N.SEQUENCIAL_PEDIDO (+)");
    // Closes the conditions with the user's limits: by team membership, or by the region of the
    // order.
    s << (team ? teamVisibility() : regionVisibility(QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA")));
    return s;
}

// Builds four of the six statements, by region or team and with or without trace code. All return
// the same columns under the same names. The text ends in its conditions and holds sums beside
// plain columns, so a GROUP BY has to be added before it can run.
QStringList synthetic(bool team, bool trace)
{
    // Only the team variant without trace code reads a second entry-lot source.
    const bool secondLot = team && !trace;
    // Only the variant by region without trace code returns the sum unrounded; the other three
    // round it to three decimals.
    const QString peso = secondLot ? QStringLiteral("ROUND(SUM(CASE WHEN LEE.ORIGEM = 'E' THEN LEE.PESO ELSE IPL.PESO END),3)")
                         : trace   ? QStringLiteral("round(SUM(IPL.PESO),3)")
                                   : QStringLiteral("sum(IPL.PESO)");
    // Rounds after adding up, so small parts are not lost row by row: three times 0.0004 gives
    // 0.001, not 0.
    const QString pesoBruto = secondLot
        ? QStringLiteral("round(SUM(NVL(LE.TARA_TOTAL,0) + CASE WHEN LEE.ORIGEM = 'E' THEN  NVL( LEE.PESO_PADRAO_REAL, LEE.PESO) "
                         "ELSE NVL(LEE.PESO_PADRAO_REAL, IPL.PESO)  END),3)")
        : QStringLiteral("round(SUM(NVL(LE.TARA_TOTAL,0) + NVL(LE.PESO_PADRAO_REAL,IPL.PESO)),3)");
    // Without trace code the column is a constant blank, which keeps the column list the same.
    // With it, traceCode needs the sources ITPCP and CCO, which are listed and joined only if
    // trace is set. Its TRIM drops the blank TO_CHAR leaves for the sign: 123 becomes " 0123",
    // then "0123".
    const QString rastreabilidade = trace
        ? QStringLiteral("KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, ") + traceCode + u')'
        : QStringLiteral("' '");
    // QUEBRA_REL is the break value: the line code when :QUEBRA is 0, otherwise the order number.
    // The details marker stands between the last column and FROM, and NOTA_SAIDA has no comma
    // after it, so columns put in its place must begin with one.
    QStringList s = {
        QStringLiteral("SELECT"),
        shownProductCode + QStringLiteral(" COD_PRODUTO,"),
        shownProductDescription + QStringLiteral(" DESC_PRODUTO,"),
        shownLineCode + QStringLiteral(" CODIGO_LINHA,"),
        shownLineDescription + QStringLiteral(" DESCRICAO_LINHA,"),
        peso + QStringLiteral(" PESO,"),
        QStringLiteral("SUM(IPL.QUANTIDADE) QTDE_LOTE,"),
        rastreabilidade + QStringLiteral(" RASTREABILIDADE,"),
        QStringLiteral("TO_CHAR(NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO),'DD/MM/YYYY') PRODUCAO,"),
        pesoBruto + QStringLiteral(" PESO_BRUTO,"),
        QStringLiteral("SUM(NVL(LE.QUANTIDADE,0)) QUANTIDADE,"),
        QStringLiteral("ROM.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO,"),
        QStringLiteral("PED.SEQUENCIAL_PEDIDO NUMERO_PEDIDO,"),
        QStringLiteral("SUBSTR(LTRIM(PED.OBSERVACAO),1,100) OBSERVACAO,"),
        QStringLiteral("TO_CHAR(LE.DATA_VALIDADE,'DD/MM/YYYY') VALIDADE,"),
        QStringLiteral("DECODE(:QUEBRA, 0, LIN.CODIGO_LINHA, PED.SEQUENCIAL_PEDIDO) QUEBRA_REL,"),
        QStringLiteral("N.NOTA_SAIDA"),
        QString::fromLatin1(detailsMarker),
        QStringLiteral("FROM KORVA_FIN.CLIENTE CLI,"),
        QStringLiteral("korva_fin.representante rep,"),
        QStringLiteral("KORVA_VEN.ITEM_PEDIDO_LOTE IPL,"),
        QStringLiteral("KORVA_VEN.PRODUTO          PRD_PED,"),
        QStringLiteral("KORVA_RH.FUNCIONARIO       FUN,"),
        QStringLiteral("KORVA_VEN.ROMANEIO ROM,"),
        QStringLiteral("KORVA_PCP.LOTE_ENTRADA LE,"),
        QStringLiteral("KORVA_VEN.PEDIDO PED,"),
        QStringLiteral("KORVA_VEN.ITEM_PEDIDO      ITP,"),
        QStringLiteral("KORVA_VEN.LINHA            LIN,"),
        QStringLiteral("KORVA_VEN.LINHA            LIN_EXP,"),
    };
    // By team with trace code neither source is added: teamVisibility brings its own subquery and
    // the weights come from IPL and LE.
    if (secondLot)
        s << QStringLiteral("KORVA_PCP.LOTE_ENTRADA     LEE,");
    else if (!team)
        s << FU + u',';
    // Oracle takes '' for null, and DECODE treats two nulls as equal, so a missing code turns into
    // "-". That is not null, so the NVL in traceCode stops there; the slaughter date and the
    // quarter's code are reached only by lots without an item.
    if (trace) {
        // A missing item code reads "-", so the item's code wins whenever the lot has an item.
        s << QStringLiteral("(SELECT ID_ITEM_TABELA_PCP,")
          << QStringLiteral("decode(RASTREABILIDADE, '', '-', RASTREABILIDADE)RASTREABILIDADE")
          << QStringLiteral("FROM KORVA_PCP.ITEM_TABELA_PCP)ITPCP,");
        // Unlike in analytic, more sources follow, hence the comma.
        s << ccoView(QStringLiteral(","));
    }
    s << QStringLiteral("KORVA_VEN.PRODUTO          PRD_EXP,") << QStringLiteral("KORVA_VEN.PARAMETROS       PRM,")
      << QStringLiteral("KORVA_MAT.NOTA_SAIDA N");
    s << QStringLiteral("WHERE PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO")
      << QStringLiteral("AND PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE")
      << QStringLiteral("AND ped.codigo_representante = rep.codigo_representante")
      << QStringLiteral("AND ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO")
      << QStringLiteral("AND ITP.SEQUENCIAL_PRODUTO = PRD_PED.SEQUENCIAL_PRODUTO");
    // By region with trace code, the shipped product is the one of the entry lot; in the other
    // three variants it is the one of the order's lot.
    s << (trace && !team ? QStringLiteral("AND LE.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO")
                         : QStringLiteral("AND IPL.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO"));
    s << QStringLiteral("AND PRD_PED.SEQUENCIAL_LINHA = LIN.SEQUENCIAL_LINHA")
      << QStringLiteral("AND PRD_EXP.SEQUENCIAL_LINHA = LIN_EXP.SEQUENCIAL_LINHA")
      << QStringLiteral("AND ROM.CODIGO_MOTORISTA       = FUN.CODIGO_FUNCIONARIO(+)")
      << QStringLiteral("AND PED.SEQUENCIAL_ROMANEIO    = ROM.SEQUENCIAL_ROMANEIO(+)");
    // With trace code a box must have an entry lot to be counted. Without it the box stays in,
    // with a tare of 0 and its own net weight, so the two kinds of report can show different
    // totals for the same order.
    s << (trace ? QStringLiteral("AND IPL.ID_ITEM_PEDIDO_LOTE  =  LE.ID_ITEM_PEDIDO_LOTE")
                : QStringLiteral("AND IPL.ID_ITEM_PEDIDO_LOTE    = LE.ID_ITEM_PEDIDO_LOTE (+)"));
    if (secondLot)
        s << QStringLiteral("AND IPL.ID_ITEM_PEDIDO_LOTE     = LEE.ID_ITEM_PEDIDO_LOTE");
    // Outer joins, so a lot without a production item or a quarter still counts; traceCode then
    // takes its next choice.
    if (trace)
        s << QStringLiteral("AND LE.ID_ITEM_TABELA_PCP = ITPCP.ID_ITEM_TABELA_PCP(+)")
          << QStringLiteral("AND LE.ID_LOTE_ENTRADA = CCO.ID_LOTE_ENTRADA(+)");
    s << QStringLiteral("AND PED.CODIGO_EMPRESA = PRM.CODIGO_EMPRESA")
      << QStringLiteral("AND PED.CODIGO_EMPRESA =:EMPRESA")
      << QStringLiteral("AND PED.SEQUENCIAL_PEDIDO      = N.SEQUENCIAL_PEDIDO (+)");
    s << (team ? teamVisibility() : regionVisibility(QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA")));
    return s;
}

} // namespace

// For statements assembled elsewhere that use regionVisibility. It carries no comma, so the caller
// adds one when another source follows.
QString permissionRowFU()
{
    return FU;
}

// The text starts with AND, so it must follow an existing condition, and the statement must list
// FU as a source. Setting 1 shows all rows. Setting 0 shows those whose region is assigned to the
// user, so a row without a region stays hidden. Any other setting, null included, shows none. The
// column is pasted in as SQL and needs its alias.
QStringList regionVisibility(const QString &column)
{
    return {QStringLiteral("    AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1 "),
            QStringLiteral("FROM KORVA_FIN.REGIAO_USUARIO RU "),
            QStringLiteral("WHERE RU.SEQUENCIAL_REGIAO_VENDA = ") + column,
            QStringLiteral("AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1)) ")};
}

// Tied to the alias PED, and needs no FU: the setting that opens all regions has no effect here.
// An order without a team matches no membership and is not shown.
QStringList teamVisibility()
{
    return {QStringLiteral("    AND EXISTS (SELECT 1 "), QStringLiteral("FROM KORVA_VEN.EQUIPE_VENDA_USUARIO EU "),
            QStringLiteral("WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA "), QStringLiteral("AND EU.USERNAME = USER) ")};
}

const QStringList &baseStatement(BaseStatement which)
{
    // Built on the first call and then shared. The position in this array is the enum's value, so
    // the order must match BaseStatement: analytic by region and by team, synthetic by region and
    // by team, then the same two with trace code. A new value needs its text at the same place.
    static const QStringList texts[] = {
        analytic(false),       analytic(true),
        synthetic(false, false), synthetic(true, false),
        synthetic(false, true),  synthetic(true, true),
    };
    return texts[int(which)];
}

// WHERE 1 = 1 lets a caller add each condition with a leading AND, whether or not another came
// before. The base itself limits neither company nor user. MIN and MAX with OVER() run over all
// rows left by the conditions, so each row repeats the earliest and latest expiry date of the
// whole result and no GROUP BY is needed.
const QStringList &Q_ResumoAbateBase()
{
    static const QStringList text = {
        QStringLiteral("SELECT v.data_impressa data_producao,"),
        QStringLiteral("v.data_abate_lote_entrada data_abate,"),
        QStringLiteral("v.numero_lote,"),
        QStringLiteral("v.origem,"),
        QStringLiteral("MIN(v.data_validade) OVER() menor_data_validade,"),
        QStringLiteral("MAX(v.data_validade) OVER() maior_data_validade"),
        QStringLiteral("FROM korva_ven.v_lote_abate_romaneio v"),
        QStringLiteral("WHERE 1 = 1"),
    };
    return text;
}

} // namespace korva::expedicao
