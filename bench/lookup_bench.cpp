// The lookup dialog on a large selection: opening it, searching, ordering by
// a title and scrolling the grid to its last row, on 100,000 manifests.
#include "lookup/lookupquery.h"
#include "lookup/tf_pesquisaglobal5.h"

#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/sql/connection.h"
#include "platform/ui/guard.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace korva;

namespace {

constexpr int Rows = 100000;

// The quoted aliases become the field names that the searches below choose by text. Counted from
// 0, "Cliente" is column 2, the number the title click passes.
const QString selection = QStringLiteral(
    "SELECT R.SEQUENCIAL \"Romaneio\", R.DATA \"Data\", R.CLIENTE \"Cliente\", R.REGIAO \"Região Venda\" FROM ROMANEIO R "
    "ORDER BY R.SEQUENCIAL DESC");

// Owns the database file and the one handle on it that the benchmarks share. The component is
// named Data_Base and adopts the handle.
struct Fixture
{
    QTemporaryDir dir;
    KorvaDbHandle handle = nullptr;
    std::unique_ptr<data::Database> database;

    Fixture()
    {
        const QString path = dir.filePath("bench.db");
        auto owner = sql::Connection::create(path, "SYSTEM");
        owner->execute("CREATE TABLE DIGITO (N NUMBER(1))");
        for (int n = 0; n < 10; ++n)
            owner->execute(QStringLiteral("INSERT INTO DIGITO SELECT %1 FROM DUAL").arg(n));
        owner->execute("CREATE TABLE ROMANEIO (SEQUENCIAL NUMBER(10), DATA DATE, CLIENTE VARCHAR2(60), REGIAO VARCHAR2(40))");
        // Five digits give the numbers 0 to 99,999. With A to E = 3, 1, 2, 4, 1 the row is
        // manifest 14213, dated 124 days after 1 January 2020 (4 May), for "Cliente 243 Ltda" in
        // Campinas. The default region, Litoral, takes seven tenths of the rows.
        owner->execute("INSERT INTO ROMANEIO SELECT A.N + B.N * 10 + C.N * 100 + D.N * 1000 + E.N * 10000, "
                       "TO_DATE('2020-01-01', 'YYYY-MM-DD') + (B.N * 100 + C.N * 10 + D.N), "
                       "'Cliente ' || TO_CHAR(C.N * 100 + D.N * 10 + A.N) || ' Ltda', "
                       "DECODE(E.N, 0, 'Grande São Paulo', 1, 'Campinas', 2, 'Interior', 'Litoral') "
                       "FROM DIGITO A, DIGITO B, DIGITO C, DIGITO D, DIGITO E");
        handle = data::Session::defaultSession().openHandle(path, "", "");
        database = std::make_unique<data::Database>("Data_Base");
        database->adoptHandle(handle);
    }
    ~Fixture()
    {
        // The component lets go of the handle before the session closes it.
        database.reset();
        data::Session::defaultSession().closeHandle(handle);
    }
};

// Built on the first call and then reused. The benchmarks call it before their loops, which keeps
// the filling of the tables out of the timings.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Open, show with the grid's first page, and cancel at once.
void BM_OpenDialog(benchmark::State &state)
{
    fixture();
    lookup::TF_PesquisaGlobal5 dialog;
    for (auto _ : state) {
        // Queued before Open because Open does not return until the dialog is closed. The zero
        // timer fires once the modal loop runs, and its click on cancel is what ends the pass.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.B_CancelaClick(); });
        const QVariant result = dialog.Open(selection, 1, 3, 3, lookup::pgWordSearch, {});
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

// A dialog shown without its modal loop, so searches can be timed one by one.
struct ShownDialog
{
    lookup::TF_PesquisaGlobal5 dialog;
    ShownDialog()
    {
        // Does by hand what the searches need: the selection is loaded into the dialog's query,
        // and its field names fill the column box.
        lookup::MontarConsulta(*dialog.Query, selection, {});
        for (int i = 0; i < dialog.Query->fieldCount(); ++i)
            dialog.ComboBox1->addItem(dialog.Query->field(i).fieldName());
        dialog.show();
    }
    void search(const QString &column, int operatorIndex, const QString &word)
    {
        // On a box that is not editable, setCurrentText selects an entry with exactly this text
        // and otherwise changes nothing, so the column must be spelled as its alias.
        dialog.ComboBox1->setCurrentText(column);
        dialog.ComboBox2->setCurrentIndex(operatorIndex);
        dialog.Word_Search->setText(word);
        ui::guarded(&dialog, [this] { dialog.B_LocalizaClick(); }); // many rows end in a silent abort
    }
};

void BM_SearchManyRows(benchmark::State &state)
{
    fixture();
    ShownDialog shown;
    for (auto _ : state)
        shown.search(QStringLiteral("Cliente"), 2, QStringLiteral("1")); // "Contendo": most rows
    // Read after the last search, this is what the grid's model holds at that moment, which can be
    // fewer rows than match, as the grid reads them in portions.
    state.counters["rows_in_grid"] = shown.dialog.DBGrid1->model()->rowCount();
}
BENCHMARK(BM_SearchManyRows)->Unit(benchmark::kMillisecond);

void BM_SearchNoRow(benchmark::State &state)
{
    fixture();
    ShownDialog shown;
    // None of the four region names contains this word, so no early match can end the search.
    for (auto _ : state)
        shown.search(QStringLiteral("Região Venda"), 2, QStringLiteral("nada")); // reads every row
}
BENCHMARK(BM_SearchNoRow)->Unit(benchmark::kMillisecond);

void BM_TitleClick(benchmark::State &state)
{
    fixture();
    ShownDialog shown;
    for (auto _ : state)
        ui::guarded(&shown.dialog, [&] { shown.dialog.DBGrid1TitleClick(2); }); // orders all rows by "Cliente"
}
BENCHMARK(BM_TitleClick)->Unit(benchmark::kMillisecond);

void BM_ScrollToLastRow(benchmark::State &state)
{
    fixture();
    ShownDialog shown;
    for (auto _ : state) {
        // The selection is run again, untimed, to put the grid back at its start. Otherwise later
        // passes would find the rows already read and time little more than the scrolling.
        state.PauseTiming();
        lookup::MontarConsulta(*shown.dialog.Query, selection, {});
        state.ResumeTiming();
        // Ctrl+End as the user presses it: the grid reads rows until the end.
        while (shown.dialog.DBGrid1->model()->canFetchMore({}))
            shown.dialog.DBGrid1->model()->fetchMore({});
        shown.dialog.DBGrid1->scrollToBottom();
        // Lets the events caused by the scrolling, repainting among them, be handled inside the
        // timed part.
        QApplication::processEvents();
    }
    state.counters["rows"] = shown.dialog.DBGrid1->model()->rowCount();
}
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which reads the variable on construction. An empty value counts
    // as unset here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
