/*
 * Keeps a JSON object in a shared-memory segment that several processes can attach to, and emits
 * dataChanged when its text changes. Writing turns the map into UTF-8, stores length, bytes and a
 * raised counter under the segment's lock, then emits; reading takes the same lock and checks the
 * stored length before using it. The timer compares the segment's counter with m_lastCounter, the
 * last value this object wrote or saw, so a poll reports other writers and not this object's own
 * write.
 */
#include "SharedData.h"

#include "JsonUtility.h"
#include "PallforgeLogging.h"

#include <cstring>

namespace {

constexpr int kCounterOffset = 0;
constexpr int kLengthOffset = 4;
constexpr int kHeaderSize = 8;

qint32 readInt(const void *data, int offset)
{
    qint32 value = 0;
    // memcpy copies the bytes without needing an aligned or typed address, so the header is read
    // from the raw segment without a pointer cast to qint32.
    std::memcpy(&value, static_cast<const char *>(data) + offset, sizeof value);
    return value;
}

void writeInt(void *data, int offset, qint32 value)
{
    std::memcpy(static_cast<char *>(data) + offset, &value, sizeof value);
}

} // namespace

SharedData::SharedData(const QString &key, int size, int pollInterval, QObject *parent)
    : QObject(parent)
    , m_memory(key)
    , m_size(size)
{
    // Attaching comes first so that an existing segment keeps its text; creating is for the first
    // process to use the key.
    if (m_memory.attach(QSharedMemory::ReadWrite)) {
        qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << "Attached:" << key << m_memory.size()
                                << m_memory.nativeKey();
    } else if (m_memory.create(size, QSharedMemory::ReadWrite)) {
        qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << "Created:" << key << size << m_memory.nativeKey();
        if (m_memory.lock()) {
            // Zeros make a valid empty state: counter 0 equals the initial m_lastCounter and
            // length 0 reads as empty text.
            std::memset(m_memory.data(), 0, static_cast<size_t>(m_memory.size()));
            m_memory.unlock();
        }
    } else {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Unable to create:" << m_memory.errorString() << key
                                   << size;
    }

    if (pollInterval > 0) {
        connect(&m_timer, &QTimer::timeout, this, &SharedData::onUpdateTimer);
        m_timer.setInterval(pollInterval);
        m_timer.setSingleShot(false);
        m_timer.start();
    }
}

SharedData::~SharedData() = default;

qint64 SharedData::capacity() const
{
    // Negative for a segment below 8 bytes: size 5 gives -3. Callers have to handle that.
    return (m_memory.isAttached() ? m_memory.size() : m_size) - kHeaderSize;
}

QVariantMap SharedData::object()
{
    return JsonUtility::toVariantMap(stringData());
}

void SharedData::setObject(const QVariantMap &object)
{
    setStringData(JsonUtility::toString(object));
}

QString SharedData::stringData()
{
    if (!m_memory.lock()) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << m_memory.errorString();
        return QString();
    }

    const qint64 limit = capacity();
    if (limit < 0) {
        m_memory.unlock();
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "Segment too small:" << m_memory.size();
        return QString();
    }

    const char *data = static_cast<const char *>(m_memory.constData());
    const qint32 length = readInt(data, kLengthOffset);
    if (length < 0 || length > limit) {
        m_memory.unlock();
        // Damaged, or made by another program under the key: nothing outside the segment is read.
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "Invalid dataSize:" << length << "limit:" << limit;
        return QString();
    }

    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << "dataSize:" << length;
    const QString text = QString::fromUtf8(data + kHeaderSize, length);
    m_memory.unlock();
    return text;
}

void SharedData::setStringData(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const qint64 limit = capacity();
    // A negative limit ends here too, even for empty text, since 0 > -3.
    if (bytes.size() > limit) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Object data too large" << bytes.size() << ">" << limit;
        return;
    }

    if (!m_memory.lock()) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << m_memory.errorString();
        return;
    }

    m_timer.stop();
    // Lengths only: the text carries the sign-in's refresh token.
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << "size:" << bytes.size() << "string" << text.size();
    char *data = static_cast<char *>(m_memory.data());
    writeInt(data, kLengthOffset, bytes.size());
    std::memcpy(data + kHeaderSize, bytes.constData(), static_cast<size_t>(bytes.size()));
    // Adding as unsigned lets the counter wrap without signed overflow: 2147483647 is followed by
    // -2147483648. The poll tests for inequality, so the order of values does not matter.
    m_lastCounter = static_cast<qint32>(static_cast<quint32>(readInt(data, kCounterOffset)) + 1U);
    writeInt(data, kCounterOffset, m_lastCounter);
    m_memory.unlock();

    emit dataChanged();
    // The interval stays 0 when the constructor got no poll interval, so a write does not start
    // polling then.
    if (m_timer.interval() > 0)
        m_timer.start();
}

void SharedData::onUpdateTimer()
{
    if (!m_memory.lock()) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << m_memory.errorString();
        return;
    }
    if (capacity() < 0) {
        m_memory.unlock();
        return;
    }
    const qint32 counter = readInt(m_memory.constData(), kCounterOffset);
    m_memory.unlock();

    // An object that attaches late still has 0 here, so its first poll reports text written before
    // it came.
    if (counter == m_lastCounter)
        return;
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << counter << "!=" << m_lastCounter;
    m_lastCounter = counter;
    emit dataChanged();
}
