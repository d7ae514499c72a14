// Workbooks written by our own writer and read back as a spreadsheet program
// reads them; a workbook that fails leaves the file it would replace.
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/workbook.h"

#include "childerror.h"
#include "xlsxreader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace korva::spreadsheet;
using korva::test::XlsxReader;

namespace {

void writeOldFile(const QString &path)
{
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the workbook of yesterday");
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The temporary folder the process sees while it lives.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &folder)
        : m_saved(qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt)
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder() { m_saved ? qputenv("TMPDIR", *m_saved) : qunsetenv("TMPDIR"); }

private:
    std::optional<QByteArray> m_saved;
};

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

// Serials as the spreadsheet programs read them, 1900 a leap year there; a
// date they cannot show has none.
TEST(Workbook, DaySerials)
{
    const struct
    {
        QDateTime value;
        std::optional<double> serial;
    } cases[] = {
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 1},
        {QDateTime(QDate(1900, 1, 15), QTime(0, 0)), 15},
        {QDateTime(QDate(1900, 2, 28), QTime(12, 0)), 59.5},
        {QDateTime(QDate(1900, 3, 1), QTime(0, 0)), 61},
        {QDateTime(QDate(2024, 3, 5), QTime(18, 0)), 45356.75},
        {QDateTime(QDate(2026, 12, 7), QTime(6, 0, 0, 500)), 46363.25 + 0.5 / 86400},
        {QDateTime(QDate(9999, 12, 31), QTime(0, 0)), 2958465},
        {QDateTime(), 0},
        {QDateTime(QDate(1899, 12, 31), QTime(23, 59)), std::nullopt},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), std::nullopt},
        {QDateTime(QDate(1850, 6, 1), QTime(0, 0)), std::nullopt},
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0)), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString(Qt::ISODateWithMs).toStdString());
        const std::optional<double> serial = daySerial(c.value);
        ASSERT_EQ(serial.has_value(), c.serial.has_value());
        if (serial) {
            EXPECT_DOUBLE_EQ(*serial, *c.serial);
        }
    }
}

