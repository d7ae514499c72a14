// The report statement with a product-lines filter of many codes: each code is
// a parameter of its own, and building the statement, translating it and
// running it must all stay linear in their number. The run is on a small demo
// database, made once, so that the statement's size and not the data decides.
#include "demologin.h"

#include "expedicao/reportrequest.h"
#include "expedicao/statementassembly.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using namespace korva;
using namespace korva::expedicao;

namespace {

ReportRequest withProductLines(int count)
{
    ReportRequest r;
    r.empresa = 1;
    r.tipoImpressao = PrintType::Analitico;
    QStringList codes;
    for (int i = 1; i <= count; ++i)
        codes << QString::number(i);
    r.linhas = {true, codes.join(QStringLiteral(", "))};
    return r;
}

void assemblyWithProductLines(benchmark::State &state)
{
    const ReportRequest r = withProductLines(int(state.range(0)));
    data::Query Q_Expedicao;
    for (auto _ : state) {
        ReportRequest request = r;
        AssembleReportStatement(Q_Expedicao, request);
        benchmark::DoNotOptimize(Q_Expedicao.params().size());
    }
    state.counters["parameters"] = double(Q_Expedicao.params().size());
}

// The demo database and the host's logged-in session the module's component adopts.
struct Demo {
    QTemporaryDir dir;
    std::unique_ptr<host::ErpSession> session;
    std::unique_ptr<data::Database> Data_Base;
};

// Released before main returns: the connections belong to the database layer's session, a static of its own.
std::unique_ptr<Demo> demo;

Demo &demoDatabase()
{
    if (demo)
        return *demo;
    demo = std::make_unique<Demo>();
    demo->session = std::make_unique<host::ErpSession>(bench::createDemoLogin(demo->dir.path(), 2000));
    demo->Data_Base = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
    demo->Data_Base->adoptHandle(demo->session->handle());
    return *demo;
}

// As the window and --linhas do it: assemble, open, read every row. A fresh
// statement text each time, so that the translation is timed too.
void assembleAndRunWithProductLines(benchmark::State &state)
{
    demoDatabase();
    const ReportRequest r = withProductLines(int(state.range(0)));
    int rows = 0;
    int run = 0;
    for (auto _ : state) {
        data::Query Q_Expedicao;
        Q_Expedicao.setDatabaseName(QStringLiteral("Data_Base"));
        ReportRequest request = r;
        AssembleReportStatement(Q_Expedicao, request);
        Q_Expedicao.addSql(QStringLiteral("-- %1").arg(++run));
        Q_Expedicao.open();
        rows = Q_Expedicao.recordCount();
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(assemblyWithProductLines)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(assembleAndRunWithProductLines)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    demo.reset();
    benchmark::Shutdown();
    return 0;
}
