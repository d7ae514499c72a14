// Every kind of request gives the same rows, column by column and in the same
// order, on the embedded file and on the run's PostgreSQL server: a clerk asks
// both at once. Numbers are compared with every digit the workbook writes. Rows that tie on the statement's ORDER BY too: the engine
// breaks ties alike on both.
#include "clerk.h"
#include "reportfixture.h"

#include <algorithm>
#include <functional>

using namespace korva;
using namespace korva::expedicao;
using namespace korva::expedicao::test;

namespace {

// The file is the fixture's; the server's twin is made beside it.
class FileAndServer : public ReportDatabase
{
protected:
    // Builds the second database after the fixture's own and changes the same two lots in both, so
    // that the rows stay comparable.
    void SetUp() override
    {
        ReportDatabase::SetUp();
        // A fatal failure in the base set-up does not leave this function by itself; without the
        // check a server database would be made for a test that cannot run.
        if (HasFatalFailure())
            return;
        twin = korva::test::erpServerDatabase();
        if (!twin)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        // Weights whose sum a double misses: 0.4 + 29.999 is 30.398999999999997.
        const auto twinOwner = twin->logIn(QString::fromLatin1(korva::test::erpDba));
        // A database that added these weights as decimals would give 30.399 where doubles give
        // 30.398999999999997. With all digits compared, that shows up as a difference.
        for (const char *statement : {
                 "UPDATE KORVA_PCP.LOTE_ENTRADA SET TARA_TOTAL = 0.4, PESO_PADRAO_REAL = 29.999 WHERE ID_LOTE_ENTRADA = 9001",
                 "UPDATE KORVA_PCP.LOTE_ENTRADA SET PESO = 29.999 WHERE ID_LOTE_ENTRADA = 9006",
             }) {
            ownerExecute(QString::fromLatin1(statement));
            // The same text goes to both sides; a change made on one alone would be reported as a
            // difference between the engines.
            twinOwner->execute(QString::fromLatin1(statement));
        }
    }

    void TearDown() override
    {
        // Empty when the set-up failed early or found no server, and TearDown runs in those cases
        // as well.
        if (twin)
            twin->drop();
        ReportDatabase::TearDown();
    }

