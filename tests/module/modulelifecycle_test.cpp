// The host's calls into the module: the hand-over, the language, the clock
// check before a modal report, modeless windows and shut-down.
#include "modaldriver.h"
#include "startedmodule.h"

#include "expedicao/tf_rexpedicao.h"
#include "platform/clock/localclock.h"
#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/sql/value.h"
#include "platform/ui/languagedispatcher.h"
#include "session/korvahelpers.h"
#include "session/tdatamodulelibrary.h"
#include "session/tf_erro.h"

#include <QApplication>
#include <QPlainTextEdit>

using namespace korva;
using session::DataModule_Library;

namespace {

// Fixture that plays the host's side: its helpers write the session rows a hand-over reads and
// look at what the module left behind, through the host's own connection and not the module's
// component.
class ModuleLifecycle : public test::StartedModule
{
protected:
    // Inserts the rows on the host's connection, so they belong to the session whose handle DBSync
    // receives. Call it before DBSync, which reads them during that call.
    void handOver(const QList<std::tuple<QString, QString, int>> &rows)
    {
        for (const auto &[name, value, order] : rows)
            hostConnection().execute("INSERT INTO korva.korva_session VALUES (:N, :V, :O)", {{"N", name}, {"V", value}, {"O", order}});
    }
    // Counts only names that start with the *BDE* mark, so a row such as OUTRO does not show in
    // the result.
    int handOverRowsLeft()
    {
        auto cursor = hostConnection().query("SELECT COUNT(*) FROM korva.korva_session WHERE name LIKE '*BDE*%'");
        // COUNT(*) gives one row even when nothing matches, so the result of next() needs no
        // check.
        cursor->next();
        return int(cursor->value(0).toInteger());
    }
    int language() const { return DataModule_Library->siLangDispatcher_Main->language(); }
    // Picks the warnings by their exact text, because a report window can raise messages of its
    // own that must not be counted here.
    QList<ui::MessageRequest> clockWarnings() const
    {
        QList<ui::MessageRequest> found;
        for (const ui::MessageRequest &request : messages.requests())
            if (request.text == "Data/hora do servidor é muito diferente do computador local.")
                found.append(request);
        return found;
    }
};

// The hand-over as the host's session leaves it, on a file and on a server.
class ModuleHandOver : public ModuleLifecycle, public testing::WithParamInterface<test::Backend>
{
protected:
    // The backend comes from the test parameter. Tests declared with TEST_F on ModuleLifecycle
    // keep the base fixture's choice and run once.
    test::Backend backend() const override { return GetParam(); }
};

TEST_P(ModuleHandOver, TakesTheParametersInOrderAndConsumesThem)
{
    // The rows go in out of sequence: the third value sorts them, so LANGUAGE (1) comes before
    // USER NAME (2). The mark is removed wherever it stands in a name, which turns *BDE*A*BDE*B
    // into AB, and OUTRO has no mark and stays out of the list.
    handOver({{"*BDE*USER NAME", "joao", 2}, {"*BDE*LANGUAGE", "2", 1}, {"*BDE*A*BDE*B", "x", 3}, {"OUTRO", "fica", 4}});
    module::DBSync(handle);
    EXPECT_EQ(DataModule_Library->Database1->params(), QStringList({"LANGUAGE=2", "USER NAME=joao", "AB=x"}));
    EXPECT_EQ(language(), 2);
    EXPECT_EQ(handOverRowsLeft(), 0);
    EXPECT_TRUE(DataModule_Library->Database1->hasAdoptedHandle());
    // The module works in the host's session.
    hostConnection().execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(4); END;");
    data::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"});
    query.open();
    // The 4 was set on the host's connection and is read through the module's component. Package
    // state belongs to one session, so a separate login would not see it.
    EXPECT_EQ(query.fieldByName("EMPRESA").asInteger(), 4);
}

TEST_F(ModuleLifecycle, TheHandOverNeverTouchesAnotherSessionsRows)
{
    database::createErpUser(*owner, "BRUNO_LIMA", "Bruno#2026");
    auto other = sql::Connection::open(path, "bruno_lima", "Bruno#2026");
    // The role has a password and is enabled per session, so this second login needs its own SET
    // ROLE before it writes to the korva schema.
    other->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"%1\"").arg(rolePassword));
    other->execute("INSERT INTO korva.korva_session VALUES ('*BDE*LANGUAGE', '3', 1)");
    other->execute("INSERT INTO korva.korva_session VALUES ('*BDE*USER NAME', 'bruno_lima', 2)");
    handOver({{"*BDE*LANGUAGE", "2", 1}});
    module::DBSync(handle);
    // The other session's LANGUAGE=3 and its USER NAME must not appear, though their rows carry
    // the same mark.
    EXPECT_EQ(DataModule_Library->Database1->params(), QStringList({"LANGUAGE=2"}));
    // Counted on the other connection, which sees its own rows: both must survive the clearing
    // that DBSync does for the host's session.
    auto left = other->query("SELECT COUNT(*) FROM korva.korva_session WHERE name LIKE '*BDE*%'");
    ASSERT_TRUE(left->next());
    EXPECT_EQ(left->value(0).toInteger(), 2);
}

