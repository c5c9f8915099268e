/*
 * Strings memory buffers, files and file windows together into one readable device. The append
 * methods add to m_sequence, and readData() walks it with m_currentIndex, moving on when a piece
 * is used up, while m_position counts the bytes delivered overall. The other lists record what
 * this object owns and clear() has to delete. Each read also reports the share delivered so far
 * through readProgress.
 */
#include "NetworkFormData.h"

#include "FrameworkLogging.h"
#include "NetworkFilePart.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"

#include <QBuffer>
#include <QFile>
#include <QQmlInfo>

NetworkFormData::NetworkFormData(QObject *parent)
    : QIODevice(parent)
{
    // Unbuffered, so that QIODevice does not read ahead and m_position matches what the reader
    // really took.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

NetworkFormData::~NetworkFormData()
{
    clear();
}

// QBuffer works on the array it is pointed to, so the copy lives on the heap and is kept in
// m_byteArrays until clear().
bool NetworkFormData::append(const QByteArray &bytes)
{
    auto copy = new QByteArray(bytes);
    m_byteArrays.append(copy);
    auto buffer = new QBuffer(copy);
    buffer->open(QIODevice::ReadOnly);
    m_buffers.append(buffer);
    return appendDevice(buffer);
}

// Ownership does not pass here: a device given directly must outlive its use in the sequence, as
// clear() deletes only what the other append methods made.
bool NetworkFormData::appendDevice(QIODevice *device)
{
    m_sequence.append(device);
    emit readyRead();
    return true;
}

bool NetworkFormData::appendPath(const QString &path, qint64 offset, qint64 size)
{
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::READ_EXTERNAL_STORAGE"
                         << " false";

    // A refused permission only warns; whether the file opens decides the result. On failure
    // nothing has been added to the sequence.
    auto file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Cannot open: " << path;
        delete file;
        return false;
    }
    m_files.append(file);

    QIODevice *device = file;
    if (offset != 0 || size != -1) {
        auto part = new NetworkFilePart(file, offset, size);
        m_fileParts.append(part);
        device = part;
    }
    return appendDevice(device);
}

void NetworkFormData::clear()
{
    // The file parts are children of their files: delete them first, explicitly.
    qDeleteAll(m_buffers);
    m_buffers.clear();
    qDeleteAll(m_byteArrays);
    m_byteArrays.clear();
    qDeleteAll(m_fileParts);
    m_fileParts.clear();
    qDeleteAll(m_files);
    m_files.clear();
    m_sequence.clear();
    m_currentIndex = 0;
    m_position = 0;
}

qint64 NetworkFormData::size() const
{
    qint64 total = 0;
    for (const QIODevice *device : m_sequence)
        total += device->size();
    return total;
}

bool NetworkFormData::atEnd() const
{
    return m_stopped || m_currentIndex >= m_sequence.size();
}

// Going back rewinds all pieces and then reads forward to the target, since the pieces have no
// common offset table. Going forward reads and discards.
bool NetworkFormData::seek(qint64 position)
{
    if (position == m_position)
        return true;
    if (position < m_position) {
        m_position = 0;
        m_currentIndex = 0;
        for (QIODevice *device : qAsConst(m_sequence))
            device->seek(0);
    }
    QIODevice::seek(position);
    if (position > m_position)
        readData(nullptr, position - m_position);
    return true;
}

// Fills the request across piece borders: with pieces of 10 and 20 bytes, a read of 15 takes 10
// from the first and 5 from the second. A null data pointer comes from seek() and sends the bytes
// into the scratch buffer, at most 4096 at a time.
qint64 NetworkFormData::readData(char *data, qint64 maximum)
{
    if (m_stopped || m_currentIndex >= m_sequence.size()) {
        emit readProgress(1);
        return 0;
    }

    const qint64 total = size();
    auto ratio = [&] { return total > 0 ? static_cast<double>(m_position) / total : 0.0; };
    qint64 delivered = 0;
    char scratch[4096];
    while (maximum > 0 && m_currentIndex < m_sequence.size()) {
        QIODevice *device = m_sequence.at(static_cast<int>(m_currentIndex));
        const qint64 wanted = data ? maximum : qMin<qint64>(maximum, sizeof scratch);
        const qint64 count = device->read(data ? data : scratch, wanted);
        if (count > 0) {
            if (data)
                data += count;
            m_position += count;
            delivered += count;
            maximum -= count;
        }
        emit readProgress(ratio());
        // A device that delivers nothing more is done, also when it fails.
        if (count <= 0 || device->atEnd())
            ++m_currentIndex;
    }
    emit readProgress(ratio());
    return delivered;
}

qint64 NetworkFormData::writeData(const char *data, qint64 maximum)
{
    Q_UNUSED(data)
    Q_UNUSED(maximum)
    return 0;
}
