#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

// Deflate data that stands for far more than it takes: `size` bytes of one repeated byte. Each mebibyte
// is compressed once, ending on a full flush so that it needs nothing before it, and the piece is
// repeated; gigabytes come out of a few megabytes. For tests of readers that must not trust what a
// small input declares or inflates to.
class RepeatedDeflate
{
public:
    RepeatedDeflate(char fill, qint64 size)
        : m_size(size)
    {
        constexpr int blockSize = 1 << 20;
        const QByteArray block(blockSize, fill);
        const QByteArray rest(int(size % blockSize), fill);
        z_stream stream {};
        if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            return;
        const QByteArray blockPiece = piece(stream, block, Z_FULL_FLUSH);
        const QByteArray restPiece = piece(stream, rest, Z_FULL_FLUSH);
        const QByteArray end = piece(stream, QByteArray(), Z_FINISH);
        deflateEnd(&stream);

        const auto bytes
            = [](const QByteArray &data) { return reinterpret_cast<const Bytef *>(data.constData()); };
        const uLong blockCrc = crc32(0, bytes(block), blockSize);
        const uLong blockAdler = adler32(1, bytes(block), blockSize);
        m_crc = crc32(0, nullptr, 0);
        m_adler = adler32(0, nullptr, 0);
        for (qint64 i = 0; i < size / blockSize; ++i) {
            m_raw += blockPiece;
            m_crc = crc32_combine(m_crc, blockCrc, blockSize);
            m_adler = adler32_combine(m_adler, blockAdler, blockSize);
        }
        m_raw += restPiece + end;
        m_crc = crc32_combine(m_crc, crc32(0, bytes(rest), uInt(rest.size())), rest.size());
        m_adler = adler32_combine(m_adler, adler32(1, bytes(rest), uInt(rest.size())), rest.size());
    }

    qint64 size() const { return m_size; }
    // The raw deflate stream, as a zip entry holds it.
    QByteArray raw() const { return m_raw; }
    uLong crc() const { return m_crc; }
    // The zlib form (header, stream, Adler-32), as PNG image data holds it.
    QByteArray zlib() const
    {
        uchar adler[4];
        qToBigEndian<quint32>(quint32(m_adler), adler);
        return QByteArray("\x78\xda", 2) + m_raw + QByteArray(reinterpret_cast<const char *>(adler), 4);
    }
    // The gzip form (header, stream, CRC-32 and size), as an HTTP answer with "Content-Encoding: gzip"
    // holds it.
    QByteArray gzip() const
    {
        uchar trailer[8];
        qToLittleEndian<quint32>(quint32(m_crc), trailer);
        qToLittleEndian<quint32>(quint32(m_size), trailer + 4);
        return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10) + m_raw
            + QByteArray(reinterpret_cast<const char *>(trailer), 8);
    }

private:
    static QByteArray piece(z_stream &stream, const QByteArray &data, int flush)
    {
        QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        stream.avail_in = uInt(data.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.truncate(out.size() - int(stream.avail_out));
        return out;
    }

    qint64 m_size = 0;
    QByteArray m_raw;
    uLong m_crc = 0;
    uLong m_adler = 1;
};