TEST_P(ModuleHandOver, LanguageFallsBackToPortuguese)
{
    // The valid 3 comes first so that "abc" arrives while the language is 3. Getting 1 then shows
    // that the fallback replaces the earlier language and does not merely leave it alone. A null
    // value stands for a hand-over without a language row.
    const struct {
        const char *value;
        int language;
    } cases[] = {{"3", 3}, {"abc", 1}, {"", 1}, {nullptr, 1}};
    for (const auto &c : cases) {
        if (c.value)
            handOver({{"*BDE*LANGUAGE", c.value, 1}});
        // The same handle is handed over again on each pass. Rows of an earlier pass cannot
        // disturb the next, since DBSync consumes them.
        module::DBSync(handle);
        EXPECT_EQ(language(), c.language) << (c.value ? c.value : "(none)");
    }
    // The last DBSync found no rows: the parameter list is empty.
    EXPECT_TRUE(DataModule_Library->Database1->params().isEmpty());
}

// Without this line the TEST_P bodies would not run; with it each runs once per backend, named by
// backendName.
INSTANTIATE_TEST_SUITE_P(OnBoth, ModuleHandOver, test::bothBackends(), test::backendName);

TEST_F(ModuleLifecycle, AHandleOfAnotherSessionIsRefused)
{
    data::Session other;
    KorvaDbHandle foreign = other.openHandle(path, "", "");
    // A try block and not EXPECT_THROW, because the text of the error is checked as well.
    try {
        module::DBSync(foreign);
        FAIL() << "adopted";
    } catch (const data::DatabaseError &error) {
        EXPECT_EQ(error.message(), "Database handle owned by a different session");
    }
}

// With settings that would log in an administrator, a failed hand-over leaves
// the module without a connection: the error dialog shows the raw text.
TEST_F(ModuleLifecycle, AFailedHandOverNeverConnectsUnderOtherCredentials)
{
    // The administrator's login has to be one that would work, or finding no connection at the end
    // would prove nothing.
    database::createErpUser(*owner, "KORVA$ADMIN", "Admin#2026");
    owner->execute("GRANT DBA TO KORVA$ADMIN");
    data::LocalSettings settings;
    settings.setRolePassword("korva_user", rolePassword);
    settings.save();
    data::Database &database = *DataModule_Library->Database1;
    // Enough for the component to log in by itself on first use, so a query after the failed
    // hand-over could connect as the administrator if nothing prevented it.
    database.setParams({"SERVER NAME=" + path, "USER NAME=korva$admin", "PASSWORD=Admin#2026"});
    data::Session other;
    EXPECT_THROW(module::DBSync(other.openHandle(path, "", "")), data::DatabaseError);

    QString shown;
    // Translate shows its dialog modally, so the driver must exist before the call. It copies the
    // memo's text before it closes the window.
    const test::ModalDriver driver([&](QWidget *modal) {
        shown = session::F_Erro->Memo1->toPlainText();
        modal->close();
        return true;
    });
    session::F_Erro->Translate(nullptr, std::runtime_error("ORA-20999: Falha"));
    EXPECT_EQ(shown, "ORA-20999: Falha");
    // Checked after the dialog and again after GetUsuario, as each is a separate occasion on which
    // the component could connect on demand.
    EXPECT_FALSE(database.isConnected());
    EXPECT_THROW(session::GetUsuario(), data::DatabaseError);
    EXPECT_FALSE(database.isConnected());
}

