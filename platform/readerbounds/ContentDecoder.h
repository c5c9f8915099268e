#pragma once

#include "ReaderBoundsExport.h"

#include <QByteArray>

#include <functional>
#include <memory>

class QNetworkRequest;

// The body of an HTTP answer as its Content-Encoding gives it. Left to itself, Qt inflates gzip and
// deflate answers in its network thread before a reader sees a byte, so none of the readers' bounds
// holds for them: a few megabytes on the wire inflate to gigabytes. A request prepared here names those
// encodings itself, which leaves the body as it comes, and the reader inflates it here a piece at a
// time, counting what comes out against its own bound and stopping as soon as it is passed.
class PALLORA_READERBOUNDS_EXPORT ContentDecoder
{
public:
    // Inflated output comes in pieces of at most this many bytes, so a reader that stops at its bound
    // holds at most one piece more than the bound.
    static constexpr int PieceSize = 64 * 1024;

    // Asks for gzip and deflate, unless the request names encodings of its own: then its caller reads
    // the body as it comes, as Qt leaves it in that case. True when the answer is to be decoded here.
    static bool prepare(QNetworkRequest &request);

    // For an answer's Content-Encoding: "gzip" (or "x-gzip") and "deflate" (zlib, or raw deflate as some
    // servers send it) are inflated; any other value passes the body unchanged, as Qt does.
    explicit ContentDecoder(const QByteArray &contentEncoding = QByteArray());
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    bool isEncoded() const { return m_kind != Kind::Identity; }
    // True once the compressed data turned out damaged; nothing more is inflated then.
    bool isDamaged() const { return m_damaged; }

    // Takes the next block of the body and hands what it stands for to sink, in order; a sink that
    // returns false stops the decoding there. False when the sink stopped it or the data is damaged.
    // Bytes after the end of the compressed data (other than a further gzip member) are ignored.
    using Sink = std::function<bool(const QByteArray &piece)>;
    bool decode(const QByteArray &block, const Sink &sink);

private:
    enum class Kind { Identity, Gzip, Deflate };
    struct Stream;

    bool start();
    bool inflateBlock(const QByteArray &block, const Sink &sink);
    bool fail();

    Kind m_kind = Kind::Identity;
    std::unique_ptr<Stream> m_stream;
    // The first bytes of a deflate body, held until two have come to tell zlib from raw deflate.
    QByteArray m_head;
    bool m_damaged = false;
};
