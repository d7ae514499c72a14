/*
 * Turns a checked request into the SQL and parameters of the report statement and of the slaughter
 * summary. rgTipoImpressaoNovoClick picks the base statement, fragments() lists a condition for
 * each active filter, and a tail adds grouping and order. Both statements draw on the same
 * fragment list, each taking its own line but sharing the binding by parameter name. The order is
 * fixed: base, conditions, tail, because the conditions extend the WHERE clause that the base
 * leaves open.
 */
#include "expedicao/statementassembly.h"

#include "expedicao/productlines.h"
#include "expedicao/requestrefused.h"
#include "platform/data/query.h"
#include "session/korvahelpers.h"

#include <functional>
#include <vector>

namespace korva::expedicao {

namespace {

using Binder = std::function<void(data::Query &)>;

// One active filter: its line in the report statement, its line in the
// summary statement (on the view's columns) and the binding of its parameters.
struct Fragment {
    // Both lines must use the same parameter names, because the one bind below serves whichever
    // statement was extended.
    QString reportLine;
    QString summaryLine;
    // Empty for a condition without parameters, such as the production dates, so callers test it
    // before the call.
    Binder bind;
    Binder afterReportLine = {}; // statement changes that only the report statement takes
};

// Name and value are captured by copy because the binder runs later, when the request may be out
// of reach. A double holds whole numbers exactly up to 2^53.
Binder number(const QString &name, qint64 value)
{
    return [name, value](data::Query &q) { q.paramByName(name).setAsFloat(double(value)); };
}

Binder text(const QString &name, const QString &value)
{
    return [name, value](data::Query &q) { q.paramByName(name).setAsString(value); };
}

// Gives the date as a quoted SQL literal; its format has to match the 'DD/MM/YYYY' mask of the
// TO_DATE around it.
QString quotedDate(const QDate &date)
{
    return u'\'' + date.toString(QStringLiteral("dd/MM/yyyy")) + u'\'';
}

// Parses the typed list again for the statement. A text that is not a list of codes throws
// RequestRefused with the parser's message, so no part of it reaches the SQL.
QList<qint64> productLines(const ReportRequest &request)
{
    QString error;
    const auto codes = parseProductLines(request.linhas.text, &error);
    if (!codes)
        throw RequestRefused(error);
    return *codes;
}

// The active filters in the order their lines are added.
std::vector<Fragment> fragments(const ReportRequest &r, bool analyticType)
{
    std::vector<Fragment> f;
    // The one filter value is a region or a team depending on the mode. The base statement is
    // chosen by the same regionMode() test, so both must see an unchanged request.
    if (r.regiao.on) {
        if (r.regionMode())
            f.push_back({QStringLiteral("  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"),
                         QStringLiteral("  AND V.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"),
                         number(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), r.regiao.value)});
        else
            f.push_back({QStringLiteral("  AND PED.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"),
                         QStringLiteral("  AND V.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"),
                         number(QStringLiteral("ID_EQUIPE_VENDA"), r.regiao.value)});
    }
    if (r.romaneio.on)
        f.push_back({QStringLiteral("  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"), QStringLiteral("  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"),
                     number(QStringLiteral("SEQ_ROM"), r.romaneio.value)});
    if (r.pedido.on) {
        Binder details;
        // Only the synthetic statement has its marker replaced by the order columns. syntheticTail
        // groups by the same columns under the same filter; a column added in one place needs the
        // other as well.
        if (r.synthetic())
            details = [](data::Query &q) { session::SubstituiSQL(q, QString::fromLatin1(detailsMarker), orderDetailColumns()); };
        f.push_back({QStringLiteral("  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"), QStringLiteral("  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED"),
                     number(QStringLiteral("SEQ_PED"), r.pedido.value), details});
    }
    if (r.agente.on)
        f.push_back({QStringLiteral("  AND rep.codigo_representante = :cod_rep"), QStringLiteral("  AND V.codigo_representante = :cod_rep"),
                     number(QStringLiteral("cod_rep"), r.agente.value)});
    if (r.cliente.on)
        f.push_back({QStringLiteral("  AND CLI.CODIGO_CLIENTE = :COD_CLI"), QStringLiteral("  AND V.CODIGO_CLIENTE = :COD_CLI"),
                     number(QStringLiteral("COD_CLI"), r.cliente.value)});
    // Compares PRD_EXP when EXIBE_PROD_EXPEDICAO is 1 and PRD_PED otherwise, which is the
    // expression the synthetic report groups by, so the filter and the printed product agree.
    if (r.produto.on)
        f.push_back({QStringLiteral("  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD"),
                     QStringLiteral("  AND V.CODIGO_PRODUTO = :COD_PROD"), number(QStringLiteral("COD_PROD"), r.produto.value)});
    if (r.linhas.on) {
        // The condition is built for the number of codes and the binder fills exactly that many:
        // three codes give parameters 0, 1 and 2. The list is captured by value so that the count
        // cannot drift before binding.
        const QList<qint64> codes = productLines(r);
        f.push_back({productLinesCondition(QStringLiteral("LIN.CODIGO_LINHA"), int(codes.size())),
                     productLinesCondition(QStringLiteral("V.CODIGO_LINHA"), int(codes.size())), [codes](data::Query &q) {
                         for (int i = 0; i < codes.size(); ++i)
                             q.paramByName(productLineParam(i)).setAsFloat(double(codes[i]));
                     }});
    }
    if (r.caixa.on)
        f.push_back({QStringLiteral("  AND IPL.NUMERO_CAIXA = :CAIXA"), QStringLiteral("  AND V.NUMERO_CAIXA = :CAIXA"),
                     text(QStringLiteral("CAIXA"), r.caixa.text)});
    if (r.producao.on) {
        // Dates the program formats itself; nothing typed reaches the text.
        const QString range = QStringLiteral(" between TO_DATE(%1, 'DD/MM/YYYY') AND TO_DATE(%2, 'DD/MM/YYYY')")
                                  .arg(quotedDate(r.producao.start), quotedDate(r.producao.end));
        f.push_back({QStringLiteral("  AND LE.DATA_IMPRESSA") + range, QStringLiteral("  AND V.DATA_IMPRESSA") + range, {}});
    }
    // The end is a date at midnight, and 0.99999 of a day adds 86399 seconds, so the last day
    // counts up to 23:59:59.
    if (r.embalagem.on)
        f.push_back({QStringLiteral("  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"),
                     QStringLiteral("  AND V.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"),
                     [r](data::Query &q) {
                         q.paramByName(QStringLiteral("DT_ETQ_INI")).setAsDate(r.embalagem.start);
                         q.paramByName(QStringLiteral("DT_ETQ_FIM")).setAsDate(r.embalagem.end);
                     }});
    // These bounds carry a time of day and are bound as they stand, both ends included.
    if (r.movimento.on)
        f.push_back({QStringLiteral("  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"),
                     QStringLiteral("  AND V.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"),
                     [r](data::Query &q) {
                         q.paramByName(QStringLiteral("DT_MOVIM_INI")).setAsDateTime(r.movimento.start);
                         q.paramByName(QStringLiteral("DT_MOVIM_FIM")).setAsDateTime(r.movimento.end);
                     }});
    if (r.faturamento.on)
        f.push_back({QStringLiteral("  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"),
                     QStringLiteral("  AND V.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"),
                     [r](data::Query &q) {
                         q.paramByName(QStringLiteral("DT_FATURA_INI")).setAsDateTime(QDateTime(r.faturamento.start, QTime(0, 0)));
                         q.paramByName(QStringLiteral("DT_FATURA_FIM")).setAsDateTime(QDateTime(r.faturamento.end, QTime(0, 0)));
                     }});
    // Compares the last three characters of the box number: with 8 characters the cut starts at
    // position 6, so "12345678" gives "678". It is a text comparison, so leading zeros count.
    if (r.unidadeFabril.on)
        f.push_back({QStringLiteral("  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"),
                     QStringLiteral("  AND SUBSTR(V.NUMERO_CAIXA,(LENGTH(V.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"),
                     text(QStringLiteral("UNID_FABRIL"), r.unidadeFabril.text)});
    // Only the analytic statements carry the production-table item.
    if (r.opSelects() && analyticType)
        f.push_back({QStringLiteral("  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)"),
                     QStringLiteral("  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)"),
                     number(QStringLiteral("ID_TABELA_PCP"), r.op.value)});
    return f;
}

// Closes the synthetic statement. Oracle demands that selected columns outside an aggregate appear
// in GROUP BY, so this list has to follow the select list of the base statements. Each entry
// brings its own leading comma, which lets the optional ones be appended freely.
QStringList syntheticTail(const ReportRequest &r)
{
    QStringList s = {
        QStringLiteral(" GROUP BY DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO)"),
        QStringLiteral(", DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO)"),
        QStringLiteral(", CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.CODIGO_LINHA ELSE LIN.CODIGO_LINHA END"),
        QStringLiteral(", CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.DESCRICAO ELSE LIN.DESCRICAO END"),
        QStringLiteral(", LIN.CODIGO_LINHA"),
        QStringLiteral(", LIN.DESCRICAO"),
        QStringLiteral(", ROM.SEQUENCIAL_ROMANEIO"),
        QStringLiteral(", PED.SEQUENCIAL_PEDIDO"),
        QStringLiteral(", NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)"),
        QStringLiteral(", SUBSTR(LTRIM(PED.OBSERVACAO),1,100)"),
        QStringLiteral(", LE.DATA_VALIDADE"),
        QStringLiteral(", NOTA_SAIDA"),
    };
    // The same flag makes rgTipoImpressaoNovoClick pick one of the Rast statements, so these
    // columns are grouped only when such a statement is used.
    if (r.codRastreabilidade)
        s << QStringLiteral(", ITPCP.RASTREABILIDADE") << QStringLiteral(", CCO.RASTREABILIDADE") << QStringLiteral(", LE.DATA_ABATE");
    // The eight columns of orderDetailColumns without their aliases, which GROUP BY does not
    // accept.
    if (r.pedido.on)
        s << QStringLiteral(", CLI.CODIGO_CLIENTE") << QStringLiteral(", CLI.RAZAO_SOCIAL") << QStringLiteral(", FUN.CODIGO_FUNCIONARIO")
          << QStringLiteral(", FUN.NOME") << QStringLiteral(", REP.CODIGO_REPRESENTANTE") << QStringLiteral(", REP.RAZAO_SOCIAL")
          << QStringLiteral(", ROM.PLACA_VEICULO") << QStringLiteral(", NVL(ROM.NUMERO_CONTAINER,'-')");
    // QUEBRA_REL comes first so that the rows of one break stay together. The '999999' mask pads
    // product codes with blanks on the left, which makes text order equal number order: 9 sorts
    // before 10. A code longer than six digits would come out as # signs.
    s << QStringLiteral("ORDER BY  QUEBRA_REL")
      << QStringLiteral(", TO_CHAR(DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO),'999999')")
      << QStringLiteral(", NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)");
    if (r.codRastreabilidade)
        s << QStringLiteral(", ITPCP.RASTREABILIDADE") << QStringLiteral(", CCO.RASTREABILIDADE");
    return s;
}

// The first line closes an inner select that the base statement opens and names it T. Filter
// conditions must therefore be added before this tail, inside the parentheses, where the table
// aliases are still known.
QStringList analyticTail(const ReportRequest &r)
{
    QStringList s = {QStringLiteral(") T"), QStringLiteral(" GROUP BY")};
    // Quoted names are case-sensitive in Oracle and have to match the aliases of the inner select
    // letter for letter, accents included.
    const QStringList grouped = {
        QStringLiteral("T.\"NUMERO_PEDIDO\""), QStringLiteral("T.\"NUMERO_ROMANEIO\""), QStringLiteral("T.\"DATA_PEDIDO\""),
        QStringLiteral("T.\"DATA_FATURAMENTO\""), QStringLiteral("T.\"RAZAO_CLIENTE\""), QStringLiteral("T.\"CAIXA\""),
        QStringLiteral("T.\"PRODUCAO\""), QStringLiteral("T.\"HORA_PRODUCAO\""), QStringLiteral("T.\"COD_PRODUTO\""),
        QStringLiteral("T.\"DESC_PRODUTO\""), QStringLiteral("T.\"QTDE_LOTE\""), QStringLiteral("T.\"CODIGO_LINHA\""),
        QStringLiteral("T.\"DESCRICAO_LINHA\""), QStringLiteral("T.\"Descrição_Agente\""), QStringLiteral("T.Observacao"),
        QStringLiteral("T.prateleira"), QStringLiteral("T.RASTREABILIDADE"), QStringLiteral("T.TIPO_CLASSIFICACAO"),
        QStringLiteral("T.CODIGO_CLIENTE"), QStringLiteral("T.CODIGO_MOTORISTA"), QStringLiteral("T.MOTORISTA"),
        QStringLiteral("T.PLACA"), QStringLiteral("T.NUMERO_CONTAINER"), QStringLiteral("T.CODIGO_AGENTE"),
        QStringLiteral("T.QUANTIDADE"), QStringLiteral("T.ID_TABELA_PCP"), QStringLiteral("T.\"VALIDADE\""),
        QStringLiteral("T.NOTA_SAIDA"),
    };
    // The first column takes no comma because it follows the words GROUP BY directly.
    for (int i = 0; i < grouped.size(); ++i)
        s << (i == 0 ? grouped[i] : QStringLiteral(", ") + grouped[i]);
    s << QStringLiteral("ORDER BY T.\"NUMERO_PEDIDO\"") << QStringLiteral(", TO_NUMBER(T.\"CODIGO_LINHA\")")
      << QStringLiteral(", TO_CHAR(T.\"COD_PRODUTO\" ,'999999')") << QStringLiteral(", T.\"PRODUCAO\"")
      << QStringLiteral(", T.\"HORA_PRODUCAO\"");
    if (r.codRastreabilidade)
        s << QStringLiteral(", T.RASTREABILIDADE");
    return s;
}

void bindCompany(data::Query &query, const ReportRequest &r)
{
    query.paramByName(QStringLiteral("EMPRESA")).setAsFloat(double(r.empresa));
}

} // namespace

