// korva-host: stands in for the ERP's main program. It logs in to the ERP
// database as one of its users, prepares the session as the ERP does, leaves
// the hand-over rows, loads the report module at run time, hands it the
// connection and offers the shipping report from its menu.
//
//   korva-host [--db FILE|URI] [--user NAME] [--company N] [--language N]
//
// Passwords come from KORVA_PASSWORD / KORVA_ROLE_PASSWORD or the local
// settings file; a missing database file is created as the demo database.
#include "host/erpsession.h"
#include "host/modulelibrary.h"

#include "database/demodatabase.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"
#include "platform/sql/serveruri.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>

#include <algorithm>
#include <memory>

using namespace korva;

namespace {

// The last net: nothing thrown in an event handler may unwind through Qt's event loop.
class HostApplication : public QApplication
{
public:
    using QApplication::QApplication;
    // Every event Qt delivers in the program passes through here, those for the report module's
    // windows included. The message box shown after a failure runs an event loop of its own, so
    // its events come back through this same method while the outer call waits.
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            QMessageBox::critical(nullptr, QStringLiteral("Korva ERP"), QString::fromUtf8(error.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, QStringLiteral("Korva ERP"), QStringLiteral("Erro desconhecido"));
        }
        // The event counts as not handled; the loop carries on with the next one, so a failed menu
        // action does not end the program.
        return false;
    }
};

// Owns both the ERP session and the loaded module, so closing this window is what ends the two, in
// the order the destructor sets.
class HostWindow : public QMainWindow
{
public:
    // Takes over both pointers, and main's own are empty afterwards. The module must already be
    // loaded and connected, because the menu actions and the destructor use it without a check.
    // login is only read here, for the label.
    HostWindow(std::unique_ptr<host::ErpSession> session, std::unique_ptr<host::ModuleLibrary> module, const host::ErpLogin &login)
        : m_session(std::move(session)), m_module(std::move(module))
    {
        setWindowTitle(QStringLiteral("Korva ERP — demonstração"));
        auto *reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
        auto *modal = reports->addAction(QStringLiteral("Relatório de &Expedição"));
        modal->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
        connect(modal, &QAction::triggered, this, [this] { m_module->showReport(true); });
        auto *modeless = reports->addAction(QStringLiteral("Relatório de Expedição (&não modal)"));
        connect(modeless, &QAction::triggered, this, [this] { m_module->showReport(false); });
        auto *file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
        connect(file->addAction(QStringLiteral("&Sair")), &QAction::triggered, this, &QWidget::close);
        // A file is shown with its full path, so the default demo.db tells which folder it was
        // found in. A server URI is kept away from QFileInfo, which would take it for a relative
        // path.
        auto *info = new QLabel(QStringLiteral("Banco: %1\nUsuário: %2\nEmpresa: %3\nIdioma: %4")
                                    .arg(sql::isServerUri(login.databaseFile) ? login.databaseFile : QFileInfo(login.databaseFile).absoluteFilePath(),
                                         login.user.toUpper())
                                    .arg(login.company)
                                    .arg(login.language));
        info->setMargin(24);
        setCentralWidget(info);
        resize(520, 220);
    }

    ~HostWindow() override
    {
        // The module goes before the session whose handle it holds.
        m_module->unload();
    }

private:
    // Members are destroyed in reverse order of declaration: with m_module last, the library
    // object also goes before the session. Keep the two in this order.
    std::unique_ptr<host::ErpSession> m_session;
    std::unique_ptr<host::ModuleLibrary> m_module;
};

} // namespace

int main(int argc, char **argv)
{
    // Asking for the version or the help needs no display.
    const bool answerOnly = std::any_of(argv + 1, argv + argc, [](const char *arg) {
        return qstrcmp(arg, "--version") == 0 || qstrcmp(arg, "-v") == 0 || qstrcmp(arg, "--help") == 0 || qstrcmp(arg, "-h") == 0;
    });
    // QApplication picks its platform plugin while it is constructed, so this has to be set before
    // app exists. A platform the user chose is left alone.
    if (answerOnly && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HostApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("korva-host"));
    app.setApplicationVersion(QStringLiteral(KORVA_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korva ERP host: loads the shipping report module."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Database file, or a PostgreSQL server's postgresql:// URI."),
                                  QStringLiteral("FILE|URI"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("ERP user."), QStringLiteral("NAME"), QStringLiteral("ana_souza"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({db, user, company, language});
    // Ends the process itself for --help, --version or an unknown option; nothing below runs then.
    parser.process(app);

    database::registerErpRoutines();
    data::LocalSettings settings;
    host::ErpLogin login;
    // The first source that gives a name wins: --db, then database/server_name if it holds a
    // server URI, then database/file, then demo.db in the working folder.
    login.databaseFile = parser.value(db);
    if (login.databaseFile.isEmpty() && sql::isServerUri(settings.value(QStringLiteral("database/server_name"))))
        login.databaseFile = settings.value(QStringLiteral("database/server_name"));
    if (login.databaseFile.isEmpty())
        login.databaseFile = settings.value(QStringLiteral("database/file"));
    if (login.databaseFile.isEmpty())
        login.databaseFile = QStringLiteral("demo.db");
    login.user = parser.value(user);
    // toInt gives 0 for text that is not a number, so "--company abc" logs in with company 0.
    login.company = parser.value(company).toInt();
    login.language = parser.value(language).toInt();
    try {
        // Done before readPasswords, since making the demo leaves its passwords in the settings
        // read next.
        if (!sql::isServerUri(login.databaseFile) && !QFileInfo::exists(login.databaseFile))
            database::createDemoDatabase(login.databaseFile, database::DemoSize{}, settings);
        login.readPasswords(settings);
        auto session = std::make_unique<host::ErpSession>(login);
        session->writeHandOver();
        auto module = std::make_unique<host::ModuleLibrary>();
        if (!module->load()) {
            QMessageBox::critical(nullptr, QStringLiteral("Korva ERP"), module->errorString());
            return 1;
        }
        // The handle is taken while session still points to something; the next line moves it into
        // the window.
        module->dbSync(session->handle());
        HostWindow window(std::move(session), std::move(module), login);
        window.show();
        // window is destroyed after the loop ends but before app, so the module is unloaded while
        // the application object still exists.
        return app.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Korva ERP"), QString::fromUtf8(error.what()));
        return 1;
    }
}
