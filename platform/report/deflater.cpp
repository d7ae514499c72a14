/*
 * Compresses each buffer in a single pass with one zlib state, which the constructor sets up,
 * deflated() resets before use and the destructor ends. The output buffer is reused from call to
 * call too.
 */
#include "platform/report/deflater.h"

#include <zlib.h>

#include <new>

namespace korva::report {

Deflater::Deflater(int level) : m_stream(std::make_unique<z_stream_s>())
{
    // The value-initialised stream has null zalloc, zfree and opaque, which make zlib use its
    // default allocator.
    if (deflateInit(m_stream.get(), level) != Z_OK)
        throw std::bad_alloc();
}

Deflater::~Deflater()
{
    deflateEnd(m_stream.get());
}

const QByteArray &Deflater::deflated(const QByteArray &data)
{
    z_stream &stream = *m_stream;
    deflateReset(&stream);
    const uLong bound = deflateBound(&stream, uLong(data.size()));
    if (m_output.capacity() < qsizetype(bound))
        m_output.reserve(qsizetype(bound));
    m_output.resize(qsizetype(bound));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(m_output.data());
    stream.avail_out = uInt(bound);
    // The bound holds the whole stream, so one call finishes it.
    deflate(&stream, Z_FINISH);
    m_output.resize(qsizetype(stream.total_out));
    return m_output;
}

} // namespace korva::report
