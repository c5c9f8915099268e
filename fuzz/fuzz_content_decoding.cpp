// HTTP answer bodies as the request layers inflate them (ContentDecoder): the first byte picks the
// Content-Encoding (gzip, x-gzip, deflate, identity or an unknown one) and the size of the blocks the
// body comes in, the rest is the body. Every piece handed on is at most PieceSize bytes; the output and
// the verdict (damaged or not) do not depend on how the body was cut into blocks; a reader's bound stops
// the decoding at once, holding at most one piece more than the bound.
#include "ContentDecoder.h"
#include "FuzzSupport.h"

#include <cstdint>

namespace {

// Small, so that a bomb among the inputs meets it quickly.
constexpr qint64 decodingBound = 1024 * 1024;

struct DecodedBody
{
    QByteArray output;
    bool stopped = false;
    bool damaged = false;
};

DecodedBody decodeInBlocks(const QByteArray &encoding, const QByteArray &body, int blockSize)
{
    ContentDecoder decoder(encoding);
    DecodedBody result;
    for (int at = 0; at < body.size() && !result.stopped && !result.damaged; at += blockSize) {
        const bool going
            = decoder.decode(body.mid(at, blockSize), [&result, blockSize](const QByteArray &piece) {
                  FUZZ_CHECK(!piece.isEmpty(), QStringLiteral("an empty piece"));
                  // A body passed as it came goes in its own blocks.
                  FUZZ_CHECK(piece.size() <= qMax(ContentDecoder::PieceSize, blockSize),
                      QString::number(piece.size()));
                  if (result.output.size() + qint64(piece.size()) > decodingBound) {
                      result.stopped = true;
                      return false;
                  }
                  result.output += piece;
                  return true;
              });
        result.damaged = decoder.isDamaged();
        FUZZ_CHECK(going || result.stopped || result.damaged, QStringLiteral("stopped without a reason"));
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    if (size == 0)
        return 0;
    static const QByteArray encodings[] = { "gzip", "x-gzip", "deflate", "identity", "br" };
    const QByteArray &encoding = encodings[(data[0] & 0x0f) % 5];
    const int blockSizes[] = { 1, 2, 7, 512, 65536, 1 << 20 };
    const int blockSize = blockSizes[(data[0] >> 4) % 6];
    const QByteArray body(reinterpret_cast<const char *>(data + 1), int(size - 1));

    const DecodedBody cut = decodeInBlocks(encoding, body, blockSize);
    const DecodedBody whole = decodeInBlocks(encoding, body, qMax(1, body.size()));
    FUZZ_CHECK(cut.output.size() <= decodingBound, QString::number(cut.output.size()));
    FUZZ_CHECK(cut.damaged == whole.damaged, QString::fromLatin1(encoding));
    FUZZ_CHECK(cut.stopped == whole.stopped, QString::fromLatin1(encoding));
    // Up to where either stopped, both hold the same bytes.
    const int common = qMin(cut.output.size(), whole.output.size());
    FUZZ_CHECK(cut.output.left(common) == whole.output.left(common), QString::fromLatin1(encoding));
    if (!cut.damaged && !cut.stopped)
        FUZZ_CHECK(cut.output == whole.output, QString::fromLatin1(encoding));
    if (encoding == "identity" || encoding == "br")
        FUZZ_CHECK(cut.output == body.left(int(decodingBound)) || cut.stopped,
            QStringLiteral("not passed as it came"));
    return 0;
}