TEST_F(ModuleLifecycle, AModalReportWaitsForClocksThatAgree)
{
    module::DBSync(handle);
    const QDateTime server(QDate(2026, 12, 15), QTime(10, 0, 0));
    // Server and local time are both replaced, so the result does not depend on the machine's
    // clock or on how long the test runs.
    hostConnection().session().clock = [server] { return sql::daysFromDateTime(server); };
    // The server stands at 10:00:00 and the limit lies three hours to either side. 12:59:59 is
    // 2:59:59 ahead and passes, 13:00:01 is 3:00:01 ahead and is refused; 7:00:01 and 6:59:59 do
    // the same on the early side. No case sits at exactly three hours.
    const struct {
        QTime local;
        bool shown;
    } cases[] = {{QTime(12, 59, 59), true}, {QTime(13, 0, 1), false}, {QTime(7, 0, 1), true}, {QTime(6, 59, 59), false}};
    for (const auto &c : cases) {
        clock::setLocalClock([&] { return QDateTime(QDate(2026, 12, 15), c.local); });
        // Warnings are counted per case, so those of the previous pass have to go first.
        messages.clear();
        bool shown = false;
        // The title tells the report from any other modal window; when no report opens, shown
        // keeps its false.
        const test::ModalDriver driver([&](QWidget *modal) {
            shown = modal->windowTitle() == "Relatório de Expedição";
            modal->close();
            return true;
        });
        module::Ex_F_RExpedicao(true);
        EXPECT_EQ(shown, c.shown) << c.local.toString().toStdString();
        // The host's session has no company the window lists, which the window says too.
        const QList<ui::MessageRequest> warnings = clockWarnings();
        EXPECT_EQ(warnings.size(), c.shown ? 0 : 1);
        if (!c.shown) {
            EXPECT_EQ(warnings[0].caption, ".:: Advertência ::.");
        }
        EXPECT_EQ(expedicao::F_RExpedicao, nullptr); // destroyed either way
    }
    // The clock set in the loop refers to a case of that loop, so it must not stay installed once
    // the loop is over.
    clock::resetLocalClock();
}

TEST_F(ModuleLifecycle, ModelessReportsNeverCheckTheClockAndStayOpen)
{
    module::DBSync(handle);
    // A server clock at the start of 2020 is far beyond the three hours, so a modal report would
    // be refused here.
    hostConnection().session().clock = [] { return sql::daysFromDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0))); };
    module::Ex_F_RExpedicao(false);
    // The second call points F_RExpedicao at a new window, so the first one can be reached only
    // through this copy.
    QWidget *first = expedicao::F_RExpedicao;
    module::Ex_F_RExpedicao(false);
    EXPECT_NE(expedicao::F_RExpedicao, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(expedicao::F_RExpedicao->isVisible());
    EXPECT_TRUE(clockWarnings().isEmpty());
    // They go with the module's application object.
    QPointer<QWidget> watched(first);
    // The QPointer turns null when its widget is destroyed, whereas the plain pointer could not be
    // tested after this shut-down.
    module::LibExit();
    ui::ModuleApplication::destroy();
    EXPECT_TRUE(watched.isNull());
    // Starts the module again, so that code running after this test body does not meet it shut
    // down.
    module::LibInit();
}

} // namespace
