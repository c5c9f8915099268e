/*
 * Runs ContentDecoder over gzip, zlib and raw deflate bodies and checks what it puts out, what it
 * reports as damaged and how it stops when its receiver refuses more. Bodies come from deflated()
 * over sample() text or from RepeatedDeflate, and go block by block through decode(), which hands
 * each piece of output to a callback whose result says whether to go on. A decoder carries its
 * state from one block to the next, so a new one is made for each pass over a body.
 */
#include "ContentDecoder.h"
#include "RepeatedDeflate.h"

#include <QNetworkRequest>
#include <QTest>

#include <zlib.h>

namespace {

// The value of windowBits picks the wrapper zlib writes: MAX_WBITS gives a zlib stream, MAX_WBITS
// + 16 a gzip member and -MAX_WBITS bare deflate data without header or checksum.
QByteArray deflated(const QByteArray &data, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflate() is called just once, with Z_FINISH, so out has to hold the whole result.
    // deflateBound() must come after deflateInit2(), as the bound depends on the wrapper and level
    // set there. What avail_out still counts at the end is cut off again.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(out.size() - int(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

// Varied text, so that a slip of one byte anywhere shows.
QByteArray sample(int size)
{
    QByteArray data;
    // The numbers run 0, 7919, 5831 (2 * 7919 = 15838, less 10007) and repeat only after 10007 of
    // them. The loop overshoots size by part of a number or separator, which truncate() removes.
    for (int i = 0; data.size() < size; ++i)
        data += QByteArray::number(i * 7919 % 10007) + (i % 13 ? ' ' : '\n');
    data.truncate(size);
    return data;
}

// The whole body through a decoder in blocks of blockSize bytes.
QByteArray decodeAll(ContentDecoder &decoder, const QByteArray &body, int blockSize, bool *ok)
{
    QByteArray out;
    *ok = true;
    // Stops after the first block that decode() refuses, so out then holds what was handed over up
    // to that point. mid() shortens the last block by itself.
    for (int at = 0; at < body.size() && *ok; at += blockSize)
        *ok = decoder.decode(body.mid(at, blockSize), [&out](const QByteArray &piece) {
            out += piece;
            return true;
        });
    return out;
}

} // namespace

class tst_ContentDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void damagedData_data();
    void damagedData();
    void stopsAtTheReadersBound_data();
    void stopsAtTheReadersBound();
    void preparesOnlyRequestsWithoutEncodings();
};

void tst_ContentDecoder::decodes_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray text = sample(300000);
    const QByteArray gzip = deflated(text, MAX_WBITS + 16);
    QTest::newRow("gzip") << QByteArray("gzip") << gzip << text;
    QTest::newRow("x-gzip, any case and blanks") << QByteArray(" X-GZip ") << gzip << text;
    QTest::newRow("deflate as zlib") << QByteArray("deflate") << deflated(text, MAX_WBITS) << text;
    QTest::newRow("deflate raw") << QByteArray("deflate") << deflated(text, -MAX_WBITS) << text;
    QTest::newRow("zlib labelled gzip") << QByteArray("gzip") << deflated(text, MAX_WBITS) << text;
    // Gzip members may follow one another in one body, so the output must go on past the first
    // member's end. Bytes after the end of a zlib stream, in the next row, are dropped without
    // counting as damage.
    QTest::newRow("two gzip members")
        << QByteArray("gzip") << gzip + deflated("tail", MAX_WBITS + 16) << text + "tail";
    QTest::newRow("bytes after the end")
        << QByteArray("deflate") << deflated(text, MAX_WBITS) + "junk" << text;
    QTest::newRow("identity") << QByteArray("identity") << text << text;
    QTest::newRow("no encoding") << QByteArray() << text << text;
    // A single unsupported encoding and a list both pass the body through untouched: the expected
    // output is the still compressed gzip data.
    QTest::newRow("an encoding not asked for") << QByteArray("br") << gzip << gzip;
    QTest::newRow("a list of encodings") << QByteArray("gzip, gzip") << gzip << gzip;
    // Even with no content the body has a gzip header and trailer, so decode() does run.
    QTest::newRow("empty gzip body") << QByteArray("gzip") << deflated(QByteArray(), MAX_WBITS + 16)
                                     << QByteArray();
}

