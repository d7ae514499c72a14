// The archive a workbook is written as, on its own: what the zip format
// cannot hold without its 64-bit extension is refused before it is written.
#include "platform/spreadsheet/spreadsheeterror.h"
#include "platform/spreadsheet/zipwriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::spreadsheet;

namespace {

// Segments given with the sizes they stand for; only the sizes matter here.
TEST(ZipWriter, AnEntryPastFourGibibytesIsRefusedBeforeItIsWritten)
{
    constexpr quint64 fourGiB = quint64(1) << 32;
    const struct
    {
        const char *what;
        quint64 size;
        quint64 compressedSize;
    } cases[] = {
        {"inflated", fourGiB, 1},
        {"stored", fourGiB, fourGiB},
        {"inflated in two segments", fourGiB - 10, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("big.zip");
        ZipWriter zip(path, "/pasta/rel.xlsx");
        zip.add("small.xml", QByteArray("<a/>"));
        const qint64 before = QFileInfo(path).size();
        DeflatedSegment huge;
        huge.bytes = QByteArray(1, '\0');
        huge.size = c.size;
        huge.compressedSize = c.compressedSize;
        std::vector<DeflatedSegment> segments{huge};
        if (c.size < fourGiB)
            segments.push_back(DeflatedSegment::of(QByteArray(20, 'x'), true));
        try {
            zip.add("huge.xml", segments);
            ADD_FAILURE() << "no error";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), "Erro ao gravar a planilha \"/pasta/rel.xlsx\": ela passaria dos limites do "
                                       "formato .xlsx (4 GiB, 65.534 partes).");
        }
        EXPECT_EQ(QFileInfo(path).size(), before); // not a byte of it
    }
}

// Entries from bytes and from segments deflated apart, one from a file:
// the archive tool inflates each whole, its CRC right.
TEST(ZipWriter, SegmentsDeflatedApartInflateAsOneEntry)
{
    QTemporaryDir dir;
    QFile rows(dir.filePath("rows"));
    ASSERT_TRUE(rows.open(QIODevice::ReadWrite));
    const DeflatedSegment middle = DeflatedSegment::of(QByteArray("meio ").repeated(1000), false);
    rows.write(middle.bytes);
    rows.flush();
    DeflatedSegment fromFile = middle;
    fromFile.bytes.clear();
    fromFile.file = rows.handle();

    const QString path = dir.filePath("a.zip");
    {
        ZipWriter zip(path, path);
        zip.add("a.txt", QByteArray("primeira"));
        zip.add("b.txt", {DeflatedSegment::of("início ", false), fromFile, DeflatedSegment::of("fim", true)});
        zip.finish();
    }
    QProcess unzip;
    unzip.start("unzip", {"-t", path});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    unzip.start("unzip", {"-p", path, "b.txt"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.readAllStandardOutput(), QByteArray("início ") + QByteArray("meio ").repeated(1000) + "fim");
}

} // namespace
