// Workbooks written through libxlsxwriter and read back as a spreadsheet
// program reads them; a workbook that fails leaves the file it would replace.
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/workbook.h"

#include "xlsxreader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korva::spreadsheet;
using korva::test::XlsxReader;

namespace {

TEST(Workbook, CellsReadBackWithTheirKindValueAndFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("relatório.xlsx");
    {
        Workbook workbook(path);
        const int first = workbook.addWorksheet("Relatório");
        const int second = workbook.addWorksheet("Outra");
        workbook.setColumnWidth(first, 1, 20);
        workbook.setText(first, 0, 0, "Código");
        workbook.setText(first, 0, 1, "Descrição");
        workbook.setNumber(first, 1, 0, 1.5);
        workbook.setText(first, 1, 1, "Picanha \"maturada\" <1kg> & ção");
        workbook.setDateTime(first, 1, 2, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        workbook.setDateTime(first, 1, 3, QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        workbook.setDateTime(first, 1, 4, QDateTime());
        workbook.setNumber(first, 3, 1, -12345678.125);
        workbook.setNumber(second, 0, 0, 7);
        EXPECT_FALSE(QFile::exists(path)); // nothing until it is whole
        workbook.save();
    }

    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.sheetNames(), (QStringList{"Relatório", "Outra"}));
    EXPECT_EQ(reader.rows(1), (QList<QStringList>{
                                  {"s:Código", "s:Descrição"},
                                  {"n:1.5", "s:Picanha \"maturada\" <1kg> & ção", "n:45356 dd/mm/yyyy",
                                   "n:45356.5 dd/mm/yyyy hh:mm:ss", "n:0 dd/mm/yyyy"},
                                  {},
                                  {"", "n:-12345678.125"},
                              }));
    EXPECT_EQ(reader.rows(2), QList<QStringList>{{"n:7"}});
    // The file counts the cell padding of the standard font in: 5 of 7 pixels.
    ASSERT_TRUE(reader.columnWidths(1).contains(2));
    EXPECT_NEAR(reader.columnWidths(1).value(2), 20 + 5.0 / 7, 0.01);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"relatório.xlsx"});
}

TEST(Workbook, DaySerials)
{
    const struct
    {
        QDateTime value;
        double serial;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0},
        {QDateTime(QDate(1900, 3, 1), QTime(0, 0)), 61},
        {QDateTime(QDate(2024, 3, 5), QTime(18, 0)), 45356.75},
        {QDateTime(QDate(2026, 12, 7), QTime(6, 0, 0, 500)), 46363.25 + 0.5 / 86400},
        {QDateTime(), 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(daySerial(c.value), c.serial) << c.value.toString(Qt::ISODateWithMs).toStdString();
}

TEST(Workbook, AFailureLeavesTheOldFileAndNoLeftovers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rel.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the workbook of yesterday");
    }
    // The step itself throws; the workbook then goes unsaved.
    const auto failsAt = [&](const char *what, const std::function<void(Workbook &, int)> &step) {
        SCOPED_TRACE(what);
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet("Relatório");
        workbook.setText(sheet, 0, 0, "Código");
        workbook.setNumber(sheet, 5, 0, 1);
        EXPECT_THROW(step(workbook, sheet), SpreadsheetError);
    };
    failsAt("a text longer than a cell holds", [](Workbook &w, int s) { w.setText(s, 6, 0, QString(32768, u'x')); });
    failsAt("a row above one already left", [](Workbook &w, int s) { w.setNumber(s, 2, 0, 1); });
    failsAt("past the last row", [](Workbook &w, int s) { w.setNumber(s, 1048576, 0, 1); });
    failsAt("an infinity", [](Workbook &w, int s) { w.setNumber(s, 6, 0, std::numeric_limits<double>::infinity()); });
    failsAt("a sheet name taken", [](Workbook &w, int) { w.addWorksheet("Relatório"); });

    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the workbook of yesterday");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"rel.xlsx"});
}