void tst_ContentDecoder::decodes()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);

    // Blocks of every awkward size: one byte (the deflate header split), odd sizes, the whole body.
    for (int blockSize : { 1, 2, 3, 1000, 65537, body.size() + 1 }) {
        ContentDecoder decoder(encoding);
        bool ok = false;
        const QByteArray out = decodeAll(decoder, body, blockSize, &ok);
        QVERIFY2(ok, qPrintable(QString::number(blockSize)));
        // Comparing sizes first makes a failure show two numbers, where the next check can only
        // name the block size.
        QCOMPARE(out.size(), expected.size());
        QVERIFY2(out == expected, qPrintable(QString::number(blockSize)));
        QVERIFY(!decoder.isDamaged());
    }
}

void tst_ContentDecoder::damagedData_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");

    const QByteArray gzip = deflated(sample(100000), MAX_WBITS + 16);
    QByteArray flipped = gzip;
    // The XOR inverts four bits, so the byte is sure to change. The middle of the body is
    // compressed data, away from the gzip header and trailer.
    flipped[gzip.size() / 2] = char(flipped[gzip.size() / 2] ^ 0x55);
    QTest::newRow("no gzip at all") << QByteArray("gzip") << QByteArray("plain text, not compressed");
    QTest::newRow("a flipped byte") << QByteArray("gzip") << flipped;
    // 0xff fits neither form: as a zlib header it names method 15 where deflate is 8, and as raw
    // data its low three bits announce a last block of the reserved type 3.
    QTest::newRow("deflate that is neither zlib nor raw") << QByteArray("deflate") << QByteArray(64, '\xff');
}

void tst_ContentDecoder::damagedData()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);

    ContentDecoder decoder(encoding);
    bool ok = true;
    // The output is ignored, since pieces decoded before the damage was met may already have been
    // handed over.
    decodeAll(decoder, body, 4096, &ok);
    QVERIFY(!ok);
    QVERIFY(decoder.isDamaged());
    // Nothing more comes out once it is damaged.
    QVERIFY(!decoder.decode(body, [](const QByteArray &) { return true; }));
}

void tst_ContentDecoder::stopsAtTheReadersBound_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");

    // 8 GiB of zeros in 8 MB on the wire.
    const RepeatedDeflate bomb('\0', qint64(8) << 30);
    QTest::newRow("gzip") << QByteArray("gzip") << bomb.gzip();
    QTest::newRow("deflate") << QByteArray("deflate") << bomb.zlib();
    QTest::newRow("raw deflate") << QByteArray("deflate") << bomb.raw();
}

void tst_ContentDecoder::stopsAtTheReadersBound()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);

    constexpr qint64 bound = 64 * 1024 * 1024;
    ContentDecoder decoder(encoding);
    qint64 received = 0;
    bool refused = false;
    int largestPiece = 0;
    // As a reader takes it: one mebibyte of the wire at a time, each piece counted against the bound.
    for (int at = 0; at < body.size() && !refused; at += 1 << 20) {
        const bool going = decoder.decode(body.mid(at, 1 << 20), [&](const QByteArray &piece) {
            largestPiece = qMax(largestPiece, piece.size());
            // The piece is refused before it is counted, so received never goes over the bound.
            if (received + piece.size() > bound) {
                refused = true;
                return false;
            }
            received += piece.size();
            return true;
        });
        QCOMPARE(going, !refused);
    }
    QVERIFY(refused);
    QVERIFY(largestPiece <= ContentDecoder::PieceSize);
    QVERIFY(received <= bound);
    // The refused piece would have crossed the bound and is no longer than PieceSize, so received
    // must end less than one piece below it. A smaller value would mean that output got lost on
    // the way.
    QVERIFY(received > bound - ContentDecoder::PieceSize);
    // A refusal by the receiver is not damage, though decode() returns false for both.
    QVERIFY(!decoder.isDamaged());
}

void tst_ContentDecoder::preparesOnlyRequestsWithoutEncodings()
{
    QNetworkRequest plain(QUrl(QStringLiteral("http://127.0.0.1/")));
    QVERIFY(ContentDecoder::prepare(plain));
    QCOMPARE(plain.rawHeader("Accept-Encoding"), QByteArray("gzip, deflate"));

    // The caller's own choice stands, and the body is left to it as it comes.
    QNetworkRequest own(QUrl(QStringLiteral("http://127.0.0.1/")));
    // Raw header names match in any case, so this lower-case one must be found as Accept-Encoding.
    own.setRawHeader("accept-encoding", "br");
    QVERIFY(!ContentDecoder::prepare(own));
    QCOMPARE(own.rawHeader("Accept-Encoding"), QByteArray("br"));
}

QTEST_GUILESS_MAIN(tst_ContentDecoder)
#include "tst_contentdecoder.moc"
