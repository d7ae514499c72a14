// The data module's own connection and its grid translation file.
#include "startedmodule.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "session/tdatamodulelibrary.h"

#include <QCoreApplication>
#include <QFile>

using namespace korva;
using session::DataModule_Library;
using session::TDataModule_Library;

namespace {

class DataModule : public test::StartedModule
{
protected:
    // Returns the first column of the first row as text. Opening the query also connects the
    // module's database when it is closed, which is how the tests trigger a login.
    QString one(const QString &statement)
    {
        data::Query query;
        query.setDatabaseName("Data_Base");
        query.setSql({statement});
        query.open();
        return query.field(0).asString();
    }

    // The module connects by itself as the settings say: the role on, the
    // session set; then a wrong role password stops it at SET ROLE and the
    // error reaches the query.
    void expectTheOwnLogin(data::LocalSettings &settings, const QString &user, const QString &companies)
    {
        data::Database &database = *DataModule_Library->Database1;
        // The parameters come from the saved settings, so callers must call save() before this
        // helper.
        database.setParams(TDataModule_Library::designTimeParams());
        EXPECT_EQ(database.paramValue("USER NAME").toUpper(), user);
        EXPECT_EQ(database.paramValue("DEFAULT COMPANY"), "1");
        // One row checks three things: the login name, the company taken from DEFAULT COMPANY, and
        // the session's date format, since the date becomes text implicitly. For bruno it reads
        // "BRUNO 1 15/12/2026".
        EXPECT_EQ(one("SELECT USER || ' ' || KORVA.PKG_KORVA.GET_EMPRESA || ' ' || TO_DATE('2026-12-15', 'YYYY-MM-DD') FROM DUAL"),
                  user + " 1 15/12/2026");
        EXPECT_EQ(one("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA"), companies);
        // An open connection would not present the role password again; closing it makes the next
        // query log in with the wrong one.
        database.close();
        settings.setRolePassword("korva_user", "errada");
        settings.save();
        try {
            one("SELECT 1 FROM DUAL");
            FAIL() << "opened";
        } catch (const data::DatabaseError &error) {
            EXPECT_EQ(error.message(), "ORA-01979: missing or invalid password for role 'KORVA_USER'");
        }
        // The login itself succeeded and only SET ROLE failed, so the connection stays open after
        // the error.
        EXPECT_TRUE(database.isConnected());
    }
};

TEST_F(DataModule, ConnectingByItselfEnablesTheRoleAndSetsTheSession)
{
    {
        // The inner block lets go of the owner's connection before the module opens the same file.
        auto owner = sql::Connection::open(path, "", "");
        database::createErpUser(*owner, "KORVA$ADMIN", "Admin#2026");
    }
    // No user name is set here, so the login falls back to korva$admin; the password is stored
    // under that lower-case name.
    data::LocalSettings settings;
    settings.setValue("database/file", path);
    settings.setPassword("korva$admin", "Admin#2026");
    settings.setRolePassword("korva_user", rolePassword);
    settings.save();
    expectTheOwnLogin(settings, "KORVA$ADMIN", "0");
}

// The module's own login on the ERP database of the run's server, named by its URI.
class DataModuleOnAServer : public DataModule
{
protected:
    test::Backend backend() const override { return test::Backend::PostgreSQL; }
};

// Creates no user, unlike the file test: BRUNO and the three companies must already be in the
// database.
TEST_F(DataModuleOnAServer, ConnectingByItselfEnablesTheRoleAndSetsTheSession)
{
    data::LocalSettings settings;
    settings.setValue("database/server_name", path);
    settings.setValue("database/user_name", "bruno");
    settings.setPassword("bruno", test::erpUserPassword);
    settings.setRolePassword("korva_user", rolePassword);
    settings.save();
    expectTheOwnLogin(settings, "BRUNO", "3");
}

TEST_F(DataModule, TheOwnLoginIsTheInstallationsSetting)
{
    // Both passwords are stored from the start, so changing only the user name must change the
    // password too: it is looked up by the name.
    data::LocalSettings settings;
    settings.setPassword("korva$admin", "Admin#2026");
    settings.setPassword("korva_modulo", "Modulo#2026");
    settings.save();
    const QStringList byDefault = TDataModule_Library::designTimeParams();
    EXPECT_TRUE(byDefault.contains("USER NAME=korva$admin"));
    EXPECT_TRUE(byDefault.contains("PASSWORD=Admin#2026"));
    settings.setValue("database/user_name", "korva_modulo");
    settings.save();
    const QStringList configured = TDataModule_Library::designTimeParams();
    EXPECT_TRUE(configured.contains("USER NAME=korva_modulo"));
    EXPECT_TRUE(configured.contains("PASSWORD=Modulo#2026"));
}

TEST_F(DataModule, TheGridTranslationFileIsOptional)
{
    const QString ini = TDataModule_Library::hostDirectory() + "/traducaodevexpress.ini";
    // Fatal on purpose: the loop below overwrites and removes this path, so a file already there
    // must stop the test first.
    ASSERT_FALSE(QFile::exists(ini));
    EXPECT_FALSE(DataModule_Library->cxLocalizer.isActive());
    // Without a file the caller's default text comes back unchanged.
    EXPECT_EQ(DataModule_Library->cxLocalizer.text("cxSFilterBoxAllCaption", "(All)"), "(All)");

    // Portuguese is chosen wherever its section stands, here between English and Spanish. A file
    // without sections still activates the localizer but selects no language.
    const struct {
        const char *content;
        bool active;
        const char *language;
    } cases[] = {
        {"[English]\ncxSFilterBoxAllCaption=(All)\n[Portuguese (Brazil)]\ncxSFilterBoxAllCaption=(Todos)\n[Spanish]\ncxSFilterBoxAllCaption=(Todo)\n",
         true, "Portuguese (Brazil)"},
        {"[Portuguese (Brazil)]\ncxSFilterBoxAllCaption=(Todos)\n", true, "Portuguese (Brazil)"},
        {"; sem idiomas\n", true, ""},
    };
    for (const auto &c : cases) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // The constructor reads the file, so it must be written and closed by now. Removing it
        // before the checks shows that the texts are held in memory.
        TDataModule_Library dataModule;
        QFile::remove(ini);
        EXPECT_EQ(dataModule.cxLocalizer.isActive(), c.active);
        EXPECT_EQ(dataModule.cxLocalizer.selectedLanguage(), c.language);
        if (*c.language) {
            EXPECT_EQ(dataModule.cxLocalizer.text("cxSFilterBoxAllCaption", "(All)"), "(Todos)");
        }
    }
}

} // namespace
