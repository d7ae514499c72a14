// A zip archive written to a new file: entries deflated, each local header
// holding its CRC and sizes (known before the entry is written), then the
// central directory. Names are ASCII. Every write is checked; an archive
// past the format's 32-bit limits is refused rather than written damaged.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace korva::spreadsheet {

// Part of an entry already deflated and ended on a byte boundary (the last
// part of an entry ends its stream): bytes in memory, or the first
// `compressedSize` bytes of an open file.
struct DeflatedSegment
{
    QByteArray bytes;
    int file = -1;
    quint64 compressedSize = 0;
    quint32 crc = 0;   // of the inflated bytes
    quint64 size = 0;  // inflated

    // `text` deflated whole; `last` ends the stream, else it stays open for more.
    static DeflatedSegment of(const QByteArray &text, bool last);
};

class ZipWriter
{
public:
    // Creates the archive at `path`; `fileName` is the one messages name.
    // Throws SpreadsheetError.
    ZipWriter(const QString &path, const QString &fileName);
    ~ZipWriter();

    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void add(const QByteArray &name, const QByteArray &content);
    void add(const QByteArray &name, const std::vector<DeflatedSegment> &segments);
    // Writes the central directory and closes the file.
    void finish();

private:
    void write(const char *data, qsizetype size);
    void copy(const DeflatedSegment &segment);
    void checkLimit(quint64 value, quint64 limit) const;
    [[noreturn]] void failWrite(int systemError) const;

    QString m_fileName;
    int m_file = -1;
    quint64 m_offset = 0;
    QByteArray m_directory;
    quint64 m_entries = 0;
    quint16 m_time = 0;
    quint16 m_date = 0;
};

} // namespace korva::spreadsheet
