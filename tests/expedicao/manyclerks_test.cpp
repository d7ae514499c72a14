// Clerks on one ERP database at once: each session keeps its own company,
// hand-over rows and the regions and teams its user may see, and a report
// reads the shipments as they stood when it ran while another session
// records more.
#include "clerk.h"
#include "reportfixture.h"

#include <atomic>
#include <thread>

using namespace korva;
using namespace korva::expedicao;
using namespace korva::expedicao::test;

namespace {

class ManyClerks : public ReportDatabase
{
protected:
    Clerk logIn(const QString &user, int company, int language) { return Clerk::logIn(path, user, company, language); }

    static QStringList distinct(const QList<Row> &rows, const QString &name)
    {
        QStringList values = column(rows, name);
        values.removeDuplicates();
        values.sort();
        return values;
    }

    // The DBA's own connection, for recording shipments beside the clerks.
    std::unique_ptr<sql::Connection> dba()
    {
        return server ? server->logIn(QString::fromLatin1(korva::test::erpDba)) : sql::Connection::open(path, QString(), QString());
    }
};

TEST_P(ManyClerks, EachSessionKeepsItsCompanyHandOverAndVisibility)
{
    const Clerk ana = logIn(QStringLiteral("ANA"), 2, 2);
    const Clerk bruno = logIn(QStringLiteral("BRUNO"), 1, 3);
    const Clerk carla = logIn(QStringLiteral("CARLA"), 2, 1);
    const QString handOver = QStringLiteral("SELECT COUNT(*) || ' ' || MAX(CASE WHEN name = '*BDE*USER NAME' THEN c_value END) || ' ' || "
                                            "MAX(CASE WHEN name = '*BDE*LANGUAGE' THEN c_value END) "
                                            "FROM korva.korva_session WHERE name LIKE '*BDE*%'");
    EXPECT_EQ(ana.one(handOver), "4 ANA 2");
    EXPECT_EQ(bruno.one(handOver), "4 BRUNO 3");
    EXPECT_EQ(carla.one(handOver), "4 CARLA 1");
    const QString company = QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL");
    EXPECT_EQ(ana.one(company), "2");
    EXPECT_EQ(bruno.one(company), "1");
    EXPECT_EQ(carla.one(company), "2");

    ReportRequest regions;
    regions.empresa = 1;
    regions.unidadeFabril = {true, QStringLiteral("001")};
    ReportRequest teams;
    teams.empresa = 2;
    teams.romaneio = {true, 7100};
    EXPECT_EQ(distinct(bruno.report(regions), QStringLiteral("NUMERO_PEDIDO")), QStringList({"8000", "8001"}));
    EXPECT_EQ(distinct(carla.report(teams), QStringLiteral("CAIXA")), QStringList({"00045600000006003"}));
    EXPECT_EQ(distinct(ana.report(regions), QStringLiteral("NUMERO_PEDIDO")), QStringList({"8000", "8001", "8002"}));
    EXPECT_EQ(distinct(ana.report(teams), QStringLiteral("CAIXA")), QStringList({"00045600000006003", "00045600000008003"}));
    EXPECT_EQ(distinct(bruno.report(teams), QStringLiteral("CAIXA")), QStringList{}); // in no team

    // One clerk's hand-over rows go with its own consumption only.
    ana.connection().execute(QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    EXPECT_EQ(ana.one(handOver).left(2), "0 ");
    EXPECT_EQ(bruno.one(handOver), "4 BRUNO 3");
}

// A failed posting leaves its inconsistencies to the clerk who asked for it,
// even where the server undid the failed statement's transaction.
TEST_P(ManyClerks, EachClerksFailedPostingLeavesItsOwnInconsistencies)
{
    const Clerk ana = logIn(QStringLiteral("ANA"), 1, 1);
    const Clerk bruno = logIn(QStringLiteral("BRUNO"), 1, 1);
    const auto post = [](const Clerk &clerk, int invoice) {
        try {
            clerk.connection().execute(
                QStringLiteral("BEGIN KORVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA_NOTA(%1); END;").arg(invoice));
        } catch (const sql::SqlError &error) {
            return error.text();
        }
        return QStringLiteral("posted");
    };
    EXPECT_TRUE(post(ana, 55001).startsWith("ORA-20900: CTB_ONLINE"));
    EXPECT_TRUE(post(bruno, 55003).startsWith("ORA-20900: CTB_ONLINE"));
    const QString record = QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    ana.connection().execute(record);
    bruno.connection().execute(record);
    const QString recorded = QStringLiteral("SELECT COUNT(*) || ' ' || MIN(DOCUMENTO) || ' ' || MAX(DOCUMENTO) "
                                            "FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(ana.one(recorded).toStdString(), "2 55001 55001");
    EXPECT_EQ(bruno.one(recorded).toStdString(), "2 55003 55003");
}

// The DBA records boxes of order 8000 two at a time, each pair in one
// transaction, while a clerk asks for the order's report again and again:
// every report holds whole pairs, never fewer than the report before.
TEST_P(ManyClerks, AReportSeesWholeTransactionsWhileShipmentsAreRecorded)
{
    const Clerk ana = logIn(QStringLiteral("ANA"), 1, 1);
    std::atomic<int> recorded = 0;
    std::atomic<bool> stop = false;
    std::atomic<bool> writerDone = false;
    QString writerError; // read once the writer is done
    std::thread writer([&] {
        try {
            auto connection = dba();
            for (int pair = 0; pair < 400 && !stop; ++pair) {
                sql::Connection::Transaction transaction(*connection);
                for (int box = 2 * pair; box < 2 * pair + 2; ++box)
                    connection->execute(QStringLiteral("INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE VALUES (:ID, 80001, 100, :CAIXA, 10, 1, "
                                                       "TO_DATE('07/12/2026', 'DD/MM/YYYY'), NULL, NULL)"),
                                        {{"ID", 1000 + box}, {"CAIXA", QStringLiteral("NOVA%1").arg(box, 4, 10, QLatin1Char('0'))}});
                transaction.commit();
                ++recorded;
            }
        } catch (const std::exception &error) {
            writerError = QString::fromUtf8(error.what());
        }
        writerDone = true;
    });
    ReportRequest request;
    request.empresa = 1;
    request.pedido = {true, 8000};
    const auto newRows = [&] {
        int rows = 0;
        for (const QString &box : column(ana.report(request), QStringLiteral("CAIXA")))
            rows += box.startsWith(QStringLiteral("NOVA"));
        return rows;
    };
    while (recorded == 0 && !writerDone)
        std::this_thread::yield();
    int before = 0;
    for (int i = 0; i < 25; ++i) {
        const int rows = newRows();
        EXPECT_EQ(rows % 4, 0) << "each box is listed once per invoice of its order (two)";
        EXPECT_GE(rows, before);
        before = rows;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(writerError, "");
    EXPECT_EQ(newRows(), 4 * recorded);
}

INSTANTIATE_TEST_SUITE_P(OnBoth, ManyClerks, korva::test::bothBackends(), backendName);

} // namespace
