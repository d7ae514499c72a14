// The six base statements, assembled from requests and run on hand-made
// rows: what the report prints, box by box.
#include "reportfixture.h"
#include "reportrows.h"

#include "expedicao/requestchecks.h"
#include "expedicao/statementassembly.h"

using namespace korva;
using namespace korva::expedicao;
using namespace korva::expedicao::test;

namespace {

// Runs the assembled report and summary statements on the fixture's rows and compares the results
// as text, column by column. A test logs a user in, makes a request for a company and a print
// type, and sets filters on it. The two helpers that run it take a copy, fill in the company's
// filter mode, open the query and turn it into rows keyed by column name. The login matters as
// much as the filters, since the same request gives other rows to another user.
class Statements : public ReportDatabase
{
protected:
    // The report's rows for the request, in the company's filter mode.
    QList<Row> report(ReportRequest request)
    {
        // The mode is read from the database on each call, so a test can change the company
        // between reports. It must be set before the assembly, which takes it from the request;
        // the caller's request stays as it was, being passed by value.
        request.Filtro_Digitacao_Pedido = LoadFilterMode(double(request.empresa));
        data::Query Q_Expedicao;
        Q_Expedicao.setDatabaseName(QStringLiteral("Data_Base"));
        AssembleReportStatement(Q_Expedicao, request);
        Q_Expedicao.open();
        // The rows are copied out as text here, before the query goes out of scope.
        return rowsOf(Q_Expedicao);
    }

    QList<Row> summary(ReportRequest request)
    {
        request.Filtro_Digitacao_Pedido = LoadFilterMode(double(request.empresa));
        data::Query Q_ResumoAbate;
        Q_ResumoAbate.setDatabaseName(QStringLiteral("Data_Base"));
        // This call opens the query itself, so there is no open() as in report().
        OpenSlaughterSummary(Q_ResumoAbate, request);
        return rowsOf(Q_ResumoAbate);
    }

