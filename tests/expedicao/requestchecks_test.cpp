// The checks before the report is built, in their order, with the messages
// the user reads; the shipped-items check and the filter mode on the database.
#include "reportfixture.h"

#include "expedicao/requestchecks.h"
#include "expedicao/requestmessages.h"
#include "platform/ui/abort.h"
#include "recordingmessageservice.h"

#include <functional>

using namespace korva;
using namespace korva::expedicao;

namespace {

// Checks a report request in two stages. The table test fills plain requests and asks
// checkRequestFilters for a problem: none means the request passes, otherwise the problem carries
// its text, the control to focus, an abort flag and an icon. The tests on the database go on to
// the shipped items, alone and as the end of checkRequest, and to the filter mode of a company.
// Their fixture puts a recording message service in place before the database is set up and
// restores the earlier one before it is torn down, so dialogs can be read back as data.
const QString noFilter = QStringLiteral("É Necessário escolher uma das opções!!!");

// Keeps the ranges within one month, so that two day numbers are enough to see their order: day(2)
// to day(1) is reversed, day(2) to day(2) is not.
QDate day(int d)
{
    return QDate(2026, 12, d);
}

TEST(RequestChecks, ProblemsInTheOrderTheUserMeetsThem)
{
    struct Case {
        const char *name;
        std::function<void(ReportRequest &)> set;
        QString message; // empty: the request passes
        QString focus;
        bool abort;
    };
    // The fields follow Case: name, change to the request, message, focus, abort. A filter counts
    // only when its flag is set, whatever its value, and the region does not count by itself.
    // Production order 0 needs another filter beside it, while order 300 is enough alone.
    const Case cases[] = {
        {"nothing chosen", [](ReportRequest &) {}, noFilter, "cbRomaneio", false},
        {"region alone is no filter", [](ReportRequest &r) { r.regiao = {true, 10}; }, noFilter, "cbRomaneio", false},
        {"an unchecked filter with a value is no filter", [](ReportRequest &r) { r.romaneio = {false, 7000}; }, noFilter, "cbRomaneio", false},
        {"the box alone in the synthetic type", [](ReportRequest &r) {
             // The text is the usual no-filter message with a second line added, and the focus and
             // abort flag stay those of a request without filters. The same box filter alone
             // passes in the analytic type.
             r.tipoImpressao = PrintType::Sintetico;
             r.caixa = {true, QStringLiteral("00012345678901001")};
         }, noFilter + "\nO relatório Sintético não filtra por No. Caixa: escolha outra opção ou o tipo Analítico.", "cbRomaneio", false},
        {"the box alone in the analytic type", [](ReportRequest &r) { r.caixa = {true, QStringLiteral("X")}; }, {}, {}, false},
        {"the box and another filter in the synthetic type", [](ReportRequest &r) {
             // The customer filter now carries the request, so the box no longer stops the
             // synthetic type.
             r.tipoImpressao = PrintType::Sintetico;
             r.caixa = {true, QStringLiteral("X")};
             r.cliente = {true, 900};
         }, {}, {}, false},
        {"production range reversed", [](ReportRequest &r) { r.producao = {true, day(2), day(1)}; },
         "Data de Produção Inválida!!!", "AdrockDateTimeEdit1", true},
        {"equal ends pass", [](ReportRequest &r) {
             // All four ranges start and end on the same value. A check that refused equal ends
             // would make it impossible to ask for a single day.
             r.producao = {true, day(2), day(2)};
             r.embalagem = {true, day(2), day(2)};
             r.movimento = {true, QDateTime(day(2), QTime(7, 0)), QDateTime(day(2), QTime(7, 0))};
             r.faturamento = {true, day(2), day(2)};
         }, {}, {}, false},
        {"packing range reversed", [](ReportRequest &r) { r.embalagem = {true, day(2), day(1)}; },
         "Data de Produção Inválida!!!", "cxDateEtiquetaInicial", true},
        {"movement reversed by the time of day", [](ReportRequest &r) {
             // The movement range carries a time. Both ends are on 2 December, so comparing dates
             // alone would let 08:00 to 07:59 through.
             r.movimento = {true, QDateTime(day(2), QTime(8, 0)), QDateTime(day(2), QTime(7, 59))};
         }, "Data de Movimentação Inválida!!!", "AdrockDateTimeEdit3", true},
        {"billing reversed", [](ReportRequest &r) { r.faturamento = {true, day(2), day(1)}; },
         "Data de Faturamento Inválida!!!", "AdrockDateTimeEdit5", true},
        {"the first reversed range wins", [](ReportRequest &r) {
             // Billing is set first and production second, yet the production message is expected:
             // the order of the checks decides, not the order of assignment.
             r.faturamento = {true, day(2), day(1)};
             r.producao = {true, day(2), day(1)};
         }, "Data de Produção Inválida!!!", "AdrockDateTimeEdit1", true},
        {"production order 0 alone", [](ReportRequest &r) { r.op = {true, 0}; },
         "É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!", "cbOp", true},
        {"production order 0 with another filter", [](ReportRequest &r) { r.op = {true, 0}; r.agente = {true, 40}; }, {}, {}, false},
        {"production order alone", [](ReportRequest &r) { r.op = {true, 300}; }, {}, {}, false},
        {"product lines that are no list", [](ReportRequest &r) { r.linhas = {true, QStringLiteral("3;12")}; },
         "O filtro Linhas tem um elemento inválido: \"3;12\". Informe apenas códigos numéricos de linha separados por vírgula (ex.: 3, 12).",
         "sEdit1", true},
        {"product lines empty", [](ReportRequest &r) { r.linhas = {true, QString()}; },
         "Informe ao menos um código de linha no filtro Linhas (ex.: 3, 12).", "sEdit1", true},
        {"product lines off are not read", [](ReportRequest &r) { r.linhas = {false, QStringLiteral("x")}; r.cliente = {true, 1}; },
         {}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new request for each case, so that no filter set by an earlier one is left on.
        ReportRequest request;
        c.set(request);
        const auto problem = checkRequestFilters(request);
        // A problem must be there exactly when the case names a message. The assertion is fatal
        // because the lines below read the optional.
        ASSERT_EQ(problem.has_value(), !c.message.isEmpty());
        if (!problem)
            continue;
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->focus, c.focus);
        EXPECT_EQ(problem->abort, c.abort);
        // The problems of the filter checks share this icon; the Error icon marks the
        // shipped-items check.
        EXPECT_EQ(problem->icon, ui::MessageIcon::Information);
    }
}

class ChecksOnTheDatabase : public expedicao::test::ReportDatabase
{
protected:
    void SetUp() override
    {
        // Done before the base set-up: googletest runs TearDown even after a failed or skipped
        // set-up, and by then previous must hold the service to restore.
        previous = ui::setMessageService(&messages);
        ReportDatabase::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it has
        // to be asked for here before the login touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        login(QStringLiteral("ANA"));
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture and dies with it, so the global service must
        // stop pointing at it first.
        ui::setMessageService(previous);
        ReportDatabase::TearDown();
    }
    korva::test::RecordingMessageService messages;
    ui::MessageService *previous = nullptr;
};

TEST_P(ChecksOnTheDatabase, ShippedItemsThroughTheInvoicesManifestOrTheOrdersOwn)
{
    struct Case {
        // 0 stands for a number that is not given; the other one then decides alone.
        double pedido, romaneio;
        bool shipped;
    };
    // When both numbers are given they must belong together. Order 8000 and manifest 7001 each
    // have shipped items, but the pair gives false, while 8002 with 7002 holds through the
    // invoice.
    const Case cases[] = {
        {0, 7000, true},  // boxes of order 8000, on its own manifest and its invoices'
        {0, 7001, true},  // order 8002's own manifest
        {0, 7002, true},  // only an invoice of order 8002 names it
        {0, 7003, false}, // a manifest without orders
        {8000, 0, true},
        {8001, 0, false}, // shipped boxes but no manifest at all
        {8000, 7000, true},
        {8000, 7001, false},
        {8002, 7002, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("pedido %1 romaneio %2").arg(c.pedido).arg(c.romaneio).toStdString());
        EXPECT_EQ(hasShippedItems(c.pedido, c.romaneio), c.shipped);
    }
}

TEST_P(ChecksOnTheDatabase, CheckShippedItemsShowsTheErrorDialogAndAbortsSilently)
{
    // The passing call must leave the recorder empty, so that the one request counted below
    // belongs to the failing call.
    EXPECT_NO_THROW(CheckShippedItems(0, 7000));
    EXPECT_TRUE(messages.requests().isEmpty());
    // The dialog is recorded before the exception leaves the call, and the count of one shows that
    // the abort adds no second dialog.
    EXPECT_THROW(CheckShippedItems(8001, 0), ui::Abort);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(messages.requests()[0].buttons, ui::MessageButtons(ui::MessageButton::Ok));
    EXPECT_EQ(messages.requests()[0].text, "Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!");
}

TEST_P(ChecksOnTheDatabase, TheWholeCheckEndsWithTheShippedItems)
{
    ReportRequest request;
    // The order is a valid filter, so the filter checks pass and the answer comes from the shipped
    // items.
    request.pedido = {true, 8001};
    auto problem = checkRequest(request);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->message, shippedItemsMessage());
    EXPECT_EQ(problem->icon, ui::MessageIcon::Error);
    EXPECT_TRUE(problem->abort);
    request.pedido = {true, 8000};
    request.romaneio = {true, 7000};
    EXPECT_FALSE(checkRequest(request).has_value());
    // A reversed range is found before any statement runs.
    request.pedido = {true, 8001};
    // Order 8001 fails the shipped-items check too, so the billing message shows which check
    // answers first.
    request.faturamento = {true, day(3), day(2)};
    EXPECT_EQ(checkRequest(request)->message, "Data de Faturamento Inválida!!!");

