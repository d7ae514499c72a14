// Time from "&Visualiza" to the first page in the viewer, for the analytic
// report of the demo month, through the report window as a user drives it.
// Prints one line: the report statement's time, the slaughter-lot summary's,
// the time to the first page (from the click, and from the summary's end),
// and the report's pages.
//
//   bench_first_page --db FILE [--user NAME] [--empresa N] [--faturamento DD/MM/AAAA:DD/MM/AAAA]
//
// Passwords come from KORVA_PASSWORD / KORVA_ROLE_PASSWORD or the local settings file.
#include "database/erpdatabase.h"
#include "expedicao/tf_rexpedicao.h"
#include "framework/tf_preview.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "platform/reportview/reportviewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

using namespace korva;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Database file."), QStringLiteral("FILE"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("ERP user."), QStringLiteral("NAME"), QStringLiteral("ana_souza"));
    const QCommandLineOption company(QStringLiteral("empresa"), QStringLiteral("Company."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption billing(QStringLiteral("faturamento"), QStringLiteral("Billing range."), QStringLiteral("RANGE"),
                                     QStringLiteral("16/11/2026:15/12/2026"));
    parser.addOptions({db, user, company, billing});
    parser.process(app);

    database::registerErpRoutines();
    const data::LocalSettings settings;
    host::ErpLogin login;
    login.databaseFile = parser.value(db);
    login.user = parser.value(user);
    login.company = parser.value(company).toInt();
    login.readPasswords(settings);
    host::ErpSession session(login);
    data::Database Data_Base(QStringLiteral("Data_Base"));
    Data_Base.adoptHandle(session.handle());

    expedicao::TF_RExpedicao window;
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    expedicao::ReportRequest request;
    request.empresa = login.company;
    const QStringList range = parser.value(billing).split(u':');
    request.faturamento = {true, QDate::fromString(range.value(0), QStringLiteral("dd/MM/yyyy")),
                           QDate::fromString(range.value(1), QStringLiteral("dd/MM/yyyy"))};
    window.showRequest(request);

    QElapsedTimer clock;
    qint64 statement = -1;
    qint64 summary = -1;
    qint64 firstPage = -1;
    int pages = 0;
    QObject::connect(window.Q_Expedicao, &data::Query::afterOpen, [&] { statement = clock.elapsed(); });
    QObject::connect(window.Q_ResumoAbate, &data::Query::afterOpen, [&] { summary = clock.elapsed(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        framework::TF_Preview *preview = framework::F_Preview;
        if (!preview || !preview->ppViewer1->currentPage())
            return;
        if (firstPage < 0)
            firstPage = clock.elapsed();
        // The count is known once the viewer has finished.
        if (preview->ppViewer1->isGenerating())
            return;
        pages = preview->ppViewer1->pageCount();
        poll.stop();
        preview->close();
    });
    poll.start(1);
    clock.start();
    window.B_Visualiza->click();
    QTextStream(stdout) << "statement_ms " << statement << "  summary_ms " << (summary - statement) << "  first_page_ms "
                        << firstPage << "  after_summary_ms " << (firstPage - summary) << "  pages " << pages << '\n';
    return firstPage < 0 ? 1 : 0;
}
