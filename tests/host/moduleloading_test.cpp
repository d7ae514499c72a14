// The module as the ERP loads it: the built shared library opened with the
// platform's loader, driven through its three exports on a real database
// file whose handle the host opened through the C interface.
#include "erpserverdatabase.h"

#include "host/erpsession.h"
#include "host/modulelibrary.h"

#include "database/demodatabase.h"
#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"
#include "platform/data/session.h"
#include "platform/sql/connection.h"
#include "platform/sql/value.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korva;

namespace {

QList<QWidget *> reportWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "F_RExpedicao" && widget->isVisible())
            windows << widget;
    return windows;
}

TEST(ModuleLoading, TheHostDrivesTheThreeExports)
{
    QTemporaryDir dir;
    qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toUtf8());
    database::registerErpRoutines();
    data::LocalSettings settings;
    const QString file = dir.filePath("demo.db");
    database::createDemoDatabase(file, database::DemoSize{40, 7}, settings);

    host::ErpLogin login{file, "ana_souza", settings.loginPassword("ana_souza"), settings.rolePassword("KORVA_USER"), 2, 3};
    host::ErpSession session(login);
    session.writeHandOver();

    host::ModuleLibrary module(KORVA_MODULE_LIBRARY);
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    module.dbSync(session.handle());

    // The hand-over rows are consumed, on the host's own session.
    auto rows = session.handle()->connection->query("SELECT COUNT(*) FROM korva.korva_session WHERE name LIKE '*BDE*%'");
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value(0).toInteger(), 0);

    // The start-up ran after the library's own static initialisers: the lookup
    // dialogs it created carry their operator lists.
    for (const char *dialog : {"F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"}) {
        QComboBox *operators = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == dialog)
                operators = widget->findChild<QComboBox *>("ComboBox2");
        ASSERT_NE(operators, nullptr) << dialog;
        EXPECT_EQ(operators->count(), 9) << dialog;
    }

    module.showReport(false);
    module.showReport(false);
    EXPECT_EQ(reportWindows().size(), 2);

    // LibExit and unloading take every window of the module with them.
    module.unload();
    EXPECT_TRUE(reportWindows().isEmpty());
}

TEST(ModuleLoading, TheHandOverRowsHoldTheValuesAsTheyAre)
{
    QTemporaryDir dir;
    qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toUtf8());
    database::registerErpRoutines();
    data::LocalSettings settings;
    // A file name that looks like a placeholder of the statement the rows are written with.
    const QString file = dir.filePath("demo %3 %1.db");
    database::createDemoDatabase(file, database::DemoSize{10, 7}, settings);
    host::ErpLogin login{file, "ana_souza", settings.loginPassword("ana_souza"), settings.rolePassword("KORVA_USER"), 1, 1};
    host::ErpSession session(login);
    session.writeHandOver();

    auto rows = session.handle()->connection->query("SELECT c_value FROM korva.korva_session WHERE name = '*BDE*SERVER NAME'");
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value(0).toText(), file);
}

TEST(ModuleLoading, AHostWrittenInCDrivesTheModuleOnItsOwnHandle)
{
    QTemporaryDir dir;
    qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toUtf8());
    data::LocalSettings settings;
    const QString file = dir.filePath("demo.db");
    database::createDemoDatabase(file, database::DemoSize{40, 7}, settings);

    // Nothing of this process is shared with the host: it knows only korvadb.h.
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVA_PASSWORD", settings.loginPassword("ana_souza"));
    environment.insert("KORVA_ROLE_PASSWORD", settings.rolePassword("KORVA_USER"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(environment);
    host.start(KORVA_C_HOST, {file, "ana_souza", KORVA_MODULE_LIBRARY});
    ASSERT_TRUE(host.waitForFinished(120000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(host.readAllStandardOutput(), "done\n");

    // The host's session rows went with its session.
    auto check = sql::Connection::open(file, "ana_souza", settings.loginPassword("ana_souza"));
    check->execute("SET ROLE KORVA_USER IDENTIFIED BY \"" + settings.rolePassword("KORVA_USER") + "\"");
    auto rows = check->query("SELECT COUNT(*) FROM korva.korva_session");
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value(0).toInteger(), 0);
}

// korva-host's path on the ERP database of the run's server: the host's
// session is the server's, and what the hand-over says reaches the module.
TEST(ModuleLoading, TheHostDrivesTheModuleOnAServerSession)
{
    QTemporaryDir dir;
    qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toUtf8());
    auto server = test::erpServerDatabase();
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    {
        host::ErpLogin login{server->uri(), "ana", test::erpUserPassword, test::erpRolePassword, 2, 3};
        host::ErpSession session(login);
        session.writeHandOver();

        host::ModuleLibrary module(KORVA_MODULE_LIBRARY);
        ASSERT_TRUE(module.load()) << module.errorString().toStdString();
        module.dbSync(session.handle());
        sql::Connection &connection = *session.handle()->connection;
        auto rows = connection.query("SELECT COUNT(*) FROM korva.korva_session WHERE name LIKE '*BDE*%'");
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->value(0).toInteger(), 0);
        // The session the ERP prepared: role, company and date format.
        rows = connection.query("SELECT KORVA.PKG_KORVA.GET_EMPRESA || ' ' || TO_CHAR(TO_DATE('2026-12-15', 'YYYY-MM-DD')) || ' ' || "
                                "RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2");
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->value(0).toText(), "2 15/12/2026 Carnes do Sul S.A.");

        module.showReport(false);
        const QList<QWidget *> windows = reportWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->windowTitle(), "Report"); // language 3
        auto *companies = windows[0]->findChild<QComboBox *>("DBLookupComboBox1");
        ASSERT_NE(companies, nullptr);
        EXPECT_EQ(companies->count(), 2); // the companies ANA may see
        EXPECT_EQ(companies->currentText(), "( 02) Carnes do Sul S.A.");
        module.unload();
    }
    server->drop();
}

// A host written in C opens the server named by a URI through korvadb.h.
TEST(ModuleLoading, AHostWrittenInCDrivesTheModuleOnAServer)
{
    auto server = test::erpServerDatabase();
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
    QTemporaryDir dir;
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVA_SETTINGS", dir.filePath("korva.ini"));
    environment.insert("KORVA_PASSWORD", test::erpUserPassword);
    environment.insert("KORVA_ROLE_PASSWORD", test::erpRolePassword);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(environment);
    host.start(KORVA_C_HOST, {server->uri(), "ana", KORVA_MODULE_LIBRARY});
    ASSERT_TRUE(host.waitForFinished(120000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(host.readAllStandardOutput(), "done\n");
    server->drop();
}

} // namespace
