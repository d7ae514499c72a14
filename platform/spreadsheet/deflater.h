// A raw deflate stream (no zlib or gzip wrapper, as a zip entry holds it)
// that also keeps the CRC-32 and length of what went in. Streams ended with
// a sync flush end on a byte boundary without a final block, so several of
// them written one after another inflate as one.
#pragma once

#include <QByteArray>

#include <zlib.h>

namespace korva::spreadsheet {

class Deflater
{
public:
    Deflater();
    ~Deflater();

    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // Deflates `size` bytes and appends what comes out to `out`. `flush` is
    // zlib's: Z_NO_FLUSH, Z_SYNC_FLUSH, or Z_FINISH for the last bytes.
    void deflate(const char *data, qsizetype size, int flush, QByteArray &out);

    quint32 crc() const { return m_crc; }
    quint64 size() const { return m_size; }

private:
    z_stream m_stream{};
    quint32 m_crc = 0;
    quint64 m_size = 0;
};

} // namespace korva::spreadsheet
