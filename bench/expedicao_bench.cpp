// The shipping report's statements: how long building one takes, and how
// long the analytic and synthetic reports of a month take to run and read on
// the demo database at three sizes. Databases are generated once per run.
#include "database/demodatabase.h"
#include "expedicao/requestchecks.h"
#include "expedicao/statementassembly.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

using namespace korva;
using namespace korva::expedicao;

namespace {

// The demo month runs from 16/11/2026 to 15/12/2026.
ReportRequest monthRequest(PrintType type)
{
    ReportRequest r;
    r.empresa = 1;
    r.tipoImpressao = type;
    r.faturamento = {true, QDate(2026, 11, 16), QDate(2026, 12, 15)};
    return r;
}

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
    const QString path = login->dir.filePath(QStringLiteral("demo.db"));
    data::LocalSettings settings(login->dir.filePath(QStringLiteral("korva.ini")));
    database::createDemoDatabase(path, database::DemoSize{boxes, database::DemoSize{}.seed}, settings);
    host::ErpLogin credentials;
    credentials.databaseFile = path;
    credentials.user = QStringLiteral("ANA_SOUZA");
    credentials.password = settings.storedPassword(credentials.user);
    credentials.rolePassword = settings.storedRolePassword(QStringLiteral("KORVA_USER"));
    credentials.company = 1;
    login->session = std::make_unique<host::ErpSession>(credentials);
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

} // namespace

BENCHMARK(assembly)->Unit(benchmark::kMicrosecond);
BENCHMARK(analytic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(synthetic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Data_Base.reset();
    cache.clear();
    benchmark::Shutdown();
    return 0;
}
