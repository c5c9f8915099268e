/*
 * Maps the positions of a window onto the underlying device, whose own position is the only record
 * of where reading stands. Whatever else moves that device moves the window too.
 */
#include "NetworkFilePart.h"

NetworkFilePart::NetworkFilePart(QIODevice *device, qint64 offset, qint64 size)
    : QIODevice(device)
    , m_device(device)
    , m_offset(offset)
    , m_size(size)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (m_device && m_offset > 0)
        m_device->seek(m_offset);
}

// The smaller of the wanted size and what the device holds after the offset: offset 100 and size
// 50 on a 120-byte file give 20.
qint64 NetworkFilePart::size() const
{
    if (!m_device || m_offset >= m_device->size())
        return 0;
    const qint64 rest = m_device->size() - m_offset;
    return m_size != -1 && m_size < rest ? m_size : rest;
}

qint64 NetworkFilePart::pos() const
{
    return m_device ? m_device->pos() - m_offset : 0;
}

bool NetworkFilePart::seek(qint64 position)
{
    if (!m_device || position < 0)
        return false;
    QIODevice::seek(position);
    return m_device->seek(m_offset + position);
}

qint64 NetworkFilePart::readData(char *data, qint64 maximum)
{
    if (!m_device)
        return 0;
    // Absolute end of the window, cut to the end of the device.
    qint64 end = m_size != -1 ? m_offset + m_size : m_device->size();
    end = qMin(end, m_device->size());
    const qint64 available = end - m_device->pos();
    if (available < 1 || (maximum < 1 && maximum < available))
        return 0;
    return m_device->read(data, qMin(maximum, available));
}

qint64 NetworkFilePart::writeData(const char *data, qint64 maximum)
{
    Q_UNUSED(data)
    Q_UNUSED(maximum)
    return 0;
}
