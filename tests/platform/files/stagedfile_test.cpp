// A file written beside its target: the target changes only on commit, a
// link at the target is replaced without touching what it points to, and
// what a killed run left is removed by the next run for the same target.
#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace korva::files;

namespace {

void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList everything(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(StagedFile, CommitReplacesTheTargetAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("rel.xlsx");
    write(target, "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    {
        StagedFile staged(target);
        EXPECT_EQ(staged.path(), dir.filePath(".rel.xlsx.part"));
        write(staged.path(), "new");
        EXPECT_EQ(read(target), "old"); // untouched until the commit
        staged.commit();
    }
    EXPECT_EQ(read(target), "new");
    const QFile::Permissions ownerGroupOther = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(target) & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    EXPECT_EQ(everything(dir), QStringList{"rel.xlsx"});
}

TEST(StagedFile, WithoutCommitTheTargetStaysAsItWasAndNothingIsLeft)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("demo.db");
    write(target, "old");
    {
        StagedFile staged(target, {"-wal", "-shm"});
        write(staged.path(), "half of a new fi");
        write(staged.path() + "-wal", "its log");
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(everything(dir), QStringList{"demo.db"});

    StagedFile nothingWritten(dir.filePath("novo.pdf"));
    EXPECT_THROW(nothingWritten.commit(), FileError);
    EXPECT_FALSE(QFile::exists(dir.filePath("novo.pdf")));
}

TEST(StagedFile, ALinkAtTheTargetIsReplacedAndWhatItPointsToStaysAsItWas)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("outro.txt");
    write(elsewhere, "someone else's file");
    const QString target = dir.filePath("rel.pdf");
    ASSERT_TRUE(QFile::link(elsewhere, target));
    {
        StagedFile staged(target);
        write(staged.path(), "new");
        staged.commit();
    }
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(read(elsewhere), "someone else's file");
}

TEST(StagedFile, WhatAKilledRunLeftIsRemovedByTheNextRun)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("demo.db");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed halfway: no destructor runs.
        auto *staged = new StagedFile(target, {"-wal"});
        QFile partial(staged->path());
        if (partial.open(QIODevice::WriteOnly))
            partial.write("a half-made database");
        partial.close();
        QFile log(staged->path() + "-wal");
        if (log.open(QIODevice::WriteOnly))
            log.write("its log");
        log.close();
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(everything(dir), (QStringList{".demo.db.part", ".demo.db.part-wal", ".demo.db.part.lock"}));

    {
        StagedFile rerun(target, {"-wal"});
        EXPECT_FALSE(QFile::exists(rerun.path()));
        EXPECT_FALSE(QFile::exists(rerun.path() + "-wal"));
        write(rerun.path(), "whole");
        rerun.commit();
    }
    EXPECT_EQ(read(target), "whole");
    EXPECT_EQ(everything(dir), QStringList{"demo.db"});
}

TEST(StagedFile, RefusalsNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    StagedFile busy(dir.filePath("rel.xlsx"));
    const struct
    {
        const char *what;
        QString target;
        QString reason;
    } cases[] = {
        {"a folder that does not exist", dir.filePath("nao/existe/rel.xlsx"), "a pasta"},
        {"a folder at the target", dir.filePath("pasta"), "é uma pasta"},
        {"a target another writer holds", dir.filePath("rel.xlsx"), "outro programa está gravando"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            StagedFile staged(c.target);
            ADD_FAILURE() << "no error";
        } catch (const FileError &error) {
            EXPECT_TRUE(error.message().startsWith("Não foi possível gravar o arquivo \"" + c.target + "\": ")) << error.what();
            EXPECT_TRUE(error.message().contains(c.reason)) << error.what();
        }
    }
    EXPECT_EQ(writeFailure("/x/rel.pdf", ENOSPC).message(),
              QString("Não foi possível gravar o arquivo \"/x/rel.pdf\": ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

} // namespace
