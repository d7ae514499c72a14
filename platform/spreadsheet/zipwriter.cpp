/*
 * Writes a zip archive from front to back through a file descriptor it owns. Each add() writes a
 * local header and the deflated data, and queues the matching directory entry in m_directory.
 * finish() writes that directory with the end record and closes the file, so it has to come after
 * the last add(), and an archive without it has no directory to be read by. m_offset counts the
 * bytes written and so gives each entry its position.
 */
#include "platform/spreadsheet/zipwriter.h"

#include "platform/files/fileerror.h"
#include "platform/spreadsheet/deflater.h"
#include "platform/spreadsheet/spreadsheeterror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace korva::spreadsheet {

namespace {

constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 directoryEntrySignature = 0x02014b50;
constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint16 versionNeeded = 20; // deflate
constexpr quint16 deflated = 8;
// Values of 0xffffffff and 0xffff mean "see the zip64 record" to a reader.
constexpr quint64 largest = 0xfffffffe;
constexpr quint64 mostEntries = 0xfffe;

void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, quint16(value & 0xffff));
    put16(bytes, quint16(value >> 16));
}

} // namespace

DeflatedSegment DeflatedSegment::of(const QByteArray &text, bool last)
{
    // Each segment has a Deflater of its own, so it refers back to nothing in the segments before
    // it. Z_SYNC_FLUSH ends on a byte boundary with the stream still open, ready for another
    // segment; Z_FINISH ends the stream, so it suits only the last.
    Deflater deflater;
    DeflatedSegment segment;
    deflater.deflate(text.constData(), text.size(), last ? Z_FINISH : Z_SYNC_FLUSH, segment.bytes);
    segment.compressedSize = quint64(segment.bytes.size());
    segment.crc = deflater.crc();
    segment.size = deflater.size();
    return segment;
}

ZipWriter::ZipWriter(const QString &path, const QString &fileName) : m_fileName(fileName)
{
    m_file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_file < 0)
        throw SpreadsheetError(QStringLiteral("Não foi possível criar a planilha \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(m_fileName), files::systemReason(errno)));
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds are kept in steps of two: 13:45:30 packs as 13 << 11 | 45 << 5 | 15 = 28079.
    m_time = quint16(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
    // Years count from 1980, and an earlier clock is held at that year: 15/03/2024 packs as 44 <<
    // 9 | 3 << 5 | 15 = 22639.
    m_date = quint16(std::max(now.date().year() - 1980, 0) << 9 | now.date().month() << 5 | now.date().day());
}

ZipWriter::~ZipWriter()
{
    // finish() leaves -1 here, so a descriptor it has closed isn't closed again.
    if (m_file >= 0)
        close(m_file);
}

void ZipWriter::failWrite(int systemError) const
{
    throw SpreadsheetError(files::writeFailure(m_fileName, files::systemReason(systemError)).message());
}

void ZipWriter::checkLimit(quint64 value, quint64 limit) const
{
    if (value > limit)
        throw SpreadsheetError(QStringLiteral("Erro ao gravar a planilha \"%1\": ela passaria dos limites do formato .xlsx "
                                              "(4 GiB, 65.534 partes).")
                                   .arg(QDir::toNativeSeparators(m_fileName)));
}

void ZipWriter::write(const char *data, qsizetype size)
{
    for (qsizetype at = 0; at < size;) {
        // The system may take fewer bytes than it is given, so the loop carries on from where it
        // stopped.
        const ssize_t n = ::write(m_file, data + at, size_t(size - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failWrite(errno);
        at += n;
    }
    m_offset += quint64(size);
}

void ZipWriter::copy(const DeflatedSegment &segment)
{
    if (segment.file < 0) {
        write(segment.bytes.constData(), segment.bytes.size());
        return;
    }
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (quint64 at = 0; at < segment.compressedSize;) {
        const size_t want = size_t(std::min<quint64>(quint64(buffer.size()), segment.compressedSize - at));
        const ssize_t n = pread(segment.file, buffer.data(), want, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // Reading 0 bytes here means the temporary file is shorter than the segment says. It sets
        // no errno, hence a message of its own, and going on would loop forever.
        if (n <= 0)
            throw SpreadsheetError(files::writeFailure(m_fileName, n < 0 ? files::systemReason(errno)
                                                                         : QStringLiteral("o arquivo temporário da folha terminou antes do esperado"))
                                       .message());
        write(buffer.constData(), n);
        at += quint64(n);
    }
}

void ZipWriter::add(const QByteArray &name, const QByteArray &content)
{
    add(name, {DeflatedSegment::of(content, true)});
}

void ZipWriter::add(const QByteArray &name, const std::vector<DeflatedSegment> &segments)
{
    quint32 crc = 0;
    quint64 size = 0;
    quint64 compressedSize = 0;
    for (const DeflatedSegment &segment : segments) {
        // Joins the checksums without reading the content again. It starts from 0, the checksum of
        // no bytes, and needs each segment's inflated length, not its compressed one.
        crc = quint32(crc32_combine64(crc, segment.crc, z_off64_t(segment.size)));
        size += segment.size;
        compressedSize += segment.compressedSize;
    }
    const quint64 localHeader = m_offset;
    checkLimit(size, largest);
    // The 30 is the local header's fixed part: 4 bytes of signature and the 26 of common. Checking
    // before anything is written keeps the casts to 32 bits below from losing digits.
    checkLimit(localHeader + 30 + quint64(name.size()) + compressedSize, largest);
    checkLimit(++m_entries, mostEntries);

    // The fields a local header and its directory entry share, from "version needed" on.
    QByteArray common;
    put16(common, versionNeeded);
    put16(common, 0); // flags: ASCII names, sizes in the header
    put16(common, deflated);
    put16(common, m_time);
    put16(common, m_date);
    put32(common, crc);
    put32(common, quint32(compressedSize));
    put32(common, quint32(size));
    put16(common, quint16(name.size()));
    put16(common, 0); // extra field

    QByteArray header;
    put32(header, localHeaderSignature);
    header.append(common).append(name);
    write(header.constData(), header.size());
    for (const DeflatedSegment &segment : segments)
        copy(segment);

    put32(m_directory, directoryEntrySignature);
    put16(m_directory, versionNeeded); // made by: MS-DOS attributes
    m_directory.append(common);
    put16(m_directory, 0); // comment
    put16(m_directory, 0); // disk
    put16(m_directory, 0); // internal attributes
    put32(m_directory, 0); // external attributes
    put32(m_directory, quint32(localHeader));
    m_directory.append(name);
}

void ZipWriter::finish()
{
    const quint64 directory = m_offset;
    checkLimit(directory + quint64(m_directory.size()), largest);
    QByteArray end;
    put32(end, endOfDirectorySignature);
    put16(end, 0); // this disk
    put16(end, 0); // the directory's disk
    // The entries on this disk, then those in the whole archive, which are the same with a single
    // disk.
    put16(end, quint16(m_entries));
    put16(end, quint16(m_entries));
    put32(end, quint32(m_directory.size()));
    put32(end, quint32(directory));
    put16(end, 0); // comment
    // Joined only now, because the size recorded in the end record is that of the directory alone.
    m_directory.append(end);
    write(m_directory.constData(), m_directory.size());
    // The descriptor is given up before close() is called, so the destructor won't close it a
    // second time if this throws. The result is checked because a delayed write error may show
    // only at close.
    const int file = std::exchange(m_file, -1);
    if (close(file) != 0)
        failWrite(errno);
}

} // namespace korva::spreadsheet