    // Holds the server's database from SetUp until TearDown drops it; empty means there is none to
    // drop.
    std::optional<korva::test::ServerDatabase> twin;
};

// Where two sets of rows part: the first cells that differ, or nothing.
std::string differences(const QList<Row> &file, const QList<Row> &server)
{
    // Rows are compared by position, so the same rows in another order count as different.
    QStringList found;
    if (file.size() != server.size())
        found << QStringLiteral("%1 rows on the file, %2 on the server").arg(file.size()).arg(server.size());
    // Stops at the shorter list, so neither is read past its end. The limit of five is asked
    // before each row, not each cell: with four found, a row with three differing cells brings the
    // list to seven.
    for (int row = 0; row < std::min(file.size(), server.size()) && found.size() < 5; ++row) {
        // Must come before the cells: value() gives an empty text for a missing column, which
        // would pass as equal to an empty cell. The keys of a QMap are sorted, so this compares
        // which columns there are, not their order in the statement.
        if (file[row].keys() != server[row].keys()) {
            found << QStringLiteral("row %1 columns: %2 | %3").arg(row).arg(file[row].keys().join(u','), server[row].keys().join(u','));
            continue;
        }
        for (auto cell = file[row].cbegin(); cell != file[row].cend(); ++cell)
            if (server[row].value(cell.key()) != cell.value())
                found << QStringLiteral("row %1 %2: \"%3\" | \"%4\"").arg(row).arg(cell.key(), cell.value(), server[row].value(cell.key()));
    }
    // An empty text means no difference, and the test compares with exactly that.
    return found.join(u'\n').toStdString();
}

TEST_P(FileAndServer, EveryRequestGivesTheSameRows)
{
    using Set = std::function<void(ReportRequest &)>;
    // A day of December 2026. The requests that use it capture it by reference, which holds
    // because they are called within this test.
    const auto day = [](int d) { return QDate(2026, 12, d); };
    const struct {
        const char *name;
        Set set;
    } requests[] = {
        {"analytic by region", [](ReportRequest &r) { r.empresa = 1; r.agente = {true, 40}; }},
        {"analytic by team", [](ReportRequest &r) { r.empresa = 2; r.romaneio = {true, 7100}; }},
        {"analytic with trace codes", [](ReportRequest &r) { r.empresa = 1; r.unidadeFabril = {true, "001"}; r.codRastreabilidade = true; }},
        {"analytic with trace codes by team", [](ReportRequest &r) { r.empresa = 2; r.romaneio = {true, 7100}; r.codRastreabilidade = true; }},
        {"synthetic by region", [](ReportRequest &r) { r.empresa = 1; r.tipoImpressao = PrintType::Sintetico; r.agente = {true, 40}; }},
        {"synthetic by team", [](ReportRequest &r) { r.empresa = 2; r.tipoImpressao = PrintType::Sintetico; r.romaneio = {true, 7100}; }},
        {"synthetic with trace codes", [](ReportRequest &r) { r.empresa = 1; r.tipoImpressao = PrintType::Sintetico; r.pedido = {true, 8000}; r.codRastreabilidade = true; }},
        {"synthetic with trace codes by team",
         [](ReportRequest &r) { r.empresa = 2; r.tipoImpressao = PrintType::Sintetico; r.romaneio = {true, 7100}; r.codRastreabilidade = true; }},
        {"synthetic broken by order", [](ReportRequest &r) { r.empresa = 1; r.tipoImpressao = PrintType::Sintetico; r.quebra = Quebra::Pedido; r.unidadeFabril = {true, "001"}; }},
        {"customer and product", [](ReportRequest &r) { r.empresa = 1; r.cliente = {true, 900}; r.produto = {true, 1002}; }},
        {"lines", [](ReportRequest &r) { r.empresa = 1; r.linhas = {true, "3, 20"}; }},
        {"box", [](ReportRequest &r) { r.empresa = 1; r.caixa = {true, "00012345678903002"}; }},
        {"production and packing dates", [&](ReportRequest &r) { r.empresa = 1; r.producao = {true, day(6), day(7)}; r.embalagem = {true, day(6), day(8)}; }},
        {"movement and billing", [&](ReportRequest &r) {
             // The movement range runs to the minute, from 07:01 on the 10th to 08:00 on the 11th,
             // while billing takes whole days.
             r.empresa = 1;
             r.movimento = {true, QDateTime(day(10), QTime(7, 1)), QDateTime(day(11), QTime(8, 0))};
             r.faturamento = {true, day(10), day(11)};
         }},
        {"production order and region", [](ReportRequest &r) { r.empresa = 1; r.op = {true, 300}; r.regiao = {true, 10}; }},
    };
    // Both clerks log in before the loop and answer all requests in turn, so the two databases are
    // in use side by side.
    const Clerk onFile = Clerk::logIn(path, QStringLiteral("ANA"), 1);
    const Clerk onServer = Clerk::logIn(twin->uri(), QStringLiteral("ANA"), 1);
    for (const auto &request : requests) {
        SCOPED_TRACE(request.name);
        ReportRequest r;
        request.set(r);
        // Kept in a variable because it is used twice: to see that the request finds something and
        // to compare with the server.
        const QList<Row> rows = onFile.report(r);
        // Two empty lists have no differences, so without this a request that matches nothing
        // would prove nothing.
        EXPECT_FALSE(rows.isEmpty()) << "a request that shows something";
        EXPECT_EQ(differences(rows, onServer.report(r)), "");
        // The summary is asked only to be the same on both sides; it may be empty for a request.
        EXPECT_EQ(differences(onFile.summary(r), onServer.summary(r)), "");
    }
}

// One parameter is enough: the fixture's database is the file, and SetUp adds the server itself.
INSTANTIATE_TEST_SUITE_P(OnTheFileBesideTheServer, FileAndServer, testing::Values(Backend::File), backendName);

} // namespace