// Chooses the base statement and layout from the print type, the region mode and the traceability
// flag. It may change the request, so it has to run before fragments() reads the filters.
StatementChoice rgTipoImpressaoNovoClick(ReportRequest &request)
{
    if (!request.synthetic()) {
        // There is no separate traceability statement here: the analytic tail groups by that
        // column in any case, and the flag only adds it to the sort.
        const BaseStatement holder =
            request.regionMode() ? BaseStatement::Q_ExpedicaoAnalitico : BaseStatement::Q_ExpedicaoAnaliticoEquipe;
        return {holder, baseStatement(holder), ReportKind::ppAnalitico};
    }
    // The synthetic type has no box filter, so a leftover one is dropped here, before it can add a
    // condition or show in the printed header.
    if (request.caixa.on) {
        request.caixa.on = false;
        request.caixa.text.clear();
    }
    BaseStatement holder;
    if (request.regionMode())
        holder = request.codRastreabilidade ? BaseStatement::Q_ExpedicaoSinteticoRast : BaseStatement::Q_ExpedicaoSintetico;
    else
        holder = request.codRastreabilidade ? BaseStatement::Q_ExpedicaoSinteticoEquipeRast : BaseStatement::Q_ExpedicaoSinteticoEquipe;
    return {holder, baseStatement(holder), ReportKind::ppSintetico};
}