// A date without a serial is the text the cell's format would have shown.
TEST(Workbook, DatesNoSpreadsheetShowsAreWrittenAsTheirText)
{
    const struct
    {
        QDateTime value;
        const char *cell;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), "s:31/12/1899"},
        {QDateTime(QDate(1850, 6, 1), QTime(8, 30, 5)), "s:01/06/1850 08:30:05"},
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0)), "s:01/01/10000"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), "n:1 dd/mm/yyyy"},
        {QDateTime(QDate(9999, 12, 31), QTime(18, 0)), "n:2958465.75 dd/mm/yyyy hh:mm:ss"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("datas.xlsx");
    {
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet("Datas");
        for (int row = 0; row < int(std::size(cases)); ++row)
            workbook.setDateTime(sheet, row, 0, cases[row].value);
        workbook.save();
    }
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    const QList<QStringList> rows = reader.rows(1);
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    for (int row = 0; row < int(std::size(cases)); ++row)
        EXPECT_EQ(rows[row].join(' ').toStdString(), cases[row].cell) << cases[row].value.toString(Qt::ISODate).toStdString();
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
    // The step itself throws, naming the file; the workbook then goes unsaved.
    const auto failsAt = [&](const char *what, const std::function<void(Workbook &, int)> &step) {
        SCOPED_TRACE(what);
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet("Relatório");
        workbook.setText(sheet, 0, 0, "Código");
        workbook.setNumber(sheet, 5, 0, 1);
        try {
            step(workbook, sheet);
            ADD_FAILURE() << "no error";
        } catch (const SpreadsheetError &error) {
            EXPECT_TRUE(error.message().contains("\"" + path + "\"")) << error.what();
        }
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units, as the limit counts
    const struct
    {
        const char *what;
        std::function<void(Workbook &, int)> step;
    } refusals[] = {
        {"a text longer than a cell holds", [](Workbook &w, int s) { w.setText(s, 6, 0, QString(32768, u'x')); }},
        {"a text of emoji longer than a cell holds", [&](Workbook &w, int s) { w.setText(s, 6, 0, emoji.repeated(16384)); }},
        {"a row above one already left", [](Workbook &w, int s) { w.setNumber(s, 2, 0, 1); }},
        {"a row above one left, as a date", [](Workbook &w, int s) { w.setDateTime(s, 4, 3, QDateTime::currentDateTime()); }},
        {"past the last row", [](Workbook &w, int s) { w.setNumber(s, 1048576, 0, 1); }},
        {"past the last column", [](Workbook &w, int s) { w.setText(s, 6, 16384, "x"); }},
        {"a negative row", [](Workbook &w, int s) { w.setText(s, -1, 0, "x"); }},
        {"a negative column", [](Workbook &w, int s) { w.setNumber(s, 6, -1, 1); }},
        {"the width of a column past the last", [](Workbook &w, int s) { w.setColumnWidth(s, 16384, 10); }},
        {"the width of a negative column", [](Workbook &w, int s) { w.setColumnWidth(s, -1, 10); }},
        {"a sheet that is not there", [](Workbook &w, int) { w.setText(1, 6, 0, "x"); }},
        {"an infinity", [&](Workbook &w, int s) { w.setNumber(s, 6, 0, infinity); }},
        {"a negative infinity", [&](Workbook &w, int s) { w.setNumber(s, 6, 0, -infinity); }},
        {"a NaN", [&](Workbook &w, int s) { w.setNumber(s, 6, 0, nan); }},
        {"a sheet name taken", [](Workbook &w, int) { w.addWorksheet("Relatório"); }},
        {"a sheet name taken in other case", [](Workbook &w, int) { w.addWorksheet("RELATÓRIO"); }},
        {"an empty sheet name", [](Workbook &w, int) { w.addWorksheet(""); }},
        {"a sheet name of 32 characters", [](Workbook &w, int) { w.addWorksheet(QString(32, u'a')); }},
        {"a sheet name with [", [](Workbook &w, int) { w.addWorksheet("a[b"); }},
        {"a sheet name with ]", [](Workbook &w, int) { w.addWorksheet("a]b"); }},
        {"a sheet name with :", [](Workbook &w, int) { w.addWorksheet("a:b"); }},
        {"a sheet name with *", [](Workbook &w, int) { w.addWorksheet("a*b"); }},
        {"a sheet name with ?", [](Workbook &w, int) { w.addWorksheet("a?b"); }},
        {"a sheet name with /", [](Workbook &w, int) { w.addWorksheet("a/b"); }},
        {"a sheet name with \\", [](Workbook &w, int) { w.addWorksheet("a\\b"); }},
        {"a sheet name starting with '", [](Workbook &w, int) { w.addWorksheet("'ab"); }},
        {"a sheet name ending with '", [](Workbook &w, int) { w.addWorksheet("ab'"); }},
    };
    for (const auto &refusal : refusals)
        failsAt(refusal.what, refusal.step);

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

// Each sheet's rows need a file in the temporary folder.
TEST(Workbook, ATemporaryFolderThatTakesNoFileFailsWithTheReason)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("arquivo");
    writeOldFile(notAFolder);
    QString message;
    {
        const TemporaryFolder temporary(notAFolder);
        Workbook workbook(dir.filePath("rel.xlsx"));
        try {
            workbook.addWorksheet("Relatório");
        } catch (const SpreadsheetError &error) {
            message = error.message();
        }
    }
    const QString expected = "Não foi possível criar a planilha \"" + dir.filePath("rel.xlsx") + "\": o arquivo temporário da folha em \""
                             + notAFolder + "\" não pôde ser criado: " + QString::fromLocal8Bit(std::strerror(ENOTDIR));
    EXPECT_EQ(message.toStdString(), expected.toStdString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"arquivo"});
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

// Rows that do not compress away: random hexadecimal texts, the same for the same seed.
void writeRows(Workbook &workbook, int sheet, int rows, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    for (int row = 0; row < rows; ++row) {
        QString text;
        for (int i = 0; i < 5; ++i)
            text += QString::number(random.generate64(), 16);
        workbook.setText(sheet, row, 0, text);
    }
}

// An entry's sizes as the archive's directory gives them: inflated and stored.
struct EntrySizes
{
    qint64 size = -1;
    qint64 stored = -1;
};

EntrySizes entrySizes(const QString &archive, const QString &name)
{
    QProcess unzip;
    unzip.start("unzip", {"-v", archive});
    unzip.waitForFinished(30000);
    // " 1234  Defl:N  567  54% 2026-12-16 01:00 1a2b3c4d  xl/worksheets/sheet1.xml"
    for (const QByteArray &line : unzip.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 8 && fields[7] == name.toUtf8())
            return {fields[0].toLongLong(), fields[2].toLongLong()};
    }
    return {};
}

