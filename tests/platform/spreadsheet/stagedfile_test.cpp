// A file written beside its target: the target changes only on commit, and
// no staging folder is left behind either way.
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/stagedfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::spreadsheet;

namespace {

// Checks the life of a staged file: it is written in a folder of its own next to the target, then
// either committed over the target or dropped. The helpers write and read whole files and list a
// folder, so each test can compare the target's bytes and look for leftovers. The inner blocks
// matter: the staged object must be destroyed before the folder is listed.
void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList everything(const QTemporaryDir &dir)
{
    // Hidden entries are included so that a staging folder with a dot name would show up too.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(StagedFile, CommitReplacesTheTargetAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("rel.xlsx");
    write(target, "old");
    // Group write is commonly masked off for new files, so finding it after the commit shows the
    // old permissions were carried over.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    {
        StagedFile staged(target);
        EXPECT_NE(staged.path(), target);
        EXPECT_EQ(QFileInfo(staged.path()).fileName(), "rel.xlsx");
        // Going up two levels gives the target's folder: dir/staging folder/rel.xlsx.
        EXPECT_EQ(QFileInfo(QFileInfo(staged.path()).absolutePath()).absolutePath(), dir.path());
        write(staged.path(), "new");
        EXPECT_EQ(read(target), "old"); // untouched until the commit
        staged.commit();
    }
    EXPECT_EQ(read(target), "new");
    // QFile::permissions also reports bits for the current user; this mask leaves just owner,
    // group and other to compare.
    const QFile::Permissions ownerGroupOther = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(target) & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    EXPECT_EQ(everything(dir), QStringList{"rel.xlsx"});
}

TEST(StagedFile, WithoutCommitTheTargetStaysAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("rel.pdf");
    write(target, "old");
    {
        StagedFile staged(target);
        // Stands for a writer that stopped midway: the object goes away without a commit.
        write(staged.path(), "half of a new fi");
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(everything(dir), QStringList{"rel.pdf"});

    StagedFile nothingWritten(dir.filePath("novo.pdf"));
    // With no staged file to move, commit throws and creates no empty target.
    EXPECT_THROW(nothingWritten.commit(), SpreadsheetError);
    EXPECT_FALSE(QFile::exists(dir.filePath("novo.pdf")));
}

TEST(StagedFile, AMissingFolderIsRefusedAtOnce)
{
    QTemporaryDir dir;
    try {
        StagedFile staged(dir.filePath("nao/existe/rel.xlsx"));
        // Reached only if the constructor accepted the folder; the error must come before any
        // writing or commit.
        FAIL() << "no error";
    } catch (const SpreadsheetError &error) {
        EXPECT_TRUE(error.message().contains("nao/existe/rel.xlsx")) << error.what();
    }
}

} // namespace
