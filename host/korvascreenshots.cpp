// korva-screenshots: pictures of the module's windows for the README. It
// logs in to a database as the host does, starts the module, opens the report
// window with a manifest chosen, a lookup dialog, the line picker and the
// error dialog, and writes each window as a PNG.
//
//   korva-screenshots --db FILE --out FOLDER [--user NAME] [--company N]
//
// Passwords come from KORVA_PASSWORD / KORVA_ROLE_PASSWORD or the local settings file.
#include "host/erpsession.h"

#include "database/erpdatabase.h"
#include "expedicao/tf_rexpedicao.h"
#include "framework/tnumedit.h"
#include "module/modulelifecycle.h"
#include "platform/data/databaseerror.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "session/tf_erro.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace korva;

namespace {

void save(QWidget *window, const QString &file)
{
    window->grab().save(file);
    QTextStream(stdout) << file << '\n';
}

// Photographs the modal window that action opens, then closes it.
void photographModal(const QString &file, const std::function<void()> &action)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll.stop();
        // Let it finish painting its rows first.
        QTimer::singleShot(300, modal, [modal, file] {
            save(modal, file);
            modal->close();
        });
    });
    poll.start(50);
    action();
}

qint64 firstManifest(int company)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT MIN(SEQUENCIAL_ROMANEIO) ROMANEIO FROM KORVA_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :EMPRESA")});
    query.paramByName(QStringLiteral("EMPRESA")).setAsInteger(company);
    query.open();
    return query.fieldByName(QStringLiteral("ROMANEIO")).asInteger();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Database file."), QStringLiteral("FILE"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("FOLDER"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("ERP user."), QStringLiteral("NAME"), QStringLiteral("ana_souza"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({db, out, user, company});
    parser.process(app);
    if (!parser.isSet(db) || !parser.isSet(out)) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    const QDir folder(parser.value(out));
    try {
        database::registerErpRoutines();
        const data::LocalSettings settings;
        host::ErpLogin login;
        login.databaseFile = parser.value(db);
        login.user = parser.value(user);
        login.company = parser.value(company).toInt();
        login.password = settings.loginPassword(login.user);
        login.rolePassword = settings.rolePassword(QLatin1String(database::erpRole));
        host::ErpSession session(login);
        session.writeHandOver();
        module::LibInit();
        module::DBSync(session.handle());

        module::Ex_F_RExpedicao(false);
        expedicao::TF_RExpedicao &window = *expedicao::F_RExpedicao;
        window.nEdit1->SetValue(double(firstManifest(login.company)));
        window.nEdit1Exit(window.nEdit1);
        window.CheckBox1->setChecked(true);
        QTimer::singleShot(300, &app, &QCoreApplication::quit);
        app.exec();
        save(&window, folder.filePath(QStringLiteral("report-window.png")));

        photographModal(folder.filePath(QStringLiteral("lookup-romaneio.png")), [&] { window.B_Romaneio->click(); });
        window.cbLinhas->click();
        photographModal(folder.filePath(QStringLiteral("line-picker.png")), [&] { window.B_Linhas->click(); });
        photographModal(folder.filePath(QStringLiteral("error-dialog.png")), [] {
            session::F_Erro->Translate(nullptr, data::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist")));
        });
        module::LibExit();
        return 0;
    } catch (const std::exception &error) {
        QTextStream(stderr) << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
