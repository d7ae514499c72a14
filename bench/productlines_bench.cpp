// Building the report statement with a product-lines filter of many codes:
// each code is a parameter of its own, and the assembly must stay linear in
// their number (it re-read every parameter after every added line once).
#include "expedicao/reportrequest.h"
#include "expedicao/statementassembly.h"
#include "platform/data/query.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace korva;
using namespace korva::expedicao;

namespace {

void assemblyWithProductLines(benchmark::State &state)
{
    ReportRequest r;
    r.empresa = 1;
    r.tipoImpressao = PrintType::Analitico;
    QStringList codes;
    for (int i = 1; i <= int(state.range(0)); ++i)
        codes << QString::number(i);
    r.linhas = {true, codes.join(QStringLiteral(", "))};
    data::Query Q_Expedicao;
    for (auto _ : state) {
        ReportRequest request = r;
        AssembleReportStatement(Q_Expedicao, request);
        benchmark::DoNotOptimize(Q_Expedicao.params().size());
    }
    state.counters["parameters"] = double(Q_Expedicao.params().size());
}

} // namespace

BENCHMARK(assemblyWithProductLines)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