// Replaces the text of the query and binds it but does not open it, which is left to the caller.
// The request is updated in place and should be used afterwards for the summary and headers.
StatementChoice AssembleReportStatement(data::Query &Q_Expedicao, ReportRequest &request)
{
    const StatementChoice choice = rgTipoImpressaoNovoClick(request);
    const bool analyticType = choice.Report == ReportKind::ppAnalitico;
    // Build the fragment list before touching the query: a refused list leaves it as it was.
    const std::vector<Fragment> active = fragments(request, analyticType);
    Q_Expedicao.close();
    Q_Expedicao.setSql(choice.TextoSQL);
    // Each filter is bound right after its line is added, when its parameters are already part of
    // the statement.
    for (const Fragment &fragment : active) {
        Q_Expedicao.addSql(fragment.reportLine);
        if (fragment.bind)
            fragment.bind(Q_Expedicao);
        if (fragment.afterReportLine)
            fragment.afterReportLine(Q_Expedicao);
    }
    bindCompany(Q_Expedicao, request);
    for (const QString &line : analyticType ? analyticTail(request) : syntheticTail(request))
        Q_Expedicao.addSql(line);
    bindCompany(Q_Expedicao, request);
    // Bound only for the synthetic statement; it receives the numeric value of the Quebra
    // enumerator, so renumbering that enum changes what the SQL sees.
    if (!analyticType)
        Q_Expedicao.paramByName(QStringLiteral("QUEBRA")).setAsFloat(double(int(request.quebra)));
    return choice;
}