// Sizes of the files this process holds open in `folder` though they have no name there.
QList<qint64> unlinkedFilesIn(const QString &folder)
{
    QList<qint64> sizes;
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (const QString &fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray path = "/proc/self/fd/" + fd.toLatin1();
        char link[4096];
        const ssize_t n = readlink(path.constData(), link, sizeof link - 1);
        const QByteArray name(link, n > 0 ? n : 0);
        struct stat info = {};
        if (name.startsWith(prefix) && name.endsWith(" (deleted)") && stat(path.constData(), &info) == 0)
            sizes << qint64(info.st_size);
    }
    return sizes;
}

// Each sheet's rows go to a file of its own in the temporary folder that has
// no name from the start, so a run killed midway leaves nothing there.
TEST(Workbook, TheRowsGoToTemporaryFilesWithoutANameThere)
{
    QTemporaryDir dir;
    QTemporaryDir temporary;
    {
        const TemporaryFolder setting(temporary.path());
        Workbook workbook(dir.filePath("rel.xlsx"));
        writeRows(workbook, workbook.addWorksheet("Relatório"), 20000);
        writeRows(workbook, workbook.addWorksheet("Outra"), 10);
        const QList<qint64> rows = unlinkedFilesIn(temporary.path());
        ASSERT_EQ(rows.size(), 2);
        EXPECT_GT(*std::max_element(rows.begin(), rows.end()), 65536); // the rows went there, deflated
        EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        workbook.save();
        EXPECT_EQ(unlinkedFilesIn(temporary.path()), QList<qint64>{});
    }
    EXPECT_TRUE(XlsxReader(dir.filePath("rel.xlsx")).ok());
}

// A write the full disk stopped (a file-size limit in a child process) says
// where it failed, as `beginning`, and ends with the system's reason; the old
// workbook stays and nothing else is left beside it.
void expectDiskFullFailure(const QString &error, const QString &beginning, const QString &path)
{
    EXPECT_TRUE(error.startsWith(beginning)) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_EQ(contents(path), "the workbook of yesterday");
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"rel.xlsx", "stderr.txt"}));
}

// The disk fills while the rows go to their temporary file: the error names
// the temporary folder, not the workbook's, whose disk may be fine, and
// nothing is printed.
TEST(Workbook, ATemporaryFolderThatFillsIsNamedWithTheReasonAndNothingIsPrinted)
{
    QTemporaryDir dir;
    QTemporaryDir temporary;
    const TemporaryFolder setting(temporary.path());
    const QString path = dir.filePath("rel.xlsx");
    const QString printed = dir.filePath("stderr.txt");
    writeOldFile(path);
    const QString error = korva::test::errorInChild([&] {
        korva::test::limitFileSize(16384);
        Workbook workbook(path);
        writeRows(workbook, workbook.addWorksheet("Relatório"), 20000); // far more than 16 kB deflated
        throw SpreadsheetError("the rows went through");
    }, printed);
    expectDiskFullFailure(error,
                          "Não foi possível gravar na pasta temporária \"" + temporary.path() + "\" as linhas da planilha \""
                              + path + "\": ",
                          path);
    QFile err(printed);
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(err.readAll(), "");
}

// The rows reach their temporary file whole, and the disk fills only while
// the workbook is assembled: the limit lets the rows file through but not the
// archive that holds it besides the other parts. The same workbook written
// without a limit gives the size of its sheet's entry.
TEST(Workbook, ADiskThatFillsWhileTheWorkbookIsAssembledIsAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rel.xlsx");
    const auto write = [&](const QString &file) {
        Workbook workbook(file);
        writeRows(workbook, workbook.addWorksheet("Relatório"), 3000);
        workbook.save();
    };
    QTemporaryDir reference;
    write(reference.filePath("rel.xlsx"));
    const EntrySizes sheet = entrySizes(reference.filePath("rel.xlsx"), "xl/worksheets/sheet1.xml");
    ASSERT_GT(sheet.stored, 65536); // rows that fill the writer's buffers several times

    writeOldFile(path);
    const QString error = korva::test::errorInChild([&] {
        korva::test::limitFileSize(rlim_t(sheet.stored + 64));
        write(path);
    }, dir.filePath("stderr.txt"));
    expectDiskFullFailure(error, "Não foi possível gravar o arquivo \"" + path + "\": ", path);
}

