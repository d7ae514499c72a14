// The shipping report's statements: how long building one takes, and how
// long the analytic and synthetic reports of a month take to run and read on
// the demo database at three sizes. Databases are generated once per run.
//
// --versus-sqlite prints, for the month at 100,000 boxes, the statement read
// through a query, row by row with every field's value asked for, next to
// the same translated text stepped by SQLite on the same handle with every
// column read, as table rows.
#include "demologin.h"
#include "demomonth.h"

#include "expedicao/requestchecks.h"
#include "expedicao/statementassembly.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/sql/sqliteconnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

#include <sqlite3.h>

#include <cstdio>

using namespace korva;
using namespace korva::expedicao;

namespace {

using bench::monthRequest;

void assembly(benchmark::State &state)
{
    ReportRequest r = monthRequest(PrintType::Analitico);
    r.romaneio = {true, 5001};
    r.agente = {true, 3};
    r.linhas = {true, QStringLiteral("3, 12, 20")};
    r.movimento = {true, QDateTime(QDate(2026, 11, 16), QTime(0, 0)), QDateTime(QDate(2026, 12, 15), QTime(23, 59))};
    r.codRastreabilidade = true;
    data::Query Q_Expedicao;
    for (auto _ : state) {
        ReportRequest request = r;
        AssembleReportStatement(Q_Expedicao, request);
        benchmark::DoNotOptimize(Q_Expedicao.sql().size());
    }
}

// One logged-in demo database per size, kept for the whole run.
struct DemoLogin {
    QTemporaryDir dir;
    std::unique_ptr<host::ErpSession> session;
};

// Released before main returns: the connections belong to the database layer's session, a static of its own.
QHash<int, std::shared_ptr<DemoLogin>> cache;
std::unique_ptr<data::Database> Data_Base;

DemoLogin &demo(int boxes)
{
    if (auto found = cache.value(boxes))
        return *found;
    auto login = std::make_shared<DemoLogin>();
    login->session = std::make_unique<host::ErpSession>(bench::createDemoLogin(login->dir.path(), boxes));
    cache.insert(boxes, login);
    return *login;
}

void runReport(benchmark::State &state, PrintType type)
{
    // One database component carries the module's name, on the size at hand.
    static int adoptedSize = -1;
    if (adoptedSize != int(state.range(0))) {
        Data_Base.reset();
        DemoLogin &login = demo(int(state.range(0)));
        Data_Base = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        Data_Base->adoptHandle(login.session->handle());
        adoptedSize = int(state.range(0));
    }
    ReportRequest request = monthRequest(type);
    request.Filtro_Digitacao_Pedido = LoadFilterMode(1);
    int rows = 0;
    for (auto _ : state) {
        data::Query Q_Expedicao;
        Q_Expedicao.setDatabaseName(QStringLiteral("Data_Base"));
        ReportRequest r = request;
        AssembleReportStatement(Q_Expedicao, r);
        Q_Expedicao.open();
        rows = Q_Expedicao.recordCount();
    }
    state.counters["rows"] = rows;
}

void analytic(benchmark::State &state)
{
    runReport(state, PrintType::Analitico);
}

void synthetic(benchmark::State &state)
{
    runReport(state, PrintType::Sintetico);
}

// Steps the translated text with the C API, reading each column as its storage class gives it.
int stepRaw(sqlite3 *db, const sql::Translation &translation, const sql::Binds &binds)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = translation.sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        qFatal("prepare: %s", sqlite3_errmsg(db));
    for (size_t i = 0; i < translation.binds.size(); ++i) {
        sql::Value value;
        for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
            if (it.key().compare(translation.binds[i], Qt::CaseInsensitive) == 0)
                value = it.value();
        }
        const int index = int(i) + 1;
        if (value.isNull())
            sqlite3_bind_null(statement, index);
        else if (value.isInteger())
            sqlite3_bind_int64(statement, index, value.toInteger());
        else if (value.isReal() || value.isDate())
            sqlite3_bind_double(statement, index, value.isDate() ? value.toDate().days : value.toDouble());
        else
            sqlite3_bind_text(statement, index, value.toText().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    int rows = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement, c)); break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, c));
                break;
            default: break;
            }
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

// Best of five runs of each, in milliseconds, taken in turns so both see the same load.
template <typename RunA, typename RunB>
std::pair<double, double> bestOfEach(RunA a, RunB b)
{
    double bestA = 1e300;
    double bestB = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        a();
        bestA = std::min(bestA, double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        b();
        bestB = std::min(bestB, double(timer.nsecsElapsed()) / 1e6);
    }
    return {bestA, bestB};
}

int versusSqlite()
{
    constexpr int boxes = 100000;
    DemoLogin &login = demo(boxes);
    Data_Base = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    Data_Base->adoptHandle(login.session->handle());
    sql::Connection &connection = Data_Base->connection();
    const struct {
        const char *name;
        PrintType type;
    } kinds[] = {{"analytic", PrintType::Analitico}, {"synthetic", PrintType::Sintetico}};
    for (const auto &kind : kinds) {
        ReportRequest request = monthRequest(kind.type);
        request.Filtro_Digitacao_Pedido = LoadFilterMode(1);
        data::Query Q_Expedicao;
        Q_Expedicao.setDatabaseName(QStringLiteral("Data_Base"));
        AssembleReportStatement(Q_Expedicao, request);
        const sql::Binds binds = bench::bindsOf(Q_Expedicao);
        const sql::Translation translation = connection.translate(Q_Expedicao.sqlText(), binds);
        int engineRows = 0;
        int rawRows = 0;
        const auto [engine, raw] = bestOfEach([&] {
            Q_Expedicao.close();
            Q_Expedicao.open();
            engineRows = 0;
            for (; !Q_Expedicao.eof(); Q_Expedicao.next()) {
                ++engineRows;
                for (int f = 0; f < Q_Expedicao.fieldCount(); ++f)
                    benchmark::DoNotOptimize(Q_Expedicao.field(f).value());
            }
            Q_Expedicao.close();
        }, [&] { rawRows = stepRaw(static_cast<sql::SqliteConnection &>(connection).handle(), translation, binds); });
        if (rawRows != engineRows)
            qFatal("%s: %d rows through the engine, %d through SQLite", kind.name, engineRows, rawRows);
        std::printf("statement %s, %d boxes (%d rows)\tthrough the engine\tms\t%.0f\n", kind.name, boxes, engineRows, engine);
        std::printf("statement %s, %d boxes (%d rows)\tSQLite, same text and handle\tms\t%.0f\n", kind.name, boxes, rawRows, raw);
        std::printf("statement %s, %d boxes (%d rows)\tengine / SQLite\tx\t%.2f\n", kind.name, boxes, engineRows, engine / raw);
    }
    return 0;
}

} // namespace

BENCHMARK(assembly)->Unit(benchmark::kMicrosecond);
BENCHMARK(analytic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(synthetic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--versus-sqlite"))) {
        const int status = versusSqlite();
        Data_Base.reset();
        cache.clear();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Data_Base.reset();
    cache.clear();
    benchmark::Shutdown();
    return 0;
}
