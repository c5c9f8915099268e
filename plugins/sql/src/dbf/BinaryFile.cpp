/*
 * Serves small reads from one cached block, which opening and closing discard so that no stale
 * bytes survive.
 */
#include "BinaryFile.h"

#include <cstring>

namespace {

constexpr qint64 kBinaryFileChunk = 64 * 1024;

} // namespace

bool BinaryFile::open(OpenMode mode)
{
    dropCache();
    return QFile::open(mode);
}

void BinaryFile::close()
{
    dropCache();
    QFile::close();
}

void BinaryFile::dropCache()
{
    m_Chunk.clear();
    m_ChunkOffset = 0;
}

qint64 BinaryFile::readAt(qint64 offset, char *data, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    if (length == 0)
        return 0;
    if (offset >= m_ChunkOffset && offset + length <= m_ChunkOffset + m_Chunk.size()) {
        std::memcpy(data, m_Chunk.constData() + (offset - m_ChunkOffset), size_t(length));
        return length;
    }
    if (!seek(offset))
        return -1;
    // Requests over 32768 bytes go straight into data and leave the cached block as it was.
    if (length > kBinaryFileChunk / 2)
        return read(data, length);
    m_Chunk.resize(int(kBinaryFileChunk));
    const qint64 got = read(m_Chunk.data(), kBinaryFileChunk);
    if (got < 0) {
        dropCache();
        return -1;
    }
    m_Chunk.resize(int(got));
    m_ChunkOffset = offset;
    // Near the end of the file fewer bytes may remain: 32 asked with 10 left returns 10.
    const qint64 n = qMin(length, got);
    std::memcpy(data, m_Chunk.constData(), size_t(n));
    return n;
}