// Many deflate blocks in the rows file, between the sheet's start (written
// last, with the widths set after the cells) and its end: the archive tools
// find every entry whole and its CRC right.
TEST(Workbook, ABigSheetIsAWholeArchiveWithTheWidthsSetAfterItsCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grande.xlsx");
    constexpr int rows = 40000;
    {
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet("Relatório");
        for (int row = 0; row < rows; ++row) {
            workbook.setText(sheet, row, 0, QStringLiteral("caixa %1").arg(row));
            workbook.setNumber(sheet, row, 1, row * 0.25);
            workbook.setDateTime(sheet, row, 2, QDateTime(QDate(2026, 1, 1).addDays(row % 365), QTime(row % 24, 0)));
        }
        writeRows(workbook, workbook.addWorksheet("Aleatório"), 5000);
        workbook.setColumnWidth(sheet, 0, 12);
        workbook.setColumnWidth(sheet, 2, 0.5);
        workbook.save();
    }
    QProcess unzip;
    unzip.start("unzip", {"-t", path});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QByteArray tested = unzip.readAllStandardOutput();
    EXPECT_EQ(unzip.exitCode(), 0) << tested.toStdString();
    EXPECT_TRUE(tested.contains("No errors detected")) << tested.toStdString();
    EXPECT_GT(entrySizes(path, "xl/worksheets/sheet1.xml").size, 4 << 20);

    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    const QList<QStringList> cells = reader.rows(1);
    ASSERT_EQ(cells.size(), rows);
    EXPECT_EQ(cells[0], (QStringList{"s:caixa 0", "n:0", "n:46023 dd/mm/yyyy"}));
    EXPECT_EQ(cells[rows - 1], (QStringList{"s:caixa 39999", "n:9999.75", "n:46237.625 dd/mm/yyyy hh:mm:ss"}));
    EXPECT_EQ(reader.rows(2).size(), 5000);
    const QMap<int, double> widths = reader.columnWidths(1);
    EXPECT_EQ(widths.keys(), (QList<int>{1, 3}));
    EXPECT_NEAR(widths.value(1), 12 + 5.0 / 7, 0.01);
    EXPECT_NEAR(widths.value(3), 6.0 / 7, 0.01); // under one character: no padding, whole pixels
}