TEST(Workbook, AMissingFolderFailsBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    EXPECT_THROW(Workbook(dir.filePath("nao-existe/rel.xlsx")), SpreadsheetError);
}

TEST(Workbook, ALinkAtTheFileIsReplacedAndWhatItPointsToStaysAsItWas)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("outro.txt");
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file");
    }
    const QString path = dir.filePath("rel.xlsx");
    ASSERT_TRUE(QFile::link(elsewhere, path));
    Workbook workbook(path);
    workbook.setText(workbook.addWorksheet("Relatório"), 0, 0, "Código");
    workbook.save();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(XlsxReader(path).ok());
    QFile untouched(elsewhere);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), "someone else's file");
}

// Runs `write` in a child process with SIGXFSZ ignored (so a file-size limit
// makes writes fail instead of killing) and its standard error in `printed`;
// returns the error it threw, or "no error".
QString errorOfWriteInChild(const QString &printed, const std::function<void()> &write)
{
    int message[2];
    if (pipe(message) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(message[0]);
        const int err = open(QFile::encodeName(printed).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        signal(SIGXFSZ, SIG_IGN);
        QByteArray text = "no error";
        try {
            write();
        } catch (const SpreadsheetError &error) {
            text = error.what();
        }
        (void)!::write(message[1], text.constData(), size_t(text.size()));
        _exit(0);
    }
    close(message[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = read(message[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(message[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return QString::fromUtf8(text);
}

void limitFileSize(rlim_t bytes)
{
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void writeRows(Workbook &workbook, int sheet, int rows)
{
    for (int row = 0; row < rows; ++row)
        workbook.setText(sheet, row, 0, QStringLiteral("caixa %1 de um romaneio longo").arg(row));
}

// The size of the library's row file: the newest file this process holds
// open in the temporary folder after unlinking it.
rlim_t rowFileSize()
{
    const QByteArray temporary = QFile::encodeName(QDir::tempPath()) + '/';
    for (int fd = 1023; fd > 2; --fd) {
        char target[4096];
        const ssize_t n = readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target - 1);
        struct stat info = {};
        if (n > 0 && QByteArray(target, n).startsWith(temporary) && QByteArray(target, n).endsWith(" (deleted)")
            && fstat(fd, &info) == 0)
            return rlim_t(info.st_size);
    }
    return 0;
}

// A full disk, as a file-size limit in a child process: the error names the
// file and the system's reason, the library prints nothing of its own, and
// nothing is left beside the file.
TEST(Workbook, AWriteThatFailsSaysWhichFileAndWhyAndPrintsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rel.xlsx");
    const QString printed = dir.filePath("stderr.txt");
    const QString error = errorOfWriteInChild(printed, [&] {
        limitFileSize(16384);
        Workbook workbook(path);
        writeRows(workbook, workbook.addWorksheet("Relatório"), 3000);
        workbook.save();
    });
    EXPECT_TRUE(error.startsWith("Não foi possível gravar o arquivo \"" + path + "\": ")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    QFile err(printed);
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(err.readAll(), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"stderr.txt"});
}

// The rows reach their temporary file whole, and the disk fills only while
// the library copies them into the sheet it zips: the sheet comes out cut
// short, and saving must say so instead of putting a damaged workbook in place.
TEST(Workbook, ASheetCutShortWhileClosingIsAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rel.xlsx");
    const QString error = errorOfWriteInChild(dir.filePath("stderr.txt"), [&] {
        Workbook workbook(path);
        writeRows(workbook, workbook.addWorksheet("Relatório"), 3000);
        std::fflush(nullptr); // the rows on the disk, before the limit
        const rlim_t rows = rowFileSize();
        if (rows == 0)
            throw SpreadsheetError("row file not found");
        limitFileSize(rows + 64);
        workbook.save();
    });
    EXPECT_TRUE(error.startsWith("Não foi possível gravar o arquivo \"" + path + "\": ")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path)) << error.toStdString();
}

} // namespace
