// The demo month against what the shipping report must be able to show: every
// case it treats differently is present, the rows hang together, and a seed
// always gives the same rows.
#include "database/demodata.h"
#include "database/demodatabase.h"
#include "database/demousers.h"
#include "database/erpdatabase.h"

#include "platform/data/localsettings.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/pgclient.h"

#include "serverdatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

using namespace korva;
using sql::Value;

namespace {

// The number of boxes asked of the generator, and the figure that the box-counting cases compare
// with. It is also bound as :BOXES, where the entry lots must number between 0.75 and 0.95 of it,
// that is 225 to 285 for 300 boxes.
constexpr int boxes = 300;

// Builds a new fixture and fills it on each call, so two calls with one seed give two separate
// databases. Tests that just read should go through demoOf, which keeps one database per seed.
std::unique_ptr<sql::Connection> demo(quint32 seed)
{
    auto c = database::createErpFixture();
    database::generateDemoData(*c, {boxes, seed});
    return c;
}

// Gives the first column of the first row and ignores further rows. A result without rows throws
// instead of counting as 0, since many cases expect exactly 0 and would otherwise pass on a
// statement that found nothing to count.
qint64 number(sql::Connection &c, const QString &statement, const sql::Binds &binds = {})
{
    auto cursor = c.query(statement, binds);
    if (!cursor->next())
        throw std::runtime_error("no row: " + statement.toStdString());
    return cursor->value(0).toInteger();
}

// Collects the first column in the order the cursor delivers it, so a statement whose result is
// compared with a list needs its own ORDER BY. No rows give an empty list, which is a valid answer
// for a user without grants.
QList<int> numbers(sql::Connection &c, const QString &statement, const sql::Binds &binds)
{
    QList<int> list;
    // The cursor is declared in the loop head so that it lives just as long as the reading; next()
    // both moves to the first row and ends the loop.
    for (auto cursor = c.query(statement, binds); cursor->next();)
        list << int(cursor->value(0).toInteger());
    return list;
}

// Exactly suits totals that are fixed by design and counts of offending rows, which must be 0.
// AtLeastOne suits a situation that has to occur somewhere in the rows, however often the seed
// makes it occur.
enum class Expect { Exactly, AtLeastOne };

struct Case {
    const char *name;
    // BOXES is bound for every query by the test, although MostBoxesWithOneEntryLot is the one
    // that names it. The query has to return a row, or number() throws.
    const char *query; // one number
    Expect expect;
    // Compared for Exactly alone. The AtLeastOne cases leave it at 0 and are checked against a
    // fixed minimum of 1.
    qint64 value = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing parameter would be printed as the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Cases expecting 0 select the rows that break a rule, so their conditions are negated; a
// comparison with NULL is not true and leaves the row uncounted. LTRIM(text, set) IS NULL means
// that every character belongs to the set, because trimming them all away leaves an empty string,
// which is NULL here: 'ABC1D23' passes the plate check piece by piece as 'ABC', '1', 'D' and '23'.
// SixRegionsFourTeams packs two counts into one number, 6 * 10 + 4 = 64.
const Case cases[] = {
    {"ExactBoxCount", "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE", Expect::Exactly, boxes},
    {"ViewRowPerBox", "SELECT COUNT(*) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO", Expect::Exactly, boxes},
    {"ViewDistinctBoxes", "SELECT COUNT(DISTINCT ID_ITEM_PEDIDO_LOTE) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO", Expect::Exactly, boxes},
    {"FourCompanies", "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CIDADE IS NOT NULL AND UF IS NOT NULL AND SIF IS NOT NULL",
     Expect::Exactly, 4},
    {"CompanyWithoutParameters",
     "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA E WHERE NOT EXISTS "
     "(SELECT 1 FROM KORVA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA) AND E.CODIGO_EMPRESA = 3",
     Expect::Exactly, 1},
    {"ParametersOfEachMode",
     "SELECT COUNT(*) FROM KORVA_VEN.PARAMETROS WHERE "
     "(CODIGO_EMPRESA = 1 AND FILTRO_DIGITACAO_PEDIDO = 'R' AND EXIBE_PROD_EXPEDICAO = 1) OR "
     "(CODIGO_EMPRESA = 2 AND FILTRO_DIGITACAO_PEDIDO = 'E' AND EXIBE_PROD_EXPEDICAO = 0) OR "
     "(CODIGO_EMPRESA = 4 AND FILTRO_DIGITACAO_PEDIDO IS NULL AND EXIBE_PROD_EXPEDICAO IS NULL)",
     Expect::Exactly, 3},
    {"CompanyWithoutLogo", "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE LOGOTIPO IS NULL", Expect::Exactly, 1},
    {"TraceCodeMasks", "SELECT COUNT(*) FROM KORVA_PCP.PARAMETROS_RASTREABILIDADE WHERE CODIGO_EMPRESA IN (1, 2)",
     Expect::Exactly, 2},
    {"SixRegionsFourTeams",
     "SELECT (SELECT COUNT(*) FROM KORVA_FIN.REGIAO_VENDA) * 10 + (SELECT COUNT(*) FROM KORVA_VEN.EQUIPE_VENDA) FROM DUAL",
     Expect::Exactly, 64},
    {"BoxesOfEveryCompany", "SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO", Expect::Exactly, 4},
    {"OrderWithoutManifest", "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NULL", Expect::AtLeastOne},
    {"ManifestOfTheOrdersCompany",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO P, KORVA_VEN.ROMANEIO R "
     "WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND P.CODIGO_EMPRESA <> R.CODIGO_EMPRESA",
     Expect::Exactly, 0},
    {"OrderWithTwoInvoices",
     "SELECT COUNT(*) FROM (SELECT SEQUENCIAL_PEDIDO FROM KORVA_MAT.NOTA_SAIDA GROUP BY SEQUENCIAL_PEDIDO HAVING COUNT(*) = 2)",
     Expect::AtLeastOne},
    {"OrderWithOneInvoice",
     "SELECT COUNT(*) FROM (SELECT SEQUENCIAL_PEDIDO FROM KORVA_MAT.NOTA_SAIDA GROUP BY SEQUENCIAL_PEDIDO HAVING COUNT(*) = 1)",
     Expect::AtLeastOne},
    {"OrderWithoutInvoice",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO P WHERE NOT EXISTS "
     "(SELECT 1 FROM KORVA_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
     Expect::AtLeastOne},
    {"InvoicesExactlyForInvoicedOrders",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO P WHERE "
     "(P.DATA_FATURAMENTO IS NULL AND EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) OR "
     "(P.DATA_FATURAMENTO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))",
     Expect::Exactly, 0},
    {"InvoiceOnTheOrdersManifest",
     "SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA N, KORVA_VEN.PEDIDO P "
     "WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND N.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
     Expect::AtLeastOne},
    {"InvoiceManifestOfTheOrdersCompany",
     "SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA N, KORVA_VEN.ROMANEIO R "
     "WHERE N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND N.CODIGO_EMPRESA <> R.CODIGO_EMPRESA",
     Expect::Exactly, 0},
    {"InvoicingAtMidnight", "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE DATA_FATURAMENTO <> TRUNC(DATA_FATURAMENTO)",
     Expect::Exactly, 0},
    {"OrdersInTheMonth",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE DATA_EMISSAO < TO_DATE('16/11/2026', 'DD/MM/YYYY') "
     "OR DATA_EMISSAO >= TO_DATE('16/12/2026', 'DD/MM/YYYY') OR DATA_FATURAMENTO >= TO_DATE('16/12/2026', 'DD/MM/YYYY')",
     Expect::Exactly, 0},
    {"OrdersWithRegionAndTeam",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_REGIAO_VENDA IS NULL OR ID_EQUIPE_VENDA IS NULL",
     Expect::Exactly, 0},
    {"OrdersOfKnownCustomersAndAgents",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO P WHERE "
     "NOT EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE) OR "
     "NOT EXISTS (SELECT 1 FROM KORVA_FIN.REPRESENTANTE R WHERE R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE)",
     Expect::Exactly, 0},
    {"LongObservationWithLeadingBlanks",
     "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE LENGTH(OBSERVACAO) > 100 AND OBSERVACAO LIKE ' %'", Expect::AtLeastOne},
    {"ShortObservation", "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE LENGTH(OBSERVACAO) <= 100", Expect::AtLeastOne},
    {"NoObservation", "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE OBSERVACAO IS NULL", Expect::AtLeastOne},
    {"ManifestWithoutPlate", "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO WHERE PLACA_VEICULO IS NULL", Expect::AtLeastOne},
    {"ManifestWithoutSeal", "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO WHERE NUMERO_LACRE IS NULL", Expect::AtLeastOne},
    {"ManifestWithContainer", "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO WHERE NUMERO_CONTAINER IS NOT NULL", Expect::AtLeastOne},
    {"ManifestWithoutContainer", "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO WHERE NUMERO_CONTAINER IS NULL", Expect::AtLeastOne},
    {"MercosulPlates",
     "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO WHERE PLACA_VEICULO IS NOT NULL AND NOT (LENGTH(PLACA_VEICULO) = 7 "
     "AND LTRIM(SUBSTR(PLACA_VEICULO, 1, 3), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') IS NULL "
     "AND LTRIM(SUBSTR(PLACA_VEICULO, 4, 1), '0123456789') IS NULL "
     "AND LTRIM(SUBSTR(PLACA_VEICULO, 5, 1), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') IS NULL "
     "AND LTRIM(SUBSTR(PLACA_VEICULO, 6, 2), '0123456789') IS NULL)",
     Expect::Exactly, 0},
    {"DriversAreEmployeesWithoutUser",
     "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO R WHERE R.CODIGO_MOTORISTA IS NOT NULL AND NOT EXISTS "
     "(SELECT 1 FROM KORVA_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA AND F.USERNAME IS NULL)",
     Expect::Exactly, 0},
    {"ManifestWithDriver", "SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO WHERE CODIGO_MOTORISTA IS NOT NULL", Expect::AtLeastOne},
    {"BoxNumbersOfSeventeenDigitsEndingInTheUnit",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE WHERE LENGTH(NUMERO_CAIXA) <> 17 "
     "OR LTRIM(NUMERO_CAIXA, '0123456789') IS NOT NULL OR SUBSTR(NUMERO_CAIXA, 15) NOT IN ('001', '002')",
     Expect::Exactly, 0},
    {"DistinctBoxNumbers", "SELECT COUNT(DISTINCT NUMERO_CAIXA) FROM KORVA_VEN.ITEM_PEDIDO_LOTE", Expect::Exactly, boxes},
    {"WeightsOfThreeDecimalsInRange",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE WHERE PESO < 8 OR PESO > 35 OR PESO <> ROUND(PESO, 3) OR QUANTIDADE < 1",
     Expect::Exactly, 0},
    {"MovedAfterProductionAtATimeOfDay",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE WHERE DATA_MOVIMENTACAO < DATA_PRODUCAO "
     "OR DATA_MOVIMENTACAO = TRUNC(DATA_MOVIMENTACAO) OR DATA_PRODUCAO <> TRUNC(DATA_PRODUCAO)",
     Expect::Exactly, 0},
    {"BoxOnAShelf",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, KORVA_PCP.ITEM_PRATELEIRA IP, KORVA_PCP.PRATELEIRA P "
     "WHERE IPL.ID_ITEM_PRATELEIRA = IP.ID_ITEM_PRATELEIRA AND IP.ID_PRATELEIRA = P.ID_PRATELEIRA",
     Expect::AtLeastOne},
    {"BoxOffTheShelves", "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PRATELEIRA IS NULL", Expect::AtLeastOne},
    {"HindquarterBox",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, KORVA_VEN.PRODUTO P "
     "WHERE IPL.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND P.TIPO_PECA = 4",
     Expect::AtLeastOne},
    {"QuarteredBoxTracedToASlaughterRecord",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, KORVA_PCP.LOTE_ENTRADA LE, KORVA_PCP.QUARTEIO Q, "
     "KORVA_PEC.REGISTRO_ABATE RA, KORVA_VEN.PRODUTO P WHERE LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE "
     "AND Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA AND Q.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE "
     "AND RA.ID_LOTE_ABATE = LE.ID_LOTE_ABATE AND Q.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND P.TIPO_CLASSIFICACAO = 'CCO'",
     Expect::AtLeastOne},
    {"SubstitutedProduct",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, KORVA_VEN.ITEM_PEDIDO ITP "
     "WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = ITP.SEQUENCIAL_ITEM_PEDIDO AND IPL.SEQUENCIAL_PRODUTO <> ITP.SEQUENCIAL_PRODUTO",
     Expect::AtLeastOne},
    {"SubstitutionKeepsTheLine",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, KORVA_VEN.ITEM_PEDIDO ITP, KORVA_VEN.PRODUTO SHIPPED, "
     "KORVA_VEN.PRODUTO ORDERED WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = ITP.SEQUENCIAL_ITEM_PEDIDO "
     "AND IPL.SEQUENCIAL_PRODUTO = SHIPPED.SEQUENCIAL_PRODUTO AND ITP.SEQUENCIAL_PRODUTO = ORDERED.SEQUENCIAL_PRODUTO "
     "AND SHIPPED.SEQUENCIAL_LINHA <> ORDERED.SEQUENCIAL_LINHA",
     Expect::Exactly, 0},
    {"BoxWithoutEntryLot",
     "SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL WHERE NOT EXISTS "
     "(SELECT 1 FROM KORVA_PCP.LOTE_ENTRADA LE WHERE LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE)",
     Expect::AtLeastOne},
    {"MostBoxesWithOneEntryLot",
     "SELECT CASE WHEN COUNT(*) = COUNT(DISTINCT ID_ITEM_PEDIDO_LOTE) AND COUNT(*) BETWEEN 0.75 * :BOXES AND 0.95 * :BOXES "
     "THEN 1 ELSE 0 END FROM KORVA_PCP.LOTE_ENTRADA",
     Expect::Exactly, 1},
    {"EntryLotOfTheBoxProduct",
     "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.ITEM_PEDIDO_LOTE IPL "
     "WHERE LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE AND (LE.SEQUENCIAL_PRODUTO <> IPL.SEQUENCIAL_PRODUTO "
     "OR LE.PESO <> IPL.PESO OR LE.QUANTIDADE <> IPL.QUANTIDADE OR TRUNC(LE.DATA_IMPRESSA) <> IPL.DATA_PRODUCAO)",
     Expect::Exactly, 0},
    {"ItemWithTraceCode",
     "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_PCP.ITEM_TABELA_PCP IT "
     "WHERE LE.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP AND IT.RASTREABILIDADE IS NOT NULL",
     Expect::AtLeastOne},
    {"ItemWithoutTraceCode",
     "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_PCP.ITEM_TABELA_PCP IT "
     "WHERE LE.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP AND IT.RASTREABILIDADE IS NULL",
     Expect::AtLeastOne},
    {"EntryLotWithoutProductionTableItem", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE ID_ITEM_TABELA_PCP IS NULL",
     Expect::AtLeastOne},
    {"ProductionTableOfTheOrdersCompany",
     "SELECT COUNT(*) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO V, KORVA_PCP.TABELA_PCP T "
     "WHERE V.ID_TABELA_PCP = T.ID_TABELA_PCP AND V.CODIGO_EMPRESA <> T.CODIGO_EMPRESA",
     Expect::Exactly, 0},
    {"TracedSlaughterLot", "SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE RASTREADO = 1", Expect::AtLeastOne},
    {"UntracedSlaughterLot", "SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE RASTREADO = 0", Expect::AtLeastOne},
    {"SlaughterLotOriginsWithCityAndState",
     "SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE ORIGEM NOT LIKE '% - %/__'", Expect::Exactly, 0},
    {"ExternalEntryLot", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE ORIGEM = 'E'", Expect::AtLeastOne},
    {"OwnEntryLot", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE ORIGEM = 'P'", Expect::AtLeastOne},
    {"EntryLotWithoutStandardWeight", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE PESO_PADRAO_REAL IS NULL",
     Expect::AtLeastOne},
    {"TareInRange", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE NOT TARA_TOTAL BETWEEN 0.3 AND 1.2", Expect::Exactly, 0},
    {"PrintedAfterMidnight", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE DATA_IMPRESSA <> TRUNC(DATA_IMPRESSA)",
     Expect::AtLeastOne},
    {"EntryLotWithoutSlaughterDate", "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE DATA_ABATE IS NULL", Expect::AtLeastOne},
    {"SlaughterDateFromTheRecordsOtherwise",
     "SELECT COUNT(*) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO WHERE NUMERO_LOTE IS NOT NULL AND DATA_ABATE_LOTE_ENTRADA IS NULL",
     Expect::Exactly, 0},
    {"ShelfLifeOfChilledAndFrozen",
     "SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO P WHERE LE.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
     "AND LE.DATA_VALIDADE - TRUNC(LE.DATA_IMPRESSA) <> CASE WHEN P.DESCRICAO LIKE '%Congelad%' THEN 180 ELSE 30 END",
     Expect::Exactly, 0},
    {"FrozenBox",
     "SELECT COUNT(*) FROM KORVA_VEN.V_LOTE_ABATE_ROMANEIO WHERE CODIGO_LINHA = 7 AND DATA_VALIDADE IS NOT NULL",
     Expect::AtLeastOne},
};

// Two seeds: the cases must not depend on lucky draws.
const quint32 seeds[] = {database::DemoSize{}.seed, 8};

// Generating a database for each case would repeat the same work for every query, so the first
// request for a seed builds it and later ones share it. Tests that use it must only read, as a
// changed row would be seen by whichever test runs next.
sql::Connection &demoOf(quint32 seed)
{
    // Being static, the map keeps the connections open until the program ends, so the returned
    // references stay valid in all the tests.
    static std::map<quint32, std::unique_ptr<sql::Connection>> databases;
    // Indexing inserts a null pointer for a seed not seen before, and the reference lets the
    // assignment below fill that very slot. If demo() throws, the slot stays null and the next
    // caller tries again.
    auto &c = databases[seed];
    if (!c)
        c = demo(seed);
    return *c;
}

// The parameter pairs one case with one seed. Case is copied into the tuple, which is cheap and
// sound because its pointers refer to string literals.
class DemoData : public ::testing::TestWithParam<std::tuple<Case, quint32>>
{
};

// Runs one query on the database of one seed. The query text is added to the failure message,
// since the case name alone doesn't show which condition was counted.
TEST_P(DemoData, Holds)
{
    const auto &[c, seed] = GetParam();
    const qint64 value = number(demoOf(seed), QString::fromUtf8(c.query), {{"BOXES", boxes}});
    if (c.expect == Expect::Exactly)
        EXPECT_EQ(value, c.value) << c.query;
    else
        EXPECT_GE(value, 1) << c.query;
}

// Combine forms every pairing of a case and a seed, so a new entry in either array is tested
// without further changes here.
INSTANTIATE_TEST_SUITE_P(Cases, DemoData, ::testing::Combine(::testing::ValuesIn(cases), ::testing::ValuesIn(seeds)),
                         [](const ::testing::TestParamInfo<DemoData::ParamType> &info) {
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores. ExactBoxCount with seed 8 becomes ExactBoxCount_seed8,
                             // so case names must differ from one another, and so must the seeds.
                             return std::string(std::get<0>(info.param).name) + "_seed"
                                 + std::to_string(std::get<1>(info.param));
                         });

// Reads the bitmap headers byte by byte instead of decoding the images, so that the size, the
// pixel offset and the colour depth are each checked on their own.
TEST(DemoDataRows, LogosAreSmall24BitBitmaps)
{
    sql::Connection *db = &demoOf(seeds[0]);
    QList<QByteArray> logos;
    // Ordering by the image itself puts equal logos next to each other, which the comparison of
    // neighbours at the end of the test relies on.
    for (auto cursor = db->query("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA WHERE LOGOTIPO IS NOT NULL ORDER BY 1"); cursor->next();)
        logos << cursor->value(0).toBlob();
    // Four companies less the one without a logo. It is an ASSERT because the list is indexed up
    // to 2 further down.
    ASSERT_EQ(logos.size(), 3);
    // Bitmap headers store numbers with the lowest byte first, so the loop starts at the highest
    // byte and shifts it up as the lower ones follow. The bytes 36 18 00 00 (hexadecimal) give 0,
    // 0, 0x18 and then 0x1836, which is 6198.
    auto le = [](const QByteArray &b, int at, int size) {
        quint32 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | quint8(b[at + i]);
        return v;
    };
    for (const QByteArray &bmp : logos) {
        // The file header takes 14 bytes and the information header 40. The test has to stop here
        // if they are not all present, because the reads below index up to byte 29 without a check
        // of their own.
        ASSERT_GE(bmp.size(), 54);
        EXPECT_TRUE(bmp.startsWith("BM"));
        // The fields read from here on are the file size at offset 2, the start of the pixels at
        // 10, the width at 18, the height at 22 and the bits per pixel at 28, which takes two
        // bytes instead of four.
        EXPECT_EQ(le(bmp, 2, 4), quint32(bmp.size()));
        EXPECT_EQ(le(bmp, 10, 4), 54u);
        EXPECT_EQ(le(bmp, 18, 4), 64u);
        EXPECT_EQ(le(bmp, 22, 4), 32u);
        EXPECT_EQ(le(bmp, 28, 2), 24u);
        // A row of 64 pixels takes 64 * 3 = 192 bytes, already a multiple of four, so the format
        // adds no padding. With 32 rows the file has 54 + 6144 = 6198 bytes. Another width might
        // need padding in this sum.
        EXPECT_EQ(bmp.size(), 54 + 64 * 3 * 32);
    }
    // Since the logos come sorted, two comparisons of neighbours are enough: if the first equalled
    // the third, the second would equal both.
    EXPECT_NE(logos[0], logos[1]);
    EXPECT_NE(logos[1], logos[2]);
}

// Compares the stored rows with the list in demoUsers(), so a change to a user there has to reach
// the employee table and the three grant tables alike.
TEST(DemoDataRows, DemoUsersHaveTheirEmployeeRowsAndGrants)
{
    sql::Connection *db = &demoOf(seeds[0]);
    for (const database::DemoUser &user : database::demoUsers()) {
        // Every failure in this pass of the loop then carries the user's name, which the bare
        // comparisons of numbers would not show.
        SCOPED_TRACE(user.name.toStdString());
        const sql::Binds name{{"NAME", user.name}};
        auto employee = db->query("SELECT NOME, VISUALIZAR_REGIOES FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = :NAME", name);
        // An empty full name marks a user who must have no employee row at all. For the others the
        // ASSERT keeps the two reads below from running without a row.
        if (user.fullName.isEmpty()) {
            EXPECT_FALSE(employee->next());
        } else {
            ASSERT_TRUE(employee->next());
            EXPECT_EQ(employee->value(0).toText(), user.fullName);
            EXPECT_EQ(employee->value(1).toInteger(), user.seesAllRegions);
        }
        // The grants are read in ascending order and compared as lists, so regions, teams and
        // companies must be written in ascending order in demoUsers(). A user without grants is
        // expected to have an empty list, and a repeated grant would show up as a difference.
        EXPECT_EQ(numbers(*db, "SELECT SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN.REGIAO_USUARIO WHERE USUARIO = :NAME ORDER BY 1", name),
                  user.regions);
        EXPECT_EQ(numbers(*db, "SELECT ID_EQUIPE_VENDA FROM KORVA_VEN.EQUIPE_VENDA_USUARIO WHERE USERNAME = :NAME ORDER BY 1", name),
                  user.teams);
        EXPECT_EQ(numbers(*db, "SELECT CODIGO_EMPRESA FROM KORVA.USUARIO_EMPRESA WHERE USERNAME = :NAME ORDER BY 1", name),
                  user.companies);
    }
}

// Every row of every table the generator fills, as text.
QString dump(sql::Connection &c)
{
    // A table that the generator starts to fill belongs in this list too; otherwise neither the
    // seed test nor the server test would notice a difference in it. The listed order is part of
    // the text.
    static const char *const tables[] = {
        "KORVA_FIS.EMPRESA",        "KORVA_VEN.PARAMETROS",        "KORVA_PCP.PARAMETROS_RASTREABILIDADE",
        "KORVA_FIN.REGIAO_VENDA",   "KORVA_VEN.EQUIPE_VENDA",      "KORVA_RH.FUNCIONARIO",
        "KORVA_FIN.REGIAO_USUARIO", "KORVA_VEN.EQUIPE_VENDA_USUARIO", "KORVA.USUARIO_EMPRESA",
        "KORVA_FIN.CLIENTE",        "KORVA_FIN.REPRESENTANTE",     "KORVA_VEN.LINHA",
        "KORVA_VEN.PRODUTO",        "KORVA_VEN.ROMANEIO",          "KORVA_VEN.PEDIDO",
        "KORVA_VEN.ITEM_PEDIDO",    "KORVA_PCP.PRATELEIRA",        "KORVA_PCP.ITEM_PRATELEIRA",
        "KORVA_VEN.ITEM_PEDIDO_LOTE", "KORVA_MAT.NOTA_SAIDA",      "KORVA_PCP.TABELA_PCP",
        "KORVA_PCP.ITEM_TABELA_PCP", "KORVA_PEC.LOTE_ABATE",       "KORVA_PEC.REGISTRO_ABATE",
        "KORVA_PCP.LOTE_ENTRADA",   "KORVA_PCP.QUARTEIO",
    };
    QString text;
    for (const char *table : tables) {
        text += QLatin1String(table) + u'\n';
        // The text can be compared only if rows come in a fixed order, so the first two columns
        // together must tell the rows of a table apart. Each listed table therefore needs at least
        // two columns.
        auto cursor = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        while (cursor->next()) {
            for (int i = 0; i < int(cursor->columns().size()); ++i) {
                // Blobs are written as hexadecimal digits, since their bytes are not text and
                // could contain the separators. The bar after each value keeps column borders
                // visible: 'ab' and 'c' give ab|c| while 'a' and 'bc' give a|bc|.
                const Value v = cursor->value(i);
                text += (v.isBlob() ? QString::fromLatin1(v.toBlob().toHex()) : v.toText()) + u'|';
            }
            text += u'\n';
        }
    }
    return text;
}

// Each dump comes from a newly generated database. Going through demoOf would compare a cached
// database with itself and prove nothing about the generator.
TEST(DemoDataSeed, SameSeedSameRowsOtherSeedOtherRows)
{
    const QString first = dump(*demo(7));
    // Guards against comparing two nearly empty dumps, which would be equal as well. The 26 table
    // names alone give 26 line ends, far below the 600 that must be exceeded.
    EXPECT_GT(first.count(u'\n'), boxes * 2);
    EXPECT_EQ(dump(*demo(7)), first);
    EXPECT_NE(dump(*demo(8)), first);
}

// The demo built on a server, its rows sent with COPY: the file's rows, value
// for value, read by the demo administrator with the password it was given.
TEST(ServerDemo, HoldsTheRowsOfTheFileDemo)
{
    // Without a server to run on, the test is reported as skipped and not as failed.
    const auto server = korva::test::ServerDatabase::create(QStringLiteral("demo_rows"));
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    // The ERP's accounts belong to the whole server: this test's alone while it runs.
    const auto accounts = server->holdAccounts(7307);
    // Schema accounts, the role and the demo users are all roles to PostgreSQL and outlive the
    // database they were made for. They are dropped before the build, in case an interrupted run
    // left them behind, and again after it.
    QStringList roles = database::erpSchemaAccounts() << QLatin1String(database::erpRole);
    for (const database::DemoUser &user : database::demoUsers())
        roles << user.name;
    server->dropRoles(roles);
    const QString password = server->makeUser("DEMO_DBA");
    // The quotes keep the capitals, as PostgreSQL folds an unquoted name to lower case. This must
    // come before the build, which logs in with this account.
    server->administer()->run("ALTER ROLE \"DEMO_DBA\" SUPERUSER");
    QTemporaryDir dir;
    // A settings file in the temporary directory keeps the stored password out of the user's own
    // settings. The directory is declared first and so is removed after the settings object is
    // gone.
    data::LocalSettings settings(dir.filePath("korva.ini"));

    // Size and seed have to match those of demoOf(seeds[0]), or the two dumps at the end could not
    // be equal.
    database::createServerDemoDatabase(server->uri(), "demo_dba", password, {boxes, seeds[0]}, settings);
    // The password is read back from the settings and not known to the test, so this login also
    // shows that the build stored a working one for the administrator.
    auto administrator = sql::Connection::open(server->uri(), "KORVA$ADMIN", settings.storedPassword("KORVA$ADMIN"));
    const QString onServer = dump(*administrator);
    // Both dumps go through the same function and the same SQL, so a difference in number format,
    // dates, blobs or sort order on the server fails the test just as a missing row does.
    EXPECT_EQ(onServer, dump(demoOf(seeds[0])));
    server->dropRoles(roles);
}

} // namespace
