// How fast exportar_excel2 writes a query to a workbook: 100,000 shipping
// lines of twelve fields (numbers, dates, texts). The database and the
// query's rows are made untimed; the export, up to the closed and renamed
// .xlsx, is timed. The question after the export is answered No.
#include "framework/tf_print_form5.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/sql/connection.h"
#include "recordingmessageservice.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

using namespace korva;

namespace {

// Data, query and form are set up once; the loop repeats just the export, over rows already read
// and into the same workbook path.
void exportShippingLines(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    auto owner = sql::Connection::create(path, QStringLiteral("SYSTEM"));
    owner->execute(QStringLiteral(
        "CREATE TABLE REMESSA (SEQ NUMBER(8), PEDIDO NUMBER(8), LINHA VARCHAR2(30), PRODUTO NUMBER(8), "
        "DESCRICAO VARCHAR2(60), LOTE VARCHAR2(30), PRODUCAO DATE, MOVIMENTO DATE, PESO NUMBER(12,3), "
        "PESO_BRUTO NUMBER(12,3), QUANTIDADE NUMBER(8), CAIXA VARCHAR2(20))"));
    owner->execute(QStringLiteral("CREATE TABLE DIGITO (N NUMBER(1))"));
    for (int d = 0; d < 10; ++d)
        owner->execute(QStringLiteral("INSERT INTO DIGITO SELECT %1 FROM DUAL").arg(d));
    // Six digits joined give K from 0 + 1 to 999,999 + 1, so the table can hold a million rows at
    // most, whatever the argument asks for.
    const QString numbers = QStringLiteral(
        "(SELECT A.N * 100000 + B.N * 10000 + C.N * 1000 + D.N * 100 + E.N * 10 + F.N + 1 K "
        "FROM DIGITO A, DIGITO B, DIGITO C, DIGITO D, DIGITO E, DIGITO F)");
    // Row K = 3601 gets order 1, LINHA 1 (6 mod 5), product 60, LOTE 12, production on 1 December,
    // movement at 12:01 (721 of 1440 minutes), weights 16.01 and 16.51, and quantity 4.
    owner->execute(QStringLiteral(
        "INSERT INTO REMESSA SELECT K, TRUNC((K - 1) / 3000), 'LINHA ' || MOD(TRUNC((K - 1) / 600), 5), "
        "TRUNC((K - 1) / 60), 'PRODUTO ' || TRUNC((K - 1) / 60), 'LOTE ' || MOD(K, 97), "
        "TO_DATE('2026-12-01', 'YYYY-MM-DD') + MOD(TRUNC((K - 1) / 20), 3), "
        "TO_DATE('2026-12-05', 'YYYY-MM-DD') + MOD(K, 1440) / 1440, 10 + MOD(K, 1000) / 100, "
        "10.5 + MOD(K, 1000) / 100, MOD(K, 7) + 1, '000123456789' || K FROM ")
                   + numbers + QStringLiteral(" WHERE K <= ") + QString::number(rows));
    KorvaDbHandle handle = data::Session::defaultSession().openHandle(path, {}, {});
    {
        // The inner block makes the query, the form and the database component go away before the
        // handle they work on is closed.
        data::Database database(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);
        data::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT * FROM REMESSA ORDER BY SEQ")});
        query.open();
        query.recordCount(); // rows are read untimed

        korva::test::RecordingMessageService messages;
        // The service is swapped for the whole process and points at a local object, so the
        // previous one must be put back before this block ends.
        ui::MessageService *previous = ui::setMessageService(&messages);
        framework::TF_Print_Form5 form;
        const QString workbook = dir.filePath(QStringLiteral("remessa.xlsx"));
        double megabytes = 0;
        for (auto _ : state) {
            // Cleared on each pass, because the check below expects exactly one message from this
            // export alone.
            messages.clear();
            // Queued beforehand: the question is asked inside exportar_excel2, which needs its
            // answer before it can return.
            messages.queueAnswer(ui::MessageResult::No);
            QElapsedTimer timer;
            timer.start();
            form.exportar_excel2(query, workbook);
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            // A single message with the completion caption is the sign of success. Another
            // caption, or a second message, marks the run as failed instead of reporting its time.
            if (messages.requests().size() != 1 || messages.requests().first().caption != u".:: Processo Concluído ::.") {
                state.SkipWithError("the export failed");
                break;
            }
            megabytes = double(QFileInfo(workbook).size()) / (1024.0 * 1024.0);
        }
        ui::setMessageService(previous);
        state.counters["xlsx_MB"] = megabytes;
        // With manual time the rate is taken over the seconds set above: three exports of 100,000
        // rows in 6 s in total would show 50,000 rows/s.
        state.counters["rows/s"] =
            benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
        database.close();
    }
    data::Session::defaultSession().closeHandle(handle);
}

} // namespace

BENCHMARK(exportShippingLines)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
