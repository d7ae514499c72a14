#include "platform/spreadsheet/deflater.h"

#include <algorithm>
#include <new>

namespace korva::spreadsheet {

namespace {

// zlib's default. On a month's sheet (46 MB of XML) level 9 took five times
// as long for 7% less, level 1 a third of the time for 30% more.
constexpr int level = 6;

} // namespace

Deflater::Deflater()
{
    if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
}

Deflater::~Deflater()
{
    deflateEnd(&m_stream);
}

void Deflater::deflate(const char *data, qsizetype size, int flush, QByteArray &out)
{
    m_crc = quint32(crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), size_t(size)));
    m_size += quint64(size);
    m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    m_stream.avail_in = uInt(size);
    int status = Z_OK;
    do {
        const qsizetype before = out.size();
        const qsizetype room = std::max<qsizetype>(qsizetype(deflateBound(&m_stream, m_stream.avail_in)), 1 << 12);
        out.resize(before + room);
        m_stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        m_stream.avail_out = uInt(room);
        status = ::deflate(&m_stream, flush);
        out.resize(before + room - qsizetype(m_stream.avail_out));
    } while (m_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

} // namespace korva::spreadsheet