// Within the row being written, cells may come in any column order, and a
// cell set again holds the last value, of whatever kind; an empty text
// leaves no cell.
TEST(Workbook, CellsOfARowComeInAnyOrderAndTheLastOneSetStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rel.xlsx");
    {
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet("Relatório");
        workbook.setText(sheet, 0, 3, "D");
        workbook.setText(sheet, 0, 1, "B");
        workbook.setNumber(sheet, 0, 0, 1);
        workbook.setText(sheet, 0, 2, "C");
        workbook.setText(sheet, 0, 1, "B de novo");
        workbook.setNumber(sheet, 0, 0, 2);
        workbook.setText(sheet, 0, 5, "F");
        workbook.setText(sheet, 0, 5, "");
        workbook.setText(sheet, 0, 4, "");
        workbook.setNumber(sheet, 2, 27, 5);
        workbook.setText(sheet, 2, 0, "primeira");
        workbook.setDateTime(sheet, 2, 27, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        workbook.save();
    }
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    QStringList third(28);
    third[0] = "s:primeira";
    third[27] = "n:45356 dd/mm/yyyy";
    EXPECT_EQ(reader.rows(1), (QList<QStringList>{{"n:2", "s:B de novo", "s:C", "s:D"}, {}, third}));
}

// Texts come back exactly: characters XML forbids, text that looks like the
// escapes those are written as, characters beyond the first plane, blanks
// at either end, line breaks of every kind, markup characters.
TEST(Workbook, TextsReadBackAsTheyWereWritten)
{
    const QString texts[] = {
        QStringLiteral(" antes"),
        QStringLiteral("depois "),
        QStringLiteral("\ttab\t"),
        QStringLiteral("linha\nquebrada"),
        QStringLiteral("retorno\r\ne\rsolto"),
        QStringLiteral("\r"),
        QString::fromUtf8("controle \x01\x08\x0b\x0c\x1f fim"),
        QString(QChar(0)) + "zero",
        QStringLiteral("_x0041_"),
        QStringLiteral("a_x005F_b"),
        QStringLiteral("_x00e9__xZZZZ_ _x123_ _x"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80\xF0\x9F\x90\x84 carne"),
        QString::fromUtf8("acentuação çãõ €"),
        QString(QChar(0xFFFF)) + QChar(0xFFFE),
        QString(QChar(0xD800)) + "meio" + QChar(0xDC00), // halves of pairs, each alone
        QStringLiteral("<b>&amp; \"aspas\" 'apóstrofo'</b>"),
        QStringLiteral("]]> fim"),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("textos.xlsx");
    {
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet("Textos");
        int row = 0;
        for (const QString &text : texts)
            workbook.setText(sheet, row++, 0, text);
        workbook.save();
    }
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    const QList<QStringList> rows = reader.rows(1);
    ASSERT_EQ(rows.size(), int(std::size(texts)));
    for (int row = 0; row < rows.size(); ++row) {
        ASSERT_EQ(rows[row].size(), 1) << row;
        EXPECT_EQ(rows[row][0], "s:" + texts[row]) << row;
    }
}

// What the limits themselves allow goes in.
TEST(Workbook, TheLimitsThemselvesAreTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("limites.xlsx");
    const QString longest = QString(32765, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString name = QStringLiteral("Ação 'de' {31} caracteres!@#$%^");
    ASSERT_EQ(name.size(), 31);
    {
        Workbook workbook(path);
        const int sheet = workbook.addWorksheet(name);
        workbook.setText(sheet, 0, 0, longest);
        workbook.setNumber(sheet, 1048575, 16383, 1);
        workbook.setColumnWidth(sheet, 16383, 300); // the programs take 255 at most
        workbook.save();
    }
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.sheetNames(), QStringList{name});
    const QList<QStringList> rows = reader.rows(1);
    ASSERT_EQ(rows.size(), 1048576);
    EXPECT_EQ(rows.first(), QStringList{"s:" + longest});
    ASSERT_EQ(rows.last().size(), 16384);
    EXPECT_EQ(rows.last().last(), "n:1");
    EXPECT_NEAR(reader.columnWidths(1).value(16384), 255 + 5.0 / 7, 0.01);
}

// Rows of several sheets written in turn, as a report writes a sheet of
// lines and one of totals side by side: each sheet keeps its own rows.
TEST(Workbook, SheetsWrittenInTurnKeepTheirOwnRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("folhas.xlsx");
    constexpr int rows = 3000;
    {
        Workbook workbook(path);
        const int lines = workbook.addWorksheet("Linhas");
        const int totals = workbook.addWorksheet("Totais");
        const int empty = workbook.addWorksheet("Vazia");
        for (int row = 0; row < rows; ++row) {
            workbook.setText(lines, row, 0, QStringLiteral("linha %1").arg(row));
            if (row % 3 == 0)
                workbook.setNumber(totals, row / 3, 1, row);
            workbook.setNumber(lines, row, 1, -row);
        }
        workbook.setColumnWidth(empty, 0, 30);
        workbook.save();
    }
    const XlsxReader reader(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.sheetNames(), (QStringList{"Linhas", "Totais", "Vazia"}));
    QList<QStringList> expectedLines;
    QList<QStringList> expectedTotals;
    for (int row = 0; row < rows; ++row) {
        expectedLines.append({QStringLiteral("s:linha %1").arg(row), QStringLiteral("n:%1").arg(-row)});
        if (row % 3 == 0)
            expectedTotals.append({"", QStringLiteral("n:%1").arg(row)});
    }
    EXPECT_EQ(reader.rows(1), expectedLines);
    EXPECT_EQ(reader.rows(2), expectedTotals);
    EXPECT_EQ(reader.rows(3), QList<QStringList>{});
    EXPECT_NEAR(reader.columnWidths(3).value(1), 30 + 5.0 / 7, 0.01);
}

} // namespace