    // This problem has its abort flag set, yet the call stands bare: an exception would fail the
    // test, so showProblem shows the message and returns. checkRequest itself recorded nothing,
    // hence the count of one.
    showProblem(*checkRequest(request));
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(messages.requests()[0].text, "Data de Faturamento Inválida!!!");
}

TEST_P(ChecksOnTheDatabase, TheFilterModeOfACompany)
{
    EXPECT_EQ(LoadFilterMode(1), "R");
    EXPECT_EQ(LoadFilterMode(2), "E");
    EXPECT_EQ(LoadFilterMode(3), "R"); // no parameters row
    // Must follow the check above, which needs company 3 to have no row. The next call has to read
    // the table again to see the null.
    ownerExecute("INSERT INTO KORVA_VEN.PARAMETROS VALUES (3, NULL, NULL)");
    EXPECT_EQ(LoadFilterMode(3), ""); // a null mode is team mode
    // Only "R" is tested as the region caption; the empty mode and "E" share the team caption.
    EXPECT_EQ(regionFilterCaption("R"), "Região");
    EXPECT_EQ(regionFilterCaption(""), "Equipe");
    EXPECT_EQ(regionFilterCaption("E"), "Equipe");
}

INSTANTIATE_TEST_SUITE_P(OnBoth, ChecksOnTheDatabase, korva::test::bothBackends(),
                         expedicao::test::backendName);

} // namespace
