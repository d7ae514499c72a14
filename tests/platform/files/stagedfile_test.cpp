// A file written beside its target: the target changes only on commit, a
// link at the target is replaced without touching what it points to, and
// what a killed run left is removed by the next run for the same target.
#include "platform/files/fileerror.h"
#include "platform/files/stagedfile.h"

#include "childerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korva::files;

namespace {

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
// helper, not the calling test. The data reaches the file when the QFile goes out of scope.
void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The marker text keeps a file that cannot be opened apart from one that is merely empty.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are listed too, because the staged file and its lock begin with a dot and would
// otherwise escape the checks for leftovers.
QStringList everything(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(StagedFile, CommitReplacesTheTargetAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("rel.xlsx");
    write(target, "old");
    // Group write is a right that new files often lack, so finding it after the commit shows that
    // the old file's permissions were carried over.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    {
        StagedFile staged(target);
        // The staged file lies in the target's own folder, under the target's name with a leading
        // dot and .part at the end.
        EXPECT_EQ(staged.path(), dir.filePath(".rel.xlsx.part"));
        write(staged.path(), "new");
        EXPECT_EQ(read(target), "old"); // untouched until the commit
        staged.commit();
    }
    EXPECT_EQ(read(target), "new");
    // permissions() also reports what the current user may do, in separate flags, so the
    // comparison is limited to owner, group and other.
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
        // The suffixes name side files that a writer may create next to the staged one. They are
        // removed with it when the block ends without a commit.
        StagedFile staged(target, {"-wal", "-shm"});
        write(staged.path(), "half of a new fi");
        write(staged.path() + "-wal", "its log");
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(everything(dir), QStringList{"demo.db"});

    StagedFile nothingWritten(dir.filePath("novo.pdf"));
    // The constructor does not create the staged file. A commit with nothing written is therefore
    // an error, and no empty target appears.
    EXPECT_THROW(nothingWritten.commit(), FileError);
    EXPECT_FALSE(QFile::exists(dir.filePath("novo.pdf")));
}

TEST(StagedFile, ALinkAtTheTargetIsReplacedAndWhatItPointsToStaysAsItWas)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("outro.txt");
    write(elsewhere, "someone else's file");
    const QString target = dir.filePath("rel.pdf");
    // The link is the target itself and points to outro.txt. Writing through it would change that
    // file, while a replacement only removes the link.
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
        // Closing writes out what QFile still buffers; SIGKILL would lose it and the leftovers
        // would not have their content.
        partial.close();
        QFile log(staged->path() + "-wal");
        if (log.open(QIODevice::WriteOnly))
            log.write("its log");
        log.close();
        // Ends the child here, so it does not go on into the parent's checks or the tests that
        // follow.
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The killed run leaves three files: the staged one, its side file and the lock.
    EXPECT_EQ(everything(dir), (QStringList{".demo.db.part", ".demo.db.part-wal", ".demo.db.part.lock"}));

    {
        StagedFile rerun(target, {"-wal"});
        // Checked before anything is written, so it is the constructor that clears the leftovers
        // and not the commit.
        EXPECT_FALSE(QFile::exists(rerun.path()));
        EXPECT_FALSE(QFile::exists(rerun.path() + "-wal"));
        write(rerun.path(), "whole");
        rerun.commit();
    }
    EXPECT_EQ(read(target), "whole");
    EXPECT_EQ(everything(dir), QStringList{"demo.db"});
}

// A lock that names no process, or one that is gone, was left by a killed run
// and is taken over; one a live writer holds, though it names nobody yet
// (its writer locks the file before it writes its name in), is not.
TEST(StagedFile, ALockLeftBehindIsTakenOverAndALiveOneIsNot)
{
    // The child exits at once and waitpid collects it, which leaves a process number that no
    // longer belongs to a running process.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    // held says whether the test locks the file first, taken whether StagedFile should succeed.
    // The first and last cases have the same content, so only the lock on the open file can decide
    // between them.
    const struct
    {
        const char *what;
        QByteArray content;
        bool held;
        bool taken;
    } cases[] = {
        {"empty", "", false, true},
        {"not a lock", "texto qualquer\n", false, true},
        {"a process that is gone", QByteArray::number(gone) + "\nkorva-expedicao\n\n", false, true},
        {"empty, held by its writer", "", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath("rel.xlsx");
        const QString lock = StagedFile::stagingPath(target) + ".lock";
        write(lock, c.content);
        // A flock belongs to the open file and not to the process, so this descriptor can stand
        // for another writer although it is in the same process. Read access is enough for it.
        const int holder = open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (c.held) {
            ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        try {
            StagedFile staged(target);
            write(staged.path(), "new");
            staged.commit();
            EXPECT_TRUE(c.taken);
        } catch (const FileError &error) {
            EXPECT_FALSE(c.taken) << error.what();
            EXPECT_TRUE(error.message().contains("outro programa está gravando")) << error.what();
        }
        // Closing the descriptor also releases the lock, so it has to stay open until the attempt
        // is over.
        close(holder);
        // After a refusal the lock file is still there, since it belongs to the other writer;
        // after a takeover only the target remains.
        EXPECT_EQ(everything(dir).join(' ').toStdString(), c.taken ? "rel.xlsx" : ".rel.xlsx.part.lock");
    }
}

// A lock file the folder does not take, as a full disk (a file-size limit in
// a child process): the refusal gives the system's reason and leaves nothing.
TEST(StagedFile, ALockThatCannotBeWrittenGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("rel.pdf");
    // The limit applies to a whole process, so it is set in a child and ends with it. At 0 bytes
    // not even the lock's content can be written, and the system answers EFBIG.
    const QString text = korva::test::errorInChild([&] {
        korva::test::limitFileSize(0);
        StagedFile staged(target);
    });
    EXPECT_EQ(text.toStdString(),
              ("Não foi possível gravar o arquivo \"" + target + "\": a pasta \"" + dir.path() + "\" não aceita arquivos: "
               + QString::fromLocal8Bit(std::strerror(EFBIG)))
                  .toStdString());
    EXPECT_EQ(everything(dir), QStringList{});
}

TEST(StagedFile, RefusalsNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    // Lives until the end of the test and so holds rel.xlsx for the third case. It needs no
    // written file for that, because the lock is taken on construction.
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
            // Each refusal begins with the full target path, and the reason comes after it.
            EXPECT_TRUE(error.message().startsWith("Não foi possível gravar o arquivo \"" + c.target + "\": ")) << error.what();
            EXPECT_TRUE(error.message().contains(c.reason)) << error.what();
        }
    }
    // Builds the message from a path and an error number alone, so /x need not exist. The expected
    // text also uses strerror, which keeps the check independent of the system's wording.
    EXPECT_EQ(writeFailure("/x/rel.pdf", ENOSPC).message(),
              QString("Não foi possível gravar o arquivo \"/x/rel.pdf\": ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

} // namespace
