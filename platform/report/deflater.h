// Deflates one buffer after another into zlib streams at a fixed level. One
// stream state serves every buffer, as a PDF deflates thousands of pages and
// setting a state up costs more than a small page's compression.
#pragma once

#include <QByteArray>

#include <memory>

struct z_stream_s;

namespace korva::report {

class Deflater
{
public:
    explicit Deflater(int level);
    ~Deflater();

    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // The zlib stream of data; valid until the next call.
    const QByteArray &deflated(const QByteArray &data);

private:
    std::unique_ptr<z_stream_s> m_stream;
    QByteArray m_output;
};

} // namespace korva::report