    // Sets no filter; the tests add their own, so a request always starts with the filters off.
    static ReportRequest request(qint64 empresa, PrintType type = PrintType::Analitico)
    {
        ReportRequest r;
        r.empresa = empresa;
        r.tipoImpressao = type;
        return r;
    }
};

TEST_P(Statements, EachBaseStatementReturnsItsBoxes)
{
    struct Case {
        const char *name;
        qint64 empresa;
        PrintType type;
        bool trace;
        QStringList weights; // PESO of each line; lines equal in every sort key come in any order
    };
    // Seven lines in region mode come from four boxes: three of order 8000, listed twice for its
    // two invoices, and one of order 8001 listed once. In team mode the expected weight is 20.8
    // without the trace code and 21 with it; the two lists are not meant to agree.
    const Case cases[] = {
        // Region mode: every box of agent 40's orders, each once per invoice of its order.
        {"Q_ExpedicaoAnalitico", 1, PrintType::Analitico, false, {"18.004", "18.004", "20.125", "20.125", "31.5", "31.5", "19.9"}},
        // Team mode: only boxes with an entry lot; a lot from another unit ('E') weighs what the lot says.
        {"Q_ExpedicaoAnaliticoEquipe", 2, PrintType::Analitico, false, {"20.8", "15"}},
        {"Q_ExpedicaoSintetico", 1, PrintType::Sintetico, false, {"18.004", "18.004", "19.9", "20.125", "20.125", "31.5", "31.5"}},
        {"Q_ExpedicaoSinteticoEquipe", 2, PrintType::Sintetico, false, {"15", "20.8"}},
        // With the trace code only boxes with an entry lot count.
        {"Q_ExpedicaoSinteticoRast", 1, PrintType::Sintetico, true, {"18.004", "18.004", "20.125", "20.125", "31.5", "31.5"}},
        {"Q_ExpedicaoSinteticoEquipeRast", 2, PrintType::Sintetico, true, {"15", "21"}},
    };
    login(QStringLiteral("ANA"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest r = request(c.empresa, c.type);
        r.codRastreabilidade = c.trace;
        // The same agent filter in all six cases, so the statements differ only by company mode,
        // type and trace code.
        r.agente = {true, 40};
        QStringList weights = column(report(r), QStringLiteral("PESO"));
        if (c.type == PrintType::Sintetico)
            weights.sort(); // the order of synthetic lines is the break test's business
        EXPECT_EQ(weights, c.weights);
    }
}

TEST_P(Statements, AnAnalyticBoxIsListedOncePerInvoiceOfItsOrder)
{
    login(QStringLiteral("ANA"));
    ReportRequest r = request(1);
    r.pedido = {true, 8000};
    const QList<Row> rows = report(r);
    // Weights are compared as text with the shortest exact digits, so 20.125 has to be written
    // just like this.
    const QList<Row> picanha = where(rows, QStringLiteral("PESO"), QStringLiteral("20.125"));
    // Fatal, because picanha[0] is read below.
    ASSERT_EQ(picanha.size(), 2);
    // The two lines of the box differ by invoice, and they come in invoice order.
    EXPECT_EQ(column(picanha, QStringLiteral("NOTA_SAIDA")), QStringList({"55001", "55002"}));
    const Row &box = picanha[0];
    EXPECT_EQ(box["NUMERO_PEDIDO"], "8000");
    EXPECT_EQ(box["NUMERO_ROMANEIO"], "7000");
    EXPECT_EQ(box["DATA_PEDIDO"], "08/12/2026");
    EXPECT_EQ(box["DATA_FATURAMENTO"], "10/12/2026");
    EXPECT_EQ(box["RAZAO_CLIENTE"], "Supermercado Estrela");
    EXPECT_EQ(box["CAIXA"], "00012345678901001");
    EXPECT_EQ(box["PRODUCAO"], "07/12/2026");
    EXPECT_EQ(box["HORA_PRODUCAO"], "14:22:05");
    EXPECT_EQ(box["QTDE_LOTE"], "1");
    // A time other than midnight is written out; the dates above, at midnight, show the day alone.
    EXPECT_EQ(box["MOVIMENTACAO"], "10/12/2026 07:00:00");
    // Column names are looked up with their case. The analytic statement spells this one in mixed
    // case, the synthetic one in capitals.
    EXPECT_EQ(box["Descrição_Agente"], "Carlos Lima Representações");
    EXPECT_EQ(box["OBSERVACAO"], "Entregar até as 6h");
    EXPECT_EQ(box["PRATELEIRA"], "A/3/2/5");
    EXPECT_EQ(box["CODIGO_MOTORISTA"], "501");
    EXPECT_EQ(box["MOTORISTA"], "João Pereira");
    EXPECT_EQ(box["PLACA"], "FRB2A34");
    EXPECT_EQ(box["NUMERO_CONTAINER"], "-");
    EXPECT_EQ(box["CODIGO_AGENTE"], "40");
    EXPECT_EQ(box["QUANTIDADE"], "12");
    EXPECT_EQ(box["ID_TABELA_PCP"], "300");
    EXPECT_EQ(box["PESO_BRUTO"], "20.65"); // tare plus the real standard weight
    EXPECT_EQ(box["VALIDADE"], "06/01/2027");
    // A box without an entry lot is listed with empty lot data; its order has no manifest and no invoice.
    r.pedido = {true, 8001};
    const QList<Row> lonely = report(r);
    // Order 8001 has no invoice, yet its box still gives one line. Fatal, since the row is read by
    // index.
    ASSERT_EQ(lonely.size(), 1);
    EXPECT_EQ(lonely[0]["HORA_PRODUCAO"], "");
    EXPECT_EQ(lonely[0]["PRODUCAO"], "07/12/2026"); // the box's own production date
    EXPECT_EQ(lonely[0]["PESO_BRUTO"], "19.9");
    EXPECT_EQ(lonely[0]["NUMERO_ROMANEIO"], "");
    EXPECT_EQ(lonely[0]["NOTA_SAIDA"], "");
}

TEST_P(Statements, TeamModeListsOnlyBoxesWithAnEntryLotOfTheUsersTeams)
{
    login(QStringLiteral("ANA"), 2);
    ReportRequest r = request(2);
    r.romaneio = {true, 7100};
    const QList<Row> rows = report(r);
    EXPECT_EQ(column(rows, QStringLiteral("CAIXA")), QStringList({"00045600000006003", "00045600000008003"}));
    // value(0) gives an empty row when there is none, so a wrong count above shows as failed
    // comparisons and not as a read past the end.
    EXPECT_EQ(rows.value(0)["PESO"], "20.8");
    EXPECT_EQ(rows.value(0)["PESO_BRUTO"], "21.2"); // tare plus the lot's weight
    EXPECT_EQ(rows.value(0)["DESC_PRODUTO"], "Picanha Resfriada");
    EXPECT_EQ(rows.value(0)["NOTA_SAIDA"], "56001");
    EXPECT_EQ(rows.value(1)["NOTA_SAIDA"], "");

    // The request is unchanged; only the user differs, and the second box drops out.
    login(QStringLiteral("CARLA"), 2);
    EXPECT_EQ(column(report(r), QStringLiteral("CAIXA")), QStringList({"00045600000006003"}));
    // In team mode the region filter selects a team. It narrows what the user may see and cannot
    // add a team that is not hers.
    r.regiao = {true, 4}; // not one of her teams
    EXPECT_TRUE(report(r).isEmpty());
}

TEST_P(Statements, TheCompanyParameterDecidesWhichProductALineShows)
{
    login(QStringLiteral("ANA"));
    ReportRequest r = request(1);
    // The order has two invoices, so the lines of a box come in pairs; value(0) below takes the
    // first of them.
    r.pedido = {true, 8000};
    // Shipped product: the hindquarter, on its own line, numbered after its first quarter.
    Row hindquarter = where(report(r), QStringLiteral("PESO"), QStringLiteral("31.5")).value(0);
    EXPECT_EQ(hindquarter["COD_PRODUTO"], "1002");
    EXPECT_EQ(hindquarter["DESC_PRODUTO"], "Traseiro Serrote");
    EXPECT_EQ(hindquarter["CODIGO_LINHA"], "20");
    EXPECT_EQ(hindquarter["DESCRICAO_LINHA"], "Quartos");
    EXPECT_EQ(hindquarter["TIPO_CLASSIFICACAO"], "CCO");
    // The number shown depends on the product shown: 16 digits for the hindquarter here, 17 for
    // the same line once the ordered product is shown further down.
    EXPECT_EQ(hindquarter["CAIXA"], "0001234567890201");
    // The filter finds the shipped product, although 1001 was ordered: one box, two invoices, two
    // lines.
    r.produto = {true, 1002};
    EXPECT_EQ(report(r).size(), 2);

    // With 0 the lines show the ordered product, 1001. The filter on 1002 is still set, so the
    // report becomes empty.
    ownerExecute(QStringLiteral("UPDATE KORVA_VEN.PARAMETROS SET EXIBE_PROD_EXPEDICAO = 0 WHERE CODIGO_EMPRESA = 1"));
    EXPECT_TRUE(report(r).isEmpty()) << "the product filter compares the shown product";
    // Without clearing the filter the next report would be empty as well.
    r.produto = {};
    // Found by weight, which stays the same whichever product the line shows.
    const Row ordered = where(report(r), QStringLiteral("PESO"), QStringLiteral("31.5")).value(0);
    EXPECT_EQ(ordered["COD_PRODUTO"], "1001");
    EXPECT_EQ(ordered["DESC_PRODUTO"], "Picanha Resfriada");
    EXPECT_EQ(ordered["CODIGO_LINHA"], "12");
    EXPECT_EQ(ordered["TIPO_CLASSIFICACAO"], "PRI");
    EXPECT_EQ(ordered["CAIXA"], "00012345678902001"); // the ordered product is no hindquarter
}

TEST_P(Statements, TheTraceCodeComesFromItsThreeSourcesReformatted)
{
    login(QStringLiteral("ANA"));
    ReportRequest r = request(1);
    r.unidadeFabril = {true, QStringLiteral("001")};
    r.codRastreabilidade = true;
    const QList<Row> rows = report(r);
    // Takes the first line of a box, as a box may be repeated for several invoices. The list is
    // captured by reference and is not changed afterwards.
    const auto trace = [&](const char *caixa) { return where(rows, QStringLiteral("CAIXA"), QString::fromLatin1(caixa)).value(0)["RASTREABILIDADE"]; };
    EXPECT_EQ(trace("00012345678901001"), "BR12.30712");     // the production-table item's code
    // The dot follows the fourth character. Inspection number 123 and date 051226 run together as
    // 123051226 and give 1230.51226; with the number padded to 0123, as in the codes of unit 002
    // below, 0123 and 061226 give 0123.061226.
    EXPECT_EQ(trace("0001234567890201"), "1230.51226ØØØØ");  // the traced quarter cut: inspection number unformatted
    EXPECT_EQ(trace("00012345678905001"), "");               // no item code, no slaughter date, no quarter cut
    r.unidadeFabril = {true, QStringLiteral("002")};
    // No item code, a slaughter date: the inspection number as '0000', the date and ØØØØ.
    EXPECT_EQ(column(report(r), QStringLiteral("RASTREABILIDADE")), QStringList({"0123.061226ØØØØ", "0123.061226ØØØØ"}));

    // The synthetic statement reads a missing item code as "-".
    r.tipoImpressao = PrintType::Sintetico;
    // The unit filter is still 002 from the step above and has to go before order 8000 is asked
    // for.
    r.unidadeFabril = {};
    r.pedido = {true, 8000};
    const QList<Row> synthetic = report(r);
    EXPECT_EQ(where(synthetic, QStringLiteral("COD_PRODUTO"), QStringLiteral("1001")).value(0)["RASTREABILIDADE"], "BR12.30712");
    // The analytic line of this hindquarter had a code from its quarter cut. Here the missing item
    // code gives "-" instead.
    EXPECT_EQ(where(synthetic, QStringLiteral("COD_PRODUTO"), QStringLiteral("1002")).value(0)["RASTREABILIDADE"], "-");
}

TEST_P(Statements, TheSyntheticBreakKeyIsTheOrderedProductsLineOrTheOrder)
{
    login(QStringLiteral("ANA"));
    ReportRequest r = request(1, PrintType::Sintetico);
    r.agente = {true, 40};
    QList<Row> rows = report(r);
    // The key sorts as a number: 3 comes before 12, while as text "12" would come first.
    EXPECT_EQ(column(rows, QStringLiteral("QUEBRA_REL")), QStringList({"3", "3", "12", "12", "12", "12", "12"}));
    const QList<Row> hindquarter = where(rows, QStringLiteral("COD_PRODUTO"), QStringLiteral("1002"));
    // Fatal, because both the first row and its cells are read by index below.
    ASSERT_EQ(hindquarter.size(), 2);
    EXPECT_EQ(hindquarter[0]["CODIGO_LINHA"], "20"); // shows the shipped product's line, breaks by the ordered one
    EXPECT_EQ(hindquarter[0]["QUEBRA_REL"], "12");
    EXPECT_EQ(hindquarter[0]["PESO_BRUTO"], "32"); // tare plus the box weight: no real standard weight
    // The trace code is off, but the column is still there and holds one blank, neither an empty
    // text nor the "-" of a missing code.
    EXPECT_EQ(hindquarter[0]["RASTREABILIDADE"], " ");
    // Asks for the column itself: a missing column and a null value both read as an empty text.
    // With only the agent filter the customer is not part of the statement.
    EXPECT_FALSE(hindquarter[0].contains("RAZAO_CLIENTE"));

    r.quebra = Quebra::Pedido;
    rows = report(r);
    // Six lines of order 8000, three boxes by two invoices, then the single line of order 8001.
    EXPECT_EQ(column(rows, QStringLiteral("QUEBRA_REL")), QStringList({"8000", "8000", "8000", "8000", "8000", "8000", "8001"}));
    // Leaves out the seventh line, which belongs to order 8001. Within the order the lines follow
    // the product code.
    EXPECT_EQ(column(rows, QStringLiteral("COD_PRODUTO")).mid(0, 6), QStringList({"1001", "1001", "1002", "1002", "2001", "2001"}));

    // The order filter brings the order details.
    r.agente = {};
    r.pedido = {true, 8000};
    const Row detailed = report(r).value(0);
    EXPECT_EQ(detailed["RAZAO_CLIENTE"], "Supermercado Estrela");
    // In capitals here, unlike the analytic statement; a name in the other case would read as
    // empty.
    EXPECT_EQ(detailed["DESCRIÇÃO_AGENTE"], "Carlos Lima Representações");
    EXPECT_EQ(detailed["MOTORISTA"], "João Pereira");
    EXPECT_EQ(detailed["PLACA"], "FRB2A34");
    EXPECT_EQ(detailed["NUMERO_CONTAINER"], "-");
}

TEST_P(Statements, TheSummaryListsTheLotsAndTheValidityRange)
{
    login(QStringLiteral("ANA"));
    ReportRequest r = request(1);
    r.romaneio = {true, 7000};
    const QList<Row> rows = summary(r);
    // Fatal, because rows[2] is read below.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(column(rows, QStringLiteral("NUMERO_LOTE")), QStringList({"2612", "2612", "2613"}));
    EXPECT_EQ(column(rows, QStringLiteral("DATA_ABATE")), QStringList({"05/12/2026", "05/12/2026", "06/12/2026"}));
    EXPECT_EQ(where(rows, QStringLiteral("NUMERO_LOTE"), QStringLiteral("2613")).value(0)["DATA_PRODUCAO"], "06/12/2026");
    EXPECT_EQ(rows[2]["ORIGEM"], "Fazenda Boa Vista - Olímpia/SP");
    // The earliest and latest validity are taken over the whole result and repeated on each line,
    // so all three lines must show the same pair.
    EXPECT_EQ(column(rows, QStringLiteral("MENOR_DATA_VALIDADE")), QStringList(3, QStringLiteral("05/01/2027")));
    EXPECT_EQ(column(rows, QStringLiteral("MAIOR_DATA_VALIDADE")), QStringList(3, QStringLiteral("20/01/2027")));

    // Only the filters narrow it: the lines filter on the view's line, the box filter on the view's box.
    r.romaneio = {};
    // The blanks around the codes are deliberate: the list must be read as 3 and 20. The manifest
    // filter is cleared first, so the lots of other manifests can come in and four lines are
    // expected.
    r.linhas = {true, QStringLiteral(" 3 ,20")};
    EXPECT_EQ(column(summary(r), QStringLiteral("NUMERO_LOTE")), QStringList({"2612", "2613", "2613", "2613"}));
}

TEST_P(Statements, UsersSeeOnlyTheRegionsAllowedThem)
{
    ReportRequest r = request(1);
    r.unidadeFabril = {true, QStringLiteral("001")};
    // Captures the request by reference and runs the report on each call, so a new login or a
    // changed print type takes effect the next time it is called.
    const auto orders = [&] {
        QStringList values = column(report(r), QStringLiteral("NUMERO_PEDIDO"));
        // An order appears once for each box and invoice, but here only the set of visible orders
        // counts. Sorting makes the comparison independent of the report's own order.
        values.removeDuplicates();
        values.sort();
        return values;
    };
    // Ana sees all three orders of the unit, which makes the shorter lists below the effect of the
    // user and not of the filter.
    login(QStringLiteral("ANA"));
    EXPECT_EQ(orders(), QStringList({"8000", "8001", "8002"}));
    login(QStringLiteral("BRUNO"));
    EXPECT_EQ(orders(), QStringList({"8000", "8001"})); // region 10 only
    login(QStringLiteral("DIEGO"));
    EXPECT_TRUE(orders().isEmpty()); // no employee row: nothing
    // The synthetic type uses another statement, so the limit by user has to be shown for it
    // separately.
    r.tipoImpressao = PrintType::Sintetico;
    EXPECT_TRUE(orders().isEmpty());
    login(QStringLiteral("BRUNO"));
    // Still synthetic: Bruno gets his two orders, so the empty list above comes from the user and
    // not from the print type.
    EXPECT_EQ(orders(), QStringList({"8000", "8001"}));
}

TEST_P(Statements, FiltersNarrowTheReport)
{
    struct Case {
        const char *name;
        std::function<void(ReportRequest &)> set;
        QStringList boxes;
    };
    const auto day = [](int d) { return QDate(2026, 12, d); };
    // Boxes are listed in report order and with repeats: those of order 8000 stand twice, for its
    // two invoices. A checked region 0 is compared as a value and finds nothing, while production
    // order 0 leaves the other filters as they are. The movement range starts at 07:01, so the box
    // moved at 07:00:00 is out by one minute.
    const Case cases[] = {
        {"region", [](ReportRequest &r) { r.agente = {true, 41}; r.regiao = {true, 11}; }, {"00012345678905001"}},
        {"region 0 matches nothing", [](ReportRequest &r) { r.agente = {true, 41}; r.regiao = {true, 0}; }, {}},
        {"customer", [](ReportRequest &r) { r.cliente = {true, 901}; }, {"00012345678905001"}},
        {"box", [](ReportRequest &r) { r.caixa = {true, QStringLiteral("00012345678903002")}; }, {"00012345678903002", "00012345678903002"}},
        {"lines", [](ReportRequest &r) { r.linhas = {true, QStringLiteral("3")}; }, {"00012345678903002", "00012345678903002", "00012345678905001"}},
        {"production date", [&](ReportRequest &r) { r.producao = {true, day(6), day(6)}; }, {"00012345678903002", "00012345678903002"}},
        {"packing date covers the last day", [&](ReportRequest &r) { r.embalagem = {true, day(6), day(6)}; }, {"00012345678903002", "00012345678903002"}},
        {"movement", [](ReportRequest &r) { r.movimento = {true, QDateTime(QDate(2026, 12, 10), QTime(7, 1)), QDateTime(QDate(2026, 12, 11), QTime(8, 0))}; },
         {"00012345678903002", "00012345678903002", "0001234567890201", "0001234567890201", "00012345678905001"}},
        {"billing", [&](ReportRequest &r) { r.faturamento = {true, day(11), day(11)}; }, {"00012345678905001"}},
        {"production order", [](ReportRequest &r) { r.agente = {true, 40}; r.op = {true, 301}; }, {"00012345678903002", "00012345678903002"}},
        {"production order 0 adds nothing", [](ReportRequest &r) { r.agente = {true, 41}; r.op = {true, 0}; }, {"00012345678905001"}},
    };
    login(QStringLiteral("ANA"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again without filters, so each case shows the effect of its own settings alone.
        ReportRequest r = request(1);
        c.set(r);
        // Compares whole lists, so a missing repeat or a changed order fails as well as a wrong
        // box.
        EXPECT_EQ(column(report(r), QStringLiteral("CAIXA")), c.boxes);
    }
}

// Every test above runs once per backend with the same expected texts, so an expectation must hold
// on both engines.
INSTANTIATE_TEST_SUITE_P(OnBoth, Statements, korva::test::bothBackends(), backendName);

} // namespace
