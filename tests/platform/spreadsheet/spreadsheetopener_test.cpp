// Which program opens a spreadsheet for the user: the one the settings name,
// else LibreOffice found on the PATH; started with the full path of the file
// as its one argument. Nothing is really started.
#include "platform/data/localsettings.h"
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/spreadsheetopener.h"

#include "recordinglauncher.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::spreadsheet;
using korva::test::RecordingLauncher;

namespace {

// Isolates each test from the machine: settings live in a temporary file, the current folder is a
// temporary one, and a recording launcher stands in for starting programs. Tests fill the
// launcher's map of installed programs, call an opener, and then look at either the error message
// or the recorded start. The launcher, environment variable and current folder are process-wide,
// so SetUp saves the old values and TearDown puts them back.
class SpreadsheetOpener : public testing::Test
{
protected:
    void SetUp() override
    {
        previousSettings = qgetenv("KORVA_SETTINGS");
        qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toLocal8Bit());
        previousLauncher = setProgramLauncher(&launcher);
        previousFolder = QDir::currentPath();
        // Relative names given to the openers now resolve inside dir, which gives the tests a
        // known full path to expect.
        QDir::setCurrent(dir.path());
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the member dir is destroyed and removes it.
        QDir::setCurrent(previousFolder);
        setProgramLauncher(previousLauncher);
        qputenv("KORVA_SETTINGS", previousSettings);
    }
    void configure(const QString &program)
    {
        // Goes through the settings file, so a later opener call picks the program up from there.
        data::LocalSettings settings;
        settings.setValue(spreadsheetProgramSetting, program);
        settings.save();
    }
    // Returns the message of a SpreadsheetError, or an empty string when nothing was thrown; an
    // exception of another type passes through and fails the test.
    QString error(const std::function<void()> &open)
    {
        try {
            open();
        } catch (const SpreadsheetError &e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
    QByteArray previousSettings;
    QString previousFolder;
    RecordingLauncher launcher;
    // Not owned: kept only to be handed back in TearDown.
    ProgramLauncher *previousLauncher = nullptr;
};

TEST_F(SpreadsheetOpener, TheConfiguredProgram)
{
    EXPECT_EQ(error([] { openInConfiguredProgram("rel.xlsx"); }), "Nenhum programa de planilhas foi configurado.");

    configure("gnumeric");
    EXPECT_EQ(error([] { openInConfiguredProgram("rel.xlsx"); }),
              "O programa de planilhas \"gnumeric\" não foi encontrado.");

    // Maps the configured name to the full path where the launcher finds it; the start must use
    // that path.
    launcher.installed["gnumeric"] = "/usr/bin/gnumeric";
    // A relative name, even one that looks like an option, reaches the program as a full path.
    openInConfiguredProgram("-rel; rm x.xlsx");
    // ASSERT rather than EXPECT, since the next lines index the first element.
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, "/usr/bin/gnumeric");
    EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(dir.filePath("-rel; rm x.xlsx"))});

    // Found but failing to start is a different error from not found, and it names the resolved
    // path instead of the configured name.
    launcher.broken.insert("/usr/bin/gnumeric");
    EXPECT_EQ(error([] { openInConfiguredProgram("rel.xlsx"); }), "Não foi possível iniciar \"/usr/bin/gnumeric\".");
}

TEST_F(SpreadsheetOpener, LibreOfficeFoundOnThePath)
{
    // soffice wins when both names are present, localc serves alone, and another spreadsheet
    // program does not count as LibreOffice.
    const struct
    {
        QMap<QString, QString> installed;
        QString started; // empty: the error
    } cases[] = {
        {{{"soffice", "/opt/lo/soffice"}, {"localc", "/usr/bin/localc"}}, "/opt/lo/soffice"},
        {{{"localc", "/usr/bin/localc"}}, "/usr/bin/localc"},
        {{{"excel", "/usr/bin/excel"}}, {}},
    };
    for (const auto &c : cases) {
        launcher.installed = c.installed;
        // The launcher is shared by all cases, so an earlier start would otherwise be counted
        // again.
        launcher.started.clear();
        const QString failure = error([] { openInLibreOffice("/dados/rel.xlsx"); });
        if (c.started.isEmpty()) {
            EXPECT_EQ(failure, "O LibreOffice não foi encontrado.");
            EXPECT_TRUE(launcher.started.isEmpty());
        } else {
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            ASSERT_EQ(launcher.started.size(), 1);
            EXPECT_EQ(launcher.started[0].program, c.started);
            EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators("/dados/rel.xlsx")});
        }
    }
}

} // namespace
