// The shipping report on a PostgreSQL server next to the embedded file, and
// many clerks asking for it at once on one server.
//
//   bench_server --file FILE --server URI [--admin NAME] [--clerks N] [--reports N]
//
// FILE and URI hold the same demo month (korva-sql --create-demo, the same
// --boxes); passwords come from the local settings (KORVA_SETTINGS), as the
// tools save them. First the analytic and synthetic statements of the month
// for ANA_SOUZA in company 1, read through the engine with every field asked
// for, on both: the rows must be the same, then each is timed (best of five,
// taken in turns). Then, with --admin (a login allowed to create users, its
// password from KORVA_PASSWORD or the settings), N clerks CAIXA_01.. of their
// own, each on its own connection and thread, ask for the analytic report
// --reports times at once, next to one clerk alone: reports per minute and the
// median and 95th-percentile time of one report.
#include "demomonth.h"

#include "database/erpdatabase.h"
#include "expedicao/requestchecks.h"
#include "expedicao/statementassembly.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace korva;
using namespace korva::expedicao;

namespace {

// The order filter's mode is read through "Data_Base", the file's session.
ReportRequest clerkRequest(PrintType type)
{
    ReportRequest r = bench::monthRequest(type);
    r.Filtro_Digitacao_Pedido = LoadFilterMode(1);
    return r;
}

host::ErpLogin loginOf(const QString &database, const QString &user, const data::LocalSettings &settings)
{
    host::ErpLogin login;
    login.databaseFile = database;
    login.user = user;
    login.company = 1;
    login.readPasswords(settings);
    return login;
}

// Reads every row with every field asked for, as text.
QStringList readAll(data::Query &query)
{
    QStringList rows;
    query.close();
    query.open();
    for (; !query.eof(); query.next()) {
        QStringList fields;
        for (int f = 0; f < query.fieldCount(); ++f)
            fields << query.field(f).asString();
        rows << fields.join(u'\t');
    }
    query.close();
    return rows;
}

double bestOf(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void serverNextToFile(const QString &server, const data::LocalSettings &settings)
{
    host::ErpSession onServer(loginOf(server, QStringLiteral("ANA_SOUZA"), settings));
    data::Database serverDatabase(QStringLiteral("Servidor"));
    serverDatabase.adoptHandle(onServer.handle());
    const struct {
        const char *name;
        PrintType type;
    } kinds[] = {{"analytic", PrintType::Analitico}, {"synthetic", PrintType::Sintetico}};
    for (const auto &kind : kinds) {
        data::Query fileQuery, serverQuery;
        fileQuery.setDatabaseName(QStringLiteral("Data_Base"));
        serverQuery.setDatabaseName(QStringLiteral("Servidor"));
        for (data::Query *query : {&fileQuery, &serverQuery}) {
            ReportRequest request = clerkRequest(kind.type);
            AssembleReportStatement(*query, request);
        }
        // Rows that tie on ORDER BY may come in another order.
        QStringList fileRows = readAll(fileQuery);
        QStringList serverRows = readAll(serverQuery);
        fileRows.sort();
        serverRows.sort();
        if (fileRows != serverRows) {
            qsizetype row = 0;
            while (row < fileRows.size() && row < serverRows.size() && fileRows[row] == serverRows[row])
                ++row;
            qFatal("%s: %lld rows on the file, %lld on the server; row %lld differs:\nfile:   %s\nserver: %s", kind.name,
                   qint64(fileRows.size()), qint64(serverRows.size()), qint64(row + 1), qPrintable(fileRows.value(row)),
                   qPrintable(serverRows.value(row)));
        }
        double onFileMs = 1e300, onServerMs = 1e300;
        for (int turn = 0; turn < 2; ++turn) {
            onFileMs = std::min(onFileMs, bestOf([&] { readAll(fileQuery); }));
            onServerMs = std::min(onServerMs, bestOf([&] { readAll(serverQuery); }));
        }
        std::printf("statement %s, same %d rows on both\tembedded file\tms\t%.0f\n", kind.name, int(fileRows.size()), onFileMs);
        std::printf("statement %s, same %d rows on both\tPostgreSQL server\tms\t%.0f\n", kind.name, int(fileRows.size()), onServerMs);
        std::printf("statement %s, same %d rows on both\tserver / file\tx\t%.2f\n", kind.name, int(fileRows.size()), onServerMs / onFileMs);
    }
}

// The clerks' own accounts, each seeing every region of company 1; made once per server.
QStringList makeClerks(const QString &server, const QString &admin, int count, data::LocalSettings &settings)
{
    auto dba = sql::Connection::open(server, admin, settings.loginPassword(admin));
    QStringList clerks;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("CAIXA_%1").arg(i, 2, 10, QLatin1Char('0'));
        clerks << name;
        if (!settings.storedPassword(name).isEmpty())
            continue;
        const QString password = data::randomPassword();
        database::createErpUser(*dba, name, password);
        dba->execute(QStringLiteral("INSERT INTO KORVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_REGIOES)"
                                    " VALUES (:CODIGO, :NOME, :USUARIO, 1)"),
                     {{QStringLiteral("CODIGO"), sql::Value(std::int64_t(9000 + i))},
                      {QStringLiteral("NOME"), sql::Value(QStringLiteral("Caixa %1").arg(i))},
                      {QStringLiteral("USUARIO"), sql::Value(name)}});
        dba->execute(QStringLiteral("INSERT INTO KORVA.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES (:USUARIO, 1)"),
                     {{QStringLiteral("USUARIO"), sql::Value(name)}});
        settings.setPassword(name, password);
        settings.save();
    }
    return clerks;
}

struct Timings {
    std::vector<double> reportMs;
    double wallMs = 0;
};

// Each clerk logs in as the ERP does on a connection of its own and asks for the report `reports` times.
Timings clerksAtOnce(const QString &server, const QStringList &clerks, int reports, const data::LocalSettings &settings)
{
    data::Query assembled;
    ReportRequest request = clerkRequest(PrintType::Analitico);
    AssembleReportStatement(assembled, request);
    const QString text = assembled.sqlText();
    const sql::Binds binds = bench::bindsOf(assembled);
    const QString rolePassword = settings.rolePassword(QLatin1String(database::erpRole));

    std::vector<std::unique_ptr<sql::Connection>> sessions;
    for (const QString &clerk : clerks) {
        sessions.push_back(sql::Connection::open(server, clerk, settings.loginPassword(clerk)));
        sessions.back()->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"%1\"").arg(rolePassword));
        sessions.back()->execute(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
        sessions.back()->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    }
    Timings timings;
    std::mutex guard;
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (auto &session : sessions) {
        threads.emplace_back([&, connection = session.get()] {
            for (int i = 0; i < reports; ++i) {
                QElapsedTimer timer;
                timer.start();
                try {
                    auto cursor = connection->query(text, binds);
                    while (cursor->next())
                        for (int c = 0; c < int(cursor->columns().size()); ++c)
                            (void)cursor->value(c);
                } catch (const sql::SqlError &error) {
                    qFatal("%s", qPrintable(error.text()));
                }
                const std::lock_guard lock(guard);
                timings.reportMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    timings.wallMs = double(wall.nsecsElapsed()) / 1e6;
    std::sort(timings.reportMs.begin(), timings.reportMs.end());
    return timings;
}

double percentile(const std::vector<double> &sorted, double p)
{
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

void printClerks(const char *what, int clerks, const Timings &t)
{
    const int reports = int(t.reportMs.size());
    std::printf("%d clerk(s), %s\treports per minute\t/min\t%.1f\n", clerks, what, reports * 60000.0 / t.wallMs);
    std::printf("%d clerk(s), %s\tone report, median\tms\t%.0f\n", clerks, what, percentile(t.reportMs, 0.5));
    std::printf("%d clerk(s), %s\tone report, 95th percentile\tms\t%.0f\n", clerks, what, percentile(t.reportMs, 0.95));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("The demo database file."), QStringLiteral("FILE"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("The same demo on a server."), QStringLiteral("URI"));
    const QCommandLineOption admin(QStringLiteral("admin"), QStringLiteral("A login that may create users."), QStringLiteral("NAME"));
    const QCommandLineOption clerks(QStringLiteral("clerks"), QStringLiteral("Clerks at once."), QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption reports(QStringLiteral("reports"), QStringLiteral("Reports each clerk asks for."), QStringLiteral("N"),
                                     QStringLiteral("3"));
    parser.addOptions({file, server, admin, clerks, reports});
    parser.process(app);
    if (!parser.isSet(file) || !parser.isSet(server))
        parser.showHelp(2);
    database::registerErpRoutines();
    data::LocalSettings settings;
    try {
        host::ErpSession onFile(loginOf(parser.value(file), QStringLiteral("ANA_SOUZA"), settings));
        data::Database Data_Base(QStringLiteral("Data_Base"));
        Data_Base.adoptHandle(onFile.handle());
        std::printf("what\tmeasure\tunit\tvalue\n");
        serverNextToFile(parser.value(server), settings);
        if (parser.isSet(admin)) {
            const QStringList all = makeClerks(parser.value(server), parser.value(admin), parser.value(clerks).toInt(), settings);
            const int each = parser.value(reports).toInt();
            printClerks("alone", 1, clerksAtOnce(parser.value(server), all.mid(0, 1), each * 2, settings));
            printClerks("at once", int(all.size()), clerksAtOnce(parser.value(server), all, each, settings));
        }
    } catch (const sql::SqlError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
