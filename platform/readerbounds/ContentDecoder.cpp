#include "ContentDecoder.h"

#include <QNetworkRequest>

#include <zlib.h>

namespace {

const QByteArray acceptEncodingHeader = QByteArrayLiteral("Accept-Encoding");
// Only what is decoded here is asked for: a server may answer with any encoding named.
const QByteArray decodedEncodings = QByteArrayLiteral("gzip, deflate");

// A zlib stream begins with a header whose two bytes name the deflate method and are a multiple of 31.
bool isZlibHeader(const QByteArray &head)
{
    const auto first = uchar(head.at(0));
    const auto second = uchar(head.at(1));
    return (first & 0x0f) == Z_DEFLATED && ((first << 8) | second) % 31 == 0;
}

} // namespace

struct ContentDecoder::Stream
{
    z_stream z {};
    bool initialised = false;
    // The end of one compressed stream; a gzip member may follow.
    bool ended = false;
    // Nothing more is read: what followed the end was no further member.
    bool finished = false;

    ~Stream()
    {
        if (initialised)
            inflateEnd(&z);
    }
};

bool ContentDecoder::prepare(QNetworkRequest &request)
{
    if (request.hasRawHeader(acceptEncodingHeader))
        return false;
    request.setRawHeader(acceptEncodingHeader, decodedEncodings);
    return true;
}

ContentDecoder::ContentDecoder(const QByteArray &contentEncoding)
{
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip")
        m_kind = Kind::Gzip;
    else if (encoding == "deflate")
        m_kind = Kind::Deflate;
}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::fail()
{
    m_damaged = true;
    m_stream.reset();
    return false;
}

// A gzip body may also come as zlib; a deflate body as zlib or, from some servers, raw.
bool ContentDecoder::start()
{
    int windowBits = MAX_WBITS + 32;
    if (m_kind == Kind::Deflate && !isZlibHeader(m_head))
        windowBits = -MAX_WBITS;
    m_stream = std::make_unique<Stream>();
    if (inflateInit2(&m_stream->z, windowBits) != Z_OK)
        return fail();
    m_stream->initialised = true;
    return true;
}

bool ContentDecoder::decode(const QByteArray &block, const Sink &sink)
{
    if (m_damaged)
        return false;
    if (block.isEmpty())
        return true;
    if (m_kind == Kind::Identity)
        return sink(block);
    if (m_stream && m_head.isEmpty())
        return inflateBlock(block, sink);
    m_head += block;
    if (m_head.size() < 2)
        return true;
    if (!m_stream && !start())
        return false;
    const QByteArray head = m_head;
    m_head.clear();
    return inflateBlock(head, sink);
}

bool ContentDecoder::inflateBlock(const QByteArray &block, const Sink &sink)
{
    Stream &stream = *m_stream;
    if (stream.finished)
        return true;
    z_stream &z = stream.z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
    z.avail_in = uInt(block.size());
    QByteArray piece(PieceSize, Qt::Uninitialized);
    for (;;) {
        if (stream.ended) {
            // Another gzip member may follow; anything else after the end is ignored.
            if (m_kind == Kind::Gzip && z.avail_in == 1 && z.next_in[0] == 0x1f) {
                m_head = QByteArray(1, char(0x1f));
                return true;
            }
            if (m_kind != Kind::Gzip || z.avail_in < 2 || z.next_in[0] != 0x1f || z.next_in[1] != 0x8b) {
                stream.finished = true;
                return true;
            }
            if (inflateReset(&z) != Z_OK)
                return fail();
            stream.ended = false;
        }
        z.next_out = reinterpret_cast<Bytef *>(piece.data());
        z.avail_out = uInt(PieceSize);
        const int result = inflate(&z, Z_NO_FLUSH);
        const int produced = PieceSize - int(z.avail_out);
        // What came out before damaged data goes on first, however the body was cut into blocks.
        if (produced > 0 && !sink(QByteArray(piece.constData(), produced)))
            return false;
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return fail();
        if (result == Z_STREAM_END)
            stream.ended = true;
        // Done with this block once its input is taken and no output waits behind a full piece.
        if (!stream.ended && z.avail_out > 0 && (z.avail_in == 0 || result == Z_BUF_ERROR))
            return true;
        if (stream.ended && z.avail_in == 0)
            return true;
    }
}
