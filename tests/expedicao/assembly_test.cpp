// The assembled report statement is the chosen base text plus exactly the
// active filters' lines, in their fixed order, and the print type's tail;
// each parameter is bound with its value and type.
#include "expedicao/basestatements.h"
#include "expedicao/requestrefused.h"
#include "expedicao/statementassembly.h"
#include "platform/data/query.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korva;
using namespace korva::expedicao;

namespace {

// One entry stands for one line of the statement, because the query's text is compared as a list.
// The tail closes the derived table T, groups, then sorts. With the trace code on, the test adds
// T.RASTREABILIDADE after the last entry, where it becomes one more sort key; it is already among
// the grouped columns.
const QStringList analyticTail = {
    ") T", " GROUP BY", "T.\"NUMERO_PEDIDO\"", ", T.\"NUMERO_ROMANEIO\"", ", T.\"DATA_PEDIDO\"", ", T.\"DATA_FATURAMENTO\"",
    ", T.\"RAZAO_CLIENTE\"", ", T.\"CAIXA\"", ", T.\"PRODUCAO\"", ", T.\"HORA_PRODUCAO\"", ", T.\"COD_PRODUTO\"",
    ", T.\"DESC_PRODUTO\"", ", T.\"QTDE_LOTE\"", ", T.\"CODIGO_LINHA\"", ", T.\"DESCRICAO_LINHA\"", ", T.\"Descrição_Agente\"",
    ", T.Observacao", ", T.prateleira", ", T.RASTREABILIDADE", ", T.TIPO_CLASSIFICACAO", ", T.CODIGO_CLIENTE",
    ", T.CODIGO_MOTORISTA", ", T.MOTORISTA", ", T.PLACA", ", T.NUMERO_CONTAINER", ", T.CODIGO_AGENTE", ", T.QUANTIDADE",
    ", T.ID_TABELA_PCP", ", T.\"VALIDADE\"", ", T.NOTA_SAIDA", "ORDER BY T.\"NUMERO_PEDIDO\"", ", TO_NUMBER(T.\"CODIGO_LINHA\")",
    ", TO_CHAR(T.\"COD_PRODUTO\" ,'999999')", ", T.\"PRODUCAO\"", ", T.\"HORA_PRODUCAO\""};

// The synthetic tail is put together from five lists: this group, the two optional groups, the
// sort lines and the optional trace sort. Optional entries carry their own leading comma, so a
// list can be left out without touching its neighbours.
const QStringList syntheticGroup = {
    " GROUP BY DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO)",
    ", DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, PRD_PED.DESCRICAO)",
    ", CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.CODIGO_LINHA ELSE LIN.CODIGO_LINHA END",
    ", CASE WHEN NVL(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 THEN LIN_EXP.DESCRICAO ELSE LIN.DESCRICAO END",
    ", LIN.CODIGO_LINHA", ", LIN.DESCRICAO", ", ROM.SEQUENCIAL_ROMANEIO", ", PED.SEQUENCIAL_PEDIDO",
    ", NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)", ", SUBSTR(LTRIM(PED.OBSERVACAO),1,100)", ", LE.DATA_VALIDADE", ", NOTA_SAIDA"};
// LE.DATA_ABATE is grouped but not sorted on: traceOrder repeats just the two RASTREABILIDADE
// columns.
const QStringList traceGroup = {", ITPCP.RASTREABILIDADE", ", CCO.RASTREABILIDADE", ", LE.DATA_ABATE"};
// These join the grouping when the order filter is on, the same condition under which the select
// list gains orderDetailColumns().
const QStringList orderGroup = {", CLI.CODIGO_CLIENTE", ", CLI.RAZAO_SOCIAL", ", FUN.CODIGO_FUNCIONARIO", ", FUN.NOME",
                                ", REP.CODIGO_REPRESENTANTE", ", REP.RAZAO_SOCIAL", ", ROM.PLACA_VEICULO", ", NVL(ROM.NUMERO_CONTAINER,'-')"};
// The product code is sorted as text, but TO_CHAR with '999999' pads it to a fixed width. Code 95
// therefore comes before 1001, which unpadded text would reverse.
const QStringList syntheticOrder = {"ORDER BY  QUEBRA_REL",
                                    ", TO_CHAR(DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO),'999999')",
                                    ", NVL(LE.DATA_IMPRESSA,IPL.DATA_PRODUCAO)"};
const QStringList traceOrder = {", ITPCP.RASTREABILIDADE", ", CCO.RASTREABILIDADE"};

using Binds = QList<std::pair<QString, QVariant>>;

// One row of the table test: how to change a fresh request, and what the assembled query must then
// contain. Text and binds are listed separately because a filter may add a line without a bind, or
// a line with several.
struct Case {
    const char *name;
    // Runs on a default request for company 4, so a case states just what differs from the
    // defaults. Region mode and the analytic type are what it gets when it sets neither.
    std::function<void(ReportRequest &)> set;
    BaseStatement holder;
    QStringList fragments; // lines between the base text and the tail
    // Names are written without the colon. Their order does not matter, since the test looks each
    // one up by name.
    Binds binds;           // besides EMPRESA and QUEBRA
};

// The time defaults to midnight, which is also how a filter given as a plain date is bound: at(2)
// is 02/12/2026 00:00.
QDateTime at(int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// Switches on each filter with a value of its own, so a value bound to the wrong name shows up.
// The date ranges nest for the same reason: production 1 to 31, label 2 to 30, movement 3 to 29,
// invoice 4 to 28. The region or team mode and the print type are left alone, so the caller
// chooses them.
void everyFilter(ReportRequest &r)
{
    r.regiao = {true, 10};
    r.romaneio = {true, 7000};
    r.pedido = {true, 8000};
    r.agente = {true, 40};
    r.cliente = {true, 900};
    r.produto = {true, 1001};
    // The uneven spaces are deliberate input: the text must still split into 3, 12 and 20, bound
    // as LINHA_1 to LINHA_3.
    r.linhas = {true, QStringLiteral(" 3, 12 ,20")};
    r.caixa = {true, QStringLiteral("00012345678901001")};
    r.producao = {true, QDate(2026, 12, 1), QDate(2026, 12, 31)};
    r.embalagem = {true, QDate(2026, 12, 2), QDate(2026, 12, 30)};
    r.movimento = {true, at(3, 6, 30), at(29, 18)};
    r.faturamento = {true, QDate(2026, 12, 4), QDate(2026, 12, 28)};
    r.unidadeFabril = {true, QStringLiteral("001")};
    r.op = {true, 300};
}

// The lines of everyFilter in region mode, in the order the assembly must keep. The production
// range is written into the text as TO_DATE literals and so has no bind. The label range adds
// 0.99999 of a day to its end: 30/12 at midnight becomes 30/12 23:59:59, which keeps labels from
// the last day in. The production order's line must stay last, because the synthetic case drops it
// through last().
const QStringList allFragments = {
    "  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA",
    "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
    "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED",
    "  AND rep.codigo_representante = :cod_rep",
    "  AND CLI.CODIGO_CLIENTE = :COD_CLI",
    "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD",
    "  AND LIN.CODIGO_LINHA IN (:LINHA_1, :LINHA_2, :LINHA_3)",
    "  AND IPL.NUMERO_CAIXA = :CAIXA",
    "  AND LE.DATA_IMPRESSA between TO_DATE('01/12/2026', 'DD/MM/YYYY') AND TO_DATE('31/12/2026', 'DD/MM/YYYY')",
    "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
    "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
    "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
    "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
    "  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)"};

// The C++ type of each value matters as well as its content, because the test derives the expected
// parameter type from it. ID_TABELA_PCP stands twice in its line but is one parameter, so it is
// listed once.
const Binds allBinds = {
    {"SEQUENCIAL_REGIAO_VENDA", 10.0}, {"SEQ_ROM", 7000.0}, {"SEQ_PED", 8000.0}, {"cod_rep", 40.0}, {"COD_CLI", 900.0},
    {"COD_PROD", 1001.0}, {"LINHA_1", 3.0}, {"LINHA_2", 12.0}, {"LINHA_3", 20.0}, {"CAIXA", "00012345678901001"},
    {"DT_ETQ_INI", at(2)}, {"DT_ETQ_FIM", at(30)}, {"DT_MOVIM_INI", at(3, 6, 30)}, {"DT_MOVIM_FIM", at(29, 18)},
    {"DT_FATURA_INI", at(4)}, {"DT_FATURA_FIM", at(28)}, {"UNID_FABRIL", "001"}, {"ID_TABELA_PCP", 300.0}};

// Compares whole lines. A dropped line that matches nothing leaves the list as it was, and the
// statement comparison then fails on the extra line.
QStringList without(QStringList lines, const QStringList &dropped)
{
    for (const QString &line : dropped)
        lines.removeAll(line);
    return lines;
}

// Works on its own copy, so the shared allBinds stays complete for the other cases.
Binds withoutBinds(Binds binds, const QStringList &names)
{
    binds.removeIf([&](const auto &bind) { return names.contains(bind.first); });
    return binds;
}

TEST(Assembly, BaseTextPlusTheActiveFragmentsInOrderPlusTheTail)
{
    const Case cases[] = {
        {"analytic, region mode, one filter", [](ReportRequest &r) { r.romaneio = {true, 7000}; },
         BaseStatement::Q_ExpedicaoAnalitico, {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {{"SEQ_ROM", 7000.0}}},
        {"analytic, team mode, region value goes to the team", [](ReportRequest &r) {
             // An empty mode selects the team statements just as "E" does. The region filter's
             // value 3 is then bound as ID_EQUIPE_VENDA, and no region line appears.
             r.Filtro_Digitacao_Pedido = QString();
             r.regiao = {true, 3};
             r.cliente = {true, 900};
         },
         BaseStatement::Q_ExpedicaoAnaliticoEquipe,
         {"  AND PED.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA", "  AND CLI.CODIGO_CLIENTE = :COD_CLI"},
         {{"ID_EQUIPE_VENDA", 3.0}, {"COD_CLI", 900.0}}},
        {"analytic, every filter, in the fixed order", everyFilter, BaseStatement::Q_ExpedicaoAnalitico, allFragments, allBinds},
        {"analytic, production order 0 adds no line", [](ReportRequest &r) { r.agente = {true, 40}; r.op = {true, 0}; },
         BaseStatement::Q_ExpedicaoAnalitico, {"  AND rep.codigo_representante = :cod_rep"}, {{"cod_rep", 40.0}}},
        {"synthetic drops the box filter and has no production order", [](ReportRequest &r) {
             everyFilter(r);
             // With the order filter on, the order detail columns and their grouping would come in
             // too; a later case covers those. The box filter stays on in this request, so its
             // absence from the text is the assembly's doing.
             r.pedido = {};
             r.tipoImpressao = PrintType::Sintetico;
         },
         BaseStatement::Q_ExpedicaoSintetico,
         without(allFragments, {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED", "  AND IPL.NUMERO_CAIXA = :CAIXA", allFragments.last()}),
         withoutBinds(allBinds, {"SEQ_PED", "CAIXA", "ID_TABELA_PCP"})},
        {"synthetic, team mode, trace code", [](ReportRequest &r) {
             r.Filtro_Digitacao_Pedido = QStringLiteral("E");
             r.tipoImpressao = PrintType::Sintetico;
             r.codRastreabilidade = true;
             // Gives the QUEBRA bind a value chosen by the case; the test takes its expected
             // number from the request's own field.
             r.quebra = Quebra::Pedido;
             r.produto = {true, 2001};
         },
         BaseStatement::Q_ExpedicaoSinteticoEquipeRast,
         {"  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD"},
         {{"COD_PROD", 2001.0}}},
        {"synthetic, region mode, trace code, order details", [](ReportRequest &r) {
             r.tipoImpressao = PrintType::Sintetico;
             r.codRastreabilidade = true;
             // In the synthetic type the order filter does more than add its line: it replaces the
             // details marker in the select list and brings orderGroup into the tail.
             r.pedido = {true, 8000};
         },
         BaseStatement::Q_ExpedicaoSinteticoRast, {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"}, {{"SEQ_PED", 8000.0}}},
        {"synthetic, team mode", [](ReportRequest &r) {
             r.Filtro_Digitacao_Pedido = QStringLiteral("E");
             r.tipoImpressao = PrintType::Sintetico;
             r.unidadeFabril = {true, QStringLiteral("003")};
         },
         BaseStatement::Q_ExpedicaoSinteticoEquipe,
         {"  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"}, {{"UNID_FABRIL", "003"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest request;
        request.empresa = 4;
        c.set(request);
        // A new query for each case, so no text or parameter is carried over from the case before.
        data::Query Q_Expedicao;
        const StatementChoice choice = AssembleReportStatement(Q_Expedicao, request);
        EXPECT_EQ(choice.holder, c.holder);
        const bool synthetic = request.tipoImpressao == PrintType::Sintetico;
        EXPECT_EQ(choice.Report, synthetic ? ReportKind::ppSintetico : ReportKind::ppAnalitico);

        // A copy, because replaceInStrings edits the list in place.
        QStringList base = baseStatement(c.holder);
        // Without an order filter the marker line stays in the synthetic text as it is, and the
        // comparison expects it there.
        if (synthetic && request.pedido.on)
            base.replaceInStrings(QString::fromLatin1(detailsMarker), orderDetailColumns());
        QStringList tail;
        if (synthetic) {
            // Both optional groups have to come before the sort lines, since SQL takes no grouping
            // columns after ORDER BY. The trace sort can only follow syntheticOrder, whose first
            // entry opens that clause.
            tail = syntheticGroup + (request.codRastreabilidade ? traceGroup : QStringList())
                + (request.pedido.on ? orderGroup : QStringList()) + syntheticOrder
                + (request.codRastreabilidade ? traceOrder : QStringList());
        } else {
            tail = analyticTail + (request.codRastreabilidade ? QStringList{", T.RASTREABILIDADE"} : QStringList());
        }
        // The lists must match entry by entry, so a missing, extra or moved line fails.
        EXPECT_EQ(Q_Expedicao.sql(), base + c.fragments + tail);

        Binds expected = c.binds;
        expected.prepend({"EMPRESA", 4.0});
        // The analytic statement has no QUEBRA parameter, so the count below would fail if one
        // were expected there.
        if (synthetic)
            expected.append({"QUEBRA", double(int(request.quebra))});
        // The loop looks up just the expected names; the equal count is what catches a parameter
        // nobody asked for.
        ASSERT_EQ(Q_Expedicao.params().size(), expected.size());
        for (const auto &[name, value] : expected) {
            const data::Param &param = Q_Expedicao.paramByName(name);
            EXPECT_EQ(param.value(), value) << name.toStdString();
            // Numbers go as Float and texts as String. Among the dates, the label range alone is
            // bound as Date. The invoice range is also given as plain dates, yet DT_FATURA_INI is
            // expected as DateTime.
            const data::ParamType type = value.typeId() == QMetaType::Double ? data::ParamType::Float
                : value.typeId() == QMetaType::QString                       ? data::ParamType::String
                : name.startsWith("DT_ETQ")                                  ? data::ParamType::Date
                                                                             : data::ParamType::DateTime;
            EXPECT_EQ(param.type(), type) << name.toStdString();
        }
    }
}

TEST(Assembly, TheSyntheticTypeClearsTheBoxFilter)
{
    ReportRequest request;
    request.tipoImpressao = PrintType::Sintetico;
    request.caixa = {true, QStringLiteral("00012345678901001")};
    // The call changes the request it is given as well as returning the chosen statement, so the
    // filter is checked on request itself.
    const StatementChoice choice = rgTipoImpressaoNovoClick(request);
    EXPECT_FALSE(request.caixa.on);
    EXPECT_TRUE(request.caixa.text.isEmpty());
    EXPECT_EQ(choice.TextoSQL, baseStatement(BaseStatement::Q_ExpedicaoSintetico));
    // Back to the analytic type, where a box filter is allowed and the same call must leave it on.
    request.tipoImpressao = PrintType::Analitico;
    request.caixa = {true, QStringLiteral("X")};
    rgTipoImpressaoNovoClick(request);
    EXPECT_TRUE(request.caixa.on);
}

TEST(Assembly, AProductLinesTextThatIsNoListIsRefusedAndNeverReachesTheStatement)
{
    ReportRequest request;
    // The first element, 3, is a valid code, so the refusal has to come from checking the second
    // one, after the comma.
    request.linhas = {true, QStringLiteral("3, 12); DELETE FROM KORVA_VEN.PEDIDO --")};
    data::Query Q_Expedicao;
    // Text set beforehand shows whether a refused request has already altered the query: it must
    // still be there after the throw.
    Q_Expedicao.setSql({QStringLiteral("SELECT 1 FROM DUAL")});
    EXPECT_THROW(AssembleReportStatement(Q_Expedicao, request), RequestRefused);
    EXPECT_EQ(Q_Expedicao.sql(), QStringList({"SELECT 1 FROM DUAL"}));
    data::Query Q_ResumoAbate;
    // The summary builds its own line filter, so it has to refuse the same text by itself.
    EXPECT_THROW(AssembleSlaughterSummary(Q_ResumoAbate, request), RequestRefused);
}

TEST(Assembly, TheSummaryIsTheBaseTextPlusTheFiltersOnTheViewsColumns)
{
    ReportRequest request;
    request.empresa = 1;
    // everyFilter leaves the mode untouched, so this still holds when the region value 10 is
    // turned into the team filter.
    request.Filtro_Digitacao_Pedido = QStringLiteral("E");
    everyFilter(request);
    data::Query Q_ResumoAbate;
    AssembleSlaughterSummary(Q_ResumoAbate, request);
    // The filters keep the report's order and parameter names, but each column is read from the
    // view V. The summary has one fixed tail, whatever the print type.
    const QStringList expected = Q_ResumoAbateBase() + QStringList{
        "  AND V.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA",
        "  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
        "  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED",
        "  AND V.codigo_representante = :cod_rep",
        "  AND V.CODIGO_CLIENTE = :COD_CLI",
        "  AND V.CODIGO_PRODUTO = :COD_PROD",
        "  AND V.CODIGO_LINHA IN (:LINHA_1, :LINHA_2, :LINHA_3)",
        "  AND V.NUMERO_CAIXA = :CAIXA",
        "  AND V.DATA_IMPRESSA between TO_DATE('01/12/2026', 'DD/MM/YYYY') AND TO_DATE('31/12/2026', 'DD/MM/YYYY')",
        "  AND V.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
        "  AND V.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
        "  AND V.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
        "  AND SUBSTR(V.NUMERO_CAIXA,(LENGTH(V.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
        "  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)",
        "  GROUP BY v.data_impressa,", "v.data_abate_lote_entrada,", "v.numero_lote,", "v.origem,", "v.data_validade",
        "  ORDER BY v.numero_lote"};
    EXPECT_EQ(Q_ResumoAbate.sql(), expected);
    EXPECT_EQ(Q_ResumoAbate.paramByName("ID_EQUIPE_VENDA").value(), QVariant(10.0));
    EXPECT_EQ(Q_ResumoAbate.paramByName("LINHA_3").value(), QVariant(20.0));
    EXPECT_EQ(Q_ResumoAbate.paramByName("DT_MOVIM_FIM").value(), QVariant(at(29, 18)));
    // Fourteen filter lines give 18 names: three for the product lines, two for each of the three
    // bound ranges, none for the production range and one for each of the other nine. That leaves
    // no room for an EMPRESA parameter.
    EXPECT_EQ(Q_ResumoAbate.params().size(), 18);
}

TEST(Assembly, TheBaseStatementsCarryTheirMarkersAndVisibility)
{
    // The comma belongs to the expected line, because contains on a string list matches whole
    // entries.
    const QString fu = permissionRowFU() + ',';
    for (BaseStatement which : {BaseStatement::Q_ExpedicaoAnalitico, BaseStatement::Q_ExpedicaoAnaliticoEquipe,
                                BaseStatement::Q_ExpedicaoSintetico, BaseStatement::Q_ExpedicaoSinteticoEquipe,
                                BaseStatement::Q_ExpedicaoSinteticoRast, BaseStatement::Q_ExpedicaoSinteticoEquipeRast}) {
        SCOPED_TRACE(int(which));
        const QStringList &text = baseStatement(which);
        const bool team = which == BaseStatement::Q_ExpedicaoAnaliticoEquipe || which == BaseStatement::Q_ExpedicaoSinteticoEquipe
            || which == BaseStatement::Q_ExpedicaoSinteticoEquipeRast;
        const bool analytic = which == BaseStatement::Q_ExpedicaoAnalitico || which == BaseStatement::Q_ExpedicaoAnaliticoEquipe;
        // The permission row is joined in the region statements and absent from the team ones,
        // which use a visibility condition of their own.
        EXPECT_EQ(text.contains(fu), !team);
        const QStringList visibility = team ? teamVisibility() : regionVisibility("PED.SEQUENCIAL_REGIAO_VENDA");
        // The filters are appended as lines that start with AND, so the base text has to end
        // inside its WHERE condition. A clause placed after the visibility lines would break each
        // filtered statement.
        EXPECT_EQ(text.mid(text.size() - visibility.size()), visibility) << "the visibility condition ends the text";
        EXPECT_EQ(text.contains(QString::fromLatin1(detailsMarker)), !analytic);
        EXPECT_TRUE(text.join('\n').contains(analytic ? "SELECT /*PRG# 344*/" : "SELECT\n"));
    }
}

} // namespace
