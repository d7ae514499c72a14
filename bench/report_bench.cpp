// How long the layout of a month of shipping takes and how much memory its
// pages hold: 300,000 detail lines of ten fields under four group levels
// (order, product line, product, production date) with four sums in every
// group footer, grand totals and "Página X de Y". The database and the
// query's rows are made untimed; the generation is timed.
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/document.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"
#include "platform/sql/connection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace korva;
using namespace korva::report;

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

void buildReport(Report &report, Pipeline &pipeline)
{
    report.setPipeline(&pipeline);
    report.pageHeader()->setHeight(46.6);
    (new Label(report.pageHeader(), "titulo", "Conferência de Expedição - Analítico"))->setGeometry(60, 2, 137, 8);
    (new Line(report.pageHeader(), "linha"))->setGeometry(0, 12, 197, 1);
    report.pageFooter()->setHeight(9.5);
    (new SystemVariable(report.pageFooter(), "data", SystemVariable::Kind::PrintDateTime))->setGeometry(120, 1, 40, 4);
    (new SystemVariable(report.pageFooter(), "pagina", SystemVariable::Kind::PageOfPages))->setGeometry(160, 1, 37, 4);

    const QStringList breaks{"PEDIDO", "LINHA", "PRODUTO", "PRODUCAO"};
    const QStringList summed{"PESO", "PESO_BRUTO", "QTDE", "QUANTIDADE"};
    for (int level = 0; level < 4; ++level) {
        Group *group = report.addGroup(QStringLiteral("grupo%1").arg(level), breaks[level]);
        group->header()->setHeight(level < 2 ? 6 : 0);
        if (level < 2)
            (new DataText(group->header(), {}, breaks[level]))->setGeometry(0, 1, 60, 4);
        group->footer()->setHeight(5);
        group->footer()->setDynamicHeight(true);
        (new Label(group->footer(), {}, QStringLiteral("Total:")))->setGeometry(0, 0.5, 30, 4);
        for (int i = 0; i < 4; ++i) {
            auto *sum = new Sum(group->footer(), {}, summed[i]);
            sum->setResetGroup(group);
            sum->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
            sum->setGeometry(80 + i * 20, 0.5, 20, 4);
            sum->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
    Band *detail = report.detail();
    detail->setHeight(3.4);
    detail->setDynamicHeight(true);
    const QStringList fields{"PRODUTO", "DESCRICAO", "LOTE", "PESO", "PESO_BRUTO",
                             "QTDE", "QUANTIDADE", "CAIXA", "PRODUCAO", "SEQ"};
    for (int i = 0; i < fields.size(); ++i) {
        auto *text = new DataText(detail, {}, fields[i]);
        text->setFont(QStringLiteral("Arial"), 7);
        text->setGeometry(i * 19.5, 0, 19, 3.4);
        if (i >= 3 && i <= 6)
            text->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
    }
    report.summary()->setHeight(6);
    for (int i = 0; i < 4; ++i) {
        auto *sum = new Sum(report.summary(), {}, summed[i]);
        sum->setDisplayFormat(QStringLiteral("#,0.000;-#,0.000"));
        sum->setGeometry(80 + i * 20, 1, 20, 4);
    }
}

void layoutShippingMonth(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    auto owner = sql::Connection::create(path, QStringLiteral("SYSTEM"));
    owner->execute(QStringLiteral(
        "CREATE TABLE REMESSA (SEQ NUMBER(8), PEDIDO NUMBER(8), LINHA VARCHAR2(30), PRODUTO NUMBER(8), "
        "DESCRICAO VARCHAR2(60), LOTE VARCHAR2(30), PRODUCAO DATE, PESO NUMBER(12,3), PESO_BRUTO NUMBER(12,3), "
        "QTDE NUMBER(8), QUANTIDADE NUMBER(8), CAIXA VARCHAR2(20))"));
    owner->execute(QStringLiteral("CREATE TABLE DIGITO (N NUMBER(1))"));
    for (int d = 0; d < 10; ++d)
        owner->execute(QStringLiteral("INSERT INTO DIGITO SELECT %1 FROM DUAL").arg(d));
    // Row numbers 1..rows from a cross join of digits; the statement names it K.
    const QString numbers = QStringLiteral(
        "(SELECT A.N * 100000 + B.N * 10000 + C.N * 1000 + D.N * 100 + E.N * 10 + F.N + 1 K "
        "FROM DIGITO A, DIGITO B, DIGITO C, DIGITO D, DIGITO E, DIGITO F)");
    owner->execute(QStringLiteral(
        "INSERT INTO REMESSA SELECT K, TRUNC((K - 1) / 3000), 'LINHA ' || MOD(TRUNC((K - 1) / 600), 5), "
        "TRUNC((K - 1) / 60), 'PRODUTO ' || TRUNC((K - 1) / 60), 'LOTE ' || MOD(K, 97), "
        "TO_DATE('2026-12-01', 'YYYY-MM-DD') + MOD(TRUNC((K - 1) / 20), 3), 10 + MOD(K, 1000) / 100, "
        "10.5 + MOD(K, 1000) / 100, 1, MOD(K, 7) + 1, 'CX' || K FROM ")
                   + numbers + QStringLiteral(" WHERE K <= ") + QString::number(rows));
    KorvaDbHandle handle = data::Session::defaultSession().openHandle(path, {}, {});
    {
        data::Database database(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);
        data::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT * FROM REMESSA ORDER BY SEQ")});
        query.open();
        query.recordCount(); // rows are read untimed
        Pipeline pipeline(nullptr, QStringLiteral("remessa"));
        pipeline.setQuery(&query);
        Report report;
        buildReport(report, pipeline);

        int pages = 0;
        double megabytes = 0;
        double residentMegabytes = 0;
        for (auto _ : state) {
            const qint64 before = residentBytes();
            QElapsedTimer timer;
            timer.start();
            auto document = report.generate();
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            pages = document->pageCount();
            megabytes = double(document->approximateBytes()) / (1024.0 * 1024.0);
            residentMegabytes = double(residentBytes() - before) / (1024.0 * 1024.0);
        }
        state.counters["pages"] = pages;
        state.counters["pages_MB"] = megabytes;
        state.counters["rss_growth_MB"] = residentMegabytes;
        state.counters["lines/s"] =
            benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
        database.close();
    }
    data::Session::defaultSession().closeHandle(handle);
}

} // namespace

BENCHMARK(layoutShippingMonth)->Arg(300000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