void AssembleSlaughterSummary(data::Query &Q_ResumoAbate, const ReportRequest &request)
{
    // Passing true keeps the production-order condition whatever the print type, since its summary
    // line needs only a column of the view. The box filter of a synthetic request is gone only if
    // AssembleReportStatement has already run on the same request.
    const std::vector<Fragment> active = fragments(request, true);
    Q_ResumoAbate.close();
    Q_ResumoAbate.setSql(Q_ResumoAbateBase());
    // afterReportLine is left out on purpose: the marker it replaces belongs to the report
    // statement.
    for (const Fragment &fragment : active) {
        Q_ResumoAbate.addSql(fragment.summaryLine);
        if (fragment.bind)
            fragment.bind(Q_ResumoAbate);
    }
    for (const char *line : {"  GROUP BY v.data_impressa,", "v.data_abate_lote_entrada,", "v.numero_lote,", "v.origem,",
                             "v.data_validade", "  ORDER BY v.numero_lote"})
        Q_ResumoAbate.addSql(QString::fromLatin1(line));
}

// Runs a statement against the database, so errors from it reach the caller.
void OpenSlaughterSummary(data::Query &Q_ResumoAbate, const ReportRequest &request)
{
    AssembleSlaughterSummary(Q_ResumoAbate, request);
    Q_ResumoAbate.open();
}

// Takes the place of the marker in the select list, hence the leading comma. The aliases are the
// names under which the result offers these columns.
QString orderDetailColumns()
{
    return QStringLiteral(", CLI.CODIGO_CLIENTE , CLI.RAZAO_SOCIAL RAZAO_CLIENTE , FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA , "
                          "FUN.NOME MOTORISTA , REP.CODIGO_REPRESENTANTE CODIGO_AGENTE , REP.RAZAO_SOCIAL \"DESCRIÇÃO_AGENTE\" , "
                          "ROM.PLACA_VEICULO PLACA , NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER");
}

// Names both possible causes, because an empty result alone does not tell missing data from
// missing permissions.
QString emptyReportMessage()
{
    return QStringLiteral("Não há nada para Imprimir ou Usuário sem permissões!") + QChar(u'\r')
        + QStringLiteral("Por favor verifique se seu usuário pode visualizar todas as regiões de venda ou se tem permissão em pelo menos uma!");
}

} // namespace korva::expedicao
