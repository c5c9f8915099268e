/*
 * Queues appended bytes and hands them out in order through QIODevice, which pulls them with
 * readData() and may keep some in its own buffer.
 */
#include "SocketStreamBuffer.h"

#include <cstring>

SocketStreamBuffer::SocketStreamBuffer(QObject *parent)
    : QIODevice(parent)
{
    open(QIODevice::ReadOnly);
}

void SocketStreamBuffer::append(const QByteArray &bytes)
{
    m_pending += bytes;
}

qint64 SocketStreamBuffer::bytesAvailable() const
{
    // Both stores count: 3 bytes pending and 2 already buffered by QIODevice give 5.
    return m_pending.size() + QIODevice::bytesAvailable();
}

bool SocketStreamBuffer::canReadLine() const
{
    return m_pending.contains('\n') || QIODevice::canReadLine();
}

qint64 SocketStreamBuffer::readData(char *data, qint64 maxSize)
{
    const int count = int(qMin<qint64>(maxSize, m_pending.size()));
    if (count > 0)
        std::memcpy(data, m_pending.constData(), size_t(count));
    m_pending.remove(0, count);
    // On a sequential device 0 means no data at present; -1 would mean an error.
    return count;
}

qint64 SocketStreamBuffer::writeData(const char *data, qint64 size)
{
    Q_UNUSED(data)
    Q_UNUSED(size)
    return -1;
}
