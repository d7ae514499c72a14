/*
 * Finds one entry of a zip archive and returns the end of its content, or nothing when a check on
 * the way fails. findEntry() looks for the end record, follows it to the directory and walks that
 * to the name. zipEntryTail() then goes to the entry's local header, skips to the data and unpacks
 * it in pieces, passing them through keepTail(). The bytes produced are counted apart from those
 * kept, because the directory's size is that of the whole content.
 */
#include "platform/spreadsheet/zipentry.h"

#include <QFile>

#include <zlib.h>

namespace korva::spreadsheet {

namespace {

constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint32 directoryEntrySignature = 0x02014b50;
constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr int endOfDirectorySize = 22;
constexpr int directoryEntrySize = 46;
constexpr int localHeaderSize = 30;
constexpr int maxCommentSize = 0xffff;

// A read outside the bytes gives 0, so a record that is cut off fails its signature test. The low
// byte comes first: 50 4b reads as 0x4b50.
quint32 le16(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(b[0]) | quint32(b[1]) << 8;
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

struct Entry
{
    quint32 method = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 localHeader = 0;
};

std::optional<Entry> findEntry(QFile &file, const QByteArray &name)
{
    // The end record is 22 bytes and a comment of at most 65535, so it has to start within the
    // last 65557 bytes of the file.
    const qint64 tailSize = std::min<qint64>(file.size(), endOfDirectorySize + maxCommentSize);
    if (tailSize < endOfDirectorySize || !file.seek(file.size() - tailSize))
        return std::nullopt;
    const QByteArray tail = file.read(tailSize);
    // Starts at the last place the record fits and moves back, so an archive without a comment
    // matches at once.
    qsizetype end = tail.size() - endOfDirectorySize;
    while (end >= 0 && le32(tail, end) != endOfDirectorySignature)
        --end;
    if (end < 0)
        return std::nullopt;
    const quint32 entries = le16(tail, end + 10);
    const quint32 directorySize = le32(tail, end + 12);
    if (!file.seek(le32(tail, end + 16)))
        return std::nullopt;
    const QByteArray directory = file.read(directorySize);
    qsizetype at = 0;
    for (quint32 i = 0; i < entries; ++i) {
        if (le32(directory, at) != directoryEntrySignature)
            return std::nullopt;
        const quint32 nameSize = le16(directory, at + 28);
        if (directory.mid(at + directoryEntrySize, nameSize) == name)
            return Entry{le16(directory, at + 10), le32(directory, at + 20), le32(directory, at + 24),
                         le32(directory, at + 42)};
        // An entry is 46 fixed bytes followed by its name, extra field and comment; a 24-byte name
        // with neither of the others moves on by 70.
        at += directoryEntrySize + nameSize + le16(directory, at + 30) + le16(directory, at + 32);
    }
    return std::nullopt;
}

void keepTail(QByteArray &tail, const char *data, qsizetype size, int count)
{
    tail.append(data, size);
    if (tail.size() > count)
        tail.remove(0, tail.size() - count);
}

} // namespace

std::optional<QByteArray> zipEntryTail(const QString &archive, const QString &name, int count)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Entry> entry = findEntry(file, name.toUtf8());
    if (!entry || (entry->method != Z_DEFLATED && entry->method != 0) || !file.seek(entry->localHeader))
        return std::nullopt;
    const QByteArray header = file.read(localHeaderSize);
    // The name and extra field lengths are read from the local header, as its extra field may
    // differ in length from the directory's.
    if (le32(header, 0) != localHeaderSignature || !file.seek(entry->localHeader + localHeaderSize + le16(header, 26) + le16(header, 28)))
        return std::nullopt;

    QByteArray tail;
    quint64 produced = 0;
    qint64 left = entry->compressedSize;
    constexpr qint64 chunk = 1 << 16;
    if (entry->method == 0) {
        for (QByteArray in; left > 0; left -= in.size()) {
            in = file.read(std::min(left, chunk));
            // Nothing read while bytes are still due means the archive is cut short.
            if (in.isEmpty())
                return std::nullopt;
            produced += quint64(in.size());
            keepTail(tail, in.constData(), in.size(), count);
        }
        return produced == entry->size ? std::optional(tail) : std::nullopt;
    }

    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data, as zip entries hold it, without a
    // zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out(int(chunk), Qt::Uninitialized);
    int status = Z_OK;
    while (status != Z_STREAM_END && left > 0) {
        QByteArray in = file.read(std::min(left, chunk));
        if (in.isEmpty())
            break;
        left -= in.size();
        stream.next_in = reinterpret_cast<Bytef *>(in.data());
        stream.avail_in = uInt(in.size());
        // One chunk of input can fill the output buffer many times over, so this runs until the
        // input is used up and the last output left room. Z_BUF_ERROR only means that no progress
        // was possible just then; the next chunk carries on.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                break;
            const qsizetype made = out.size() - qsizetype(stream.avail_out);
            produced += quint64(made);
            keepTail(tail, out.constData(), made, count);
        } while ((stream.avail_in > 0 || stream.avail_out == 0) && status == Z_OK);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    // The size alone isn't enough: the deflate stream has to have reached its own end too.
    if (status != Z_STREAM_END || produced != entry->size)
        return std::nullopt;
    return tail;
}

} // namespace korva::spreadsheet
