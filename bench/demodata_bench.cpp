// How long the demo month takes to generate into a database file, and how big
// the file gets, at the demo's upper sizes. The schema is installed untimed.
#include "database/demodata.h"
#include "database/erpdatabase.h"

#include "platform/sql/connection.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace korva;

namespace {

void generate(benchmark::State &state)
{
    database::registerErpRoutines();
    const int boxes = int(state.range(0));
    double megabytes = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        auto dba = sql::Connection::create(path, QStringLiteral("SYSTEM"));
        database::installErpSchema(*dba, QStringLiteral("Bench#Role1"));
        QElapsedTimer timer;
        timer.start();
        database::generateDemoData(*dba, {boxes, 20261215});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        dba.reset(); // checkpoints the write-ahead log into the file
        qint64 bytes = QFileInfo(path).size();
        if (QFileInfo::exists(path + QStringLiteral("-wal")))
            bytes += QFileInfo(path + QStringLiteral("-wal")).size();
        megabytes = double(bytes) / (1024.0 * 1024.0);
    }
    state.counters["MB"] = megabytes;
    state.counters["boxes/s"] = benchmark::Counter(double(boxes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(generate)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
