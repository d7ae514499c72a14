// The settings file: private from its first byte, written whole or not at all.
#include "platform/data/localsettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using korva::data::LocalSettings;

namespace {

constexpr auto othersMayUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

#if defined(Q_OS_UNIX)
TEST(LocalSettings, SavedFilesAreTheirOwnersAloneWhateverTheyWereBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("korva/korva.ini");
    const mode_t previous = ::umask(0);
    {
        LocalSettings settings(path);
        settings.setPassword("ANA_SOUZA", "Senha#1");
        settings.save();
    }
    EXPECT_FALSE(QFile::permissions(path) & othersMayUse);

    // A file left readable by an older program comes out private, its other entries kept.
    {
        QSettings old(path, QSettings::IniFormat);
        old.setValue("database/server_name", "erp");
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    LocalSettings settings(path);
    settings.setRolePassword("KORVA_USER", "Papel#2");
    settings.save();
    ::umask(previous);
    EXPECT_FALSE(QFile::permissions(path) & othersMayUse);
    const LocalSettings reread(path);
    EXPECT_EQ(reread.storedPassword("ana_souza"), "Senha#1");
    EXPECT_EQ(reread.storedRolePassword("korva_user"), "Papel#2");
    EXPECT_EQ(reread.value("database/server_name"), "erp");
    EXPECT_EQ(QDir(dir.filePath("korva")).entryList(QDir::Files | QDir::Hidden), QStringList{"korva.ini"});
}
#endif

TEST(LocalSettings, AFailedSaveSaysSoAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("bloqueio"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LocalSettings settings(dir.filePath("bloqueio/korva.ini"));
    settings.setPassword("ANA_SOUZA", "Senha#1");
    EXPECT_THROW(settings.save(), std::runtime_error);
    // Unsaved values are still there for a second try.
    EXPECT_EQ(settings.storedPassword("ana_souza"), "Senha#1");

    // The target is a folder: the rename fails, and no temporary file stays.
    QDir(dir.path()).mkdir("korva.ini");
    LocalSettings onFolder(dir.filePath("korva.ini"));
    onFolder.setPassword("ANA_SOUZA", "Senha#1");
    EXPECT_THROW(onFolder.save(), std::runtime_error);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bloqueio"});
}

} // namespace
