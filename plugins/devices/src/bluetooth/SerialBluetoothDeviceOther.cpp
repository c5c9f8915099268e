/*
 * Runs a serial link over an RFCOMM socket. connectDevice() wires the socket's signals and dials;
 * the slots then record success, failure or closure, and readSocket() cuts the incoming bytes into
 * lines. The connected flag follows the request rather than the socket, so it is already true
 * while an attempt is under way. Each ending of a link drops the wiring, and the next attempt
 * makes it again.
 */
#include "SerialBluetoothDeviceOther.h"

#include "DevicesLogging.h"
#include "DevicesTestHooks.h"

#include <QBluetoothUuid>
#include <QJsonObject>

#include <cstring>

#include <unistd.h>

namespace {

// One byte is kept for the terminating zero, so a piece holds at most 1023 received bytes.
constexpr int kLineBufferSize = 1024;

// The Bluetooth Class of Device layout that QBluetoothDeviceInfo(address, name, classOfDevice) decodes.
quint32 classOfDevice(const QBluetoothDeviceInfo &info)
{
    // Service classes start at bit 13, the major class at bit 8 and the minor class at bit 2.
    // Major 1 with minor 3 and no services gives 256 + 12 = 268.
    return (quint32(info.serviceClasses()) << 13) | (quint32(info.majorDeviceClass()) << 8)
        | ((quint32(info.minorDeviceClass()) & 0xFF) << 2);
}

QBluetoothDeviceInfo deviceInfoFromJson(const QJsonValue &json, const QString &name)
{
    // A value that is no JSON object turns into an empty one, which leads to a null address and
    // class 0 instead of a failure.
    const QJsonObject object = json.toObject();
    const QBluetoothAddress address = object.contains(QLatin1String("btAddress"))
        ? QBluetoothAddress(object.value(QLatin1String("btAddress")).toVariant().toString())
        : QBluetoothAddress();
    const quint32 deviceClass = object.contains(QLatin1String("classOfDevice"))
        ? quint32(object.value(QLatin1String("classOfDevice")).toInt())
        : 0;
    return QBluetoothDeviceInfo(address, name, deviceClass);
}

} // namespace

SerialBluetoothDeviceOther::SerialBluetoothDeviceOther(
    const QBluetoothDeviceInfo &deviceInfo, QObject *parent)
    : SerialBluetoothDeviceInterface(new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol), parent)
    , m_deviceInfo(deviceInfo)
{
    setDeviceType(DeviceType::DeviceTypeBluetooth);
    // The base class owns this array and frees it with delete[]; the parentheses fill it with
    // zeros.
    setBuffer(new char[kLineBufferSize]());
}

SerialBluetoothDeviceOther::SerialBluetoothDeviceOther(
    const QJsonValue &address, const QString &name, QObject *parent)
    : SerialBluetoothDeviceOther(deviceInfoFromJson(address, name), parent)
{ }

SerialBluetoothDeviceOther::~SerialBluetoothDeviceOther()
{
    // Unwired first, so that a signal raised by abort() cannot run slots on an object being
    // destroyed. The base destructor deletes the socket afterwards.
    unwireSocket();
    if (QBluetoothSocket *link = socket())
        link->abort();
}

QBluetoothSocket *SerialBluetoothDeviceOther::socket() const
{
    // Gives null when the base holds no device or one of another class.
    return qobject_cast<QBluetoothSocket *>(ioDevice());
}

QVariantMap SerialBluetoothDeviceOther::toJson() const
{
    if (!m_deviceInfo.isValid())
        return QVariantMap();
    // The type below is written without its enum prefix; Device::fromJson() puts "DeviceType" in
    // front again when it reads the form.
    const QVariantMap address { { QStringLiteral("btAddress"), m_deviceInfo.address().toString() },
        { QStringLiteral("classOfDevice"), classOfDevice(m_deviceInfo) } };
    return QVariantMap { { QStringLiteral("deviceType"), QStringLiteral("Bluetooth") },
        { QStringLiteral("deviceName"), m_deviceInfo.name() }, { QStringLiteral("address"), address } };
}

QString SerialBluetoothDeviceOther::error() const
{
    return m_errorText;
}

QString SerialBluetoothDeviceOther::name() const
{
    return m_deviceInfo.name();
}

QString SerialBluetoothDeviceOther::address() const
{
    return m_deviceInfo.address().toString();
}

// Setting the value already held does nothing, so a second request neither dials again nor emits a
// signal.
void SerialBluetoothDeviceOther::setConnected(bool connected)
{
    if (connected && !m_connected)
        connectDevice();
    else if (!connected && m_connected)
        disconnectDevice();
}

bool SerialBluetoothDeviceOther::connectDevice()
{
    if (m_connected)
        return true;
    m_connected = true;
    emit connectedChanged();

    QBluetoothSocket *link = socket();
    if (!link)
        return false;
    if (m_attemptPending)
        return true;
    m_attemptPending = true;
    qCDebug(DEVICES_SERIALBLUETOOTH) << Q_FUNC_INFO << "Connecting to service..." << address();

    // Wired afresh for each attempt, because a second set of connections would run every slot
    // twice. This must precede the dial, whose error can arrive before the call returns.
    connect(link, &QIODevice::readyRead, this, &SerialBluetoothDeviceOther::readSocket);
    connect(link, &QBluetoothSocket::connected, this, &SerialBluetoothDeviceOther::socketConnected);
    connect(link, &QBluetoothSocket::disconnected, this, &SerialBluetoothDeviceOther::socketDisconnected);
    connect(link, QOverload<QBluetoothSocket::SocketError>::of(&QBluetoothSocket::error), this,
        &SerialBluetoothDeviceOther::onConnectToServiceError);
    // Bytes left over from an earlier link would otherwise be joined to the first line of this
    // one.
    m_pending.clear();
    // The descriptor now belongs to this call: the socket takes it over on success, otherwise it
    // is closed below and the normal dial follows.
    if (const std::optional<int> adopted = DevicesTestHooks::takeAdoptedConnection()) {
        // A test's connected socket in place of the peer: on as after the socket's connected().
        if (link->setSocketDescriptor(*adopted, QBluetoothServiceInfo::RfcommProtocol,
                QBluetoothSocket::ConnectedState, QIODevice::ReadWrite)) {
            socketConnected();
            return true;
        }
        ::close(*adopted);
    }
    // Without Bluetooth the socket reports its error during this call.
    link->connectToService(m_deviceInfo.address(),
        QBluetoothUuid(QStringLiteral("00001101-0000-1000-8000-00805f9b34fb")), QIODevice::ReadWrite);
    // True means that the link was asked for, not that it exists; an error during the call has by
    // now set the flag back to false.
    return true;
}

bool SerialBluetoothDeviceOther::disconnectDevice()
{
    m_connected = false;
    emit connectedChanged();
    if (QBluetoothSocket *link = socket())
        link->disconnectFromService();
    unwireSocket();
    return true;
}

void SerialBluetoothDeviceOther::unwireSocket()
{
    // Removes every connection from the socket to this object and leaves those to other receivers
    // alone.
    if (QBluetoothSocket *link = socket())
        disconnect(link, nullptr, this, nullptr);
}

void SerialBluetoothDeviceOther::socketConnected()
{
    // No connectedChanged here: connectDevice() set the flag and announced it when the attempt
    // began.
    m_attemptPending = false;
    const QBluetoothSocket *link = socket();
    qCDebug(DEVICES_SERIALBLUETOOTH) << Q_FUNC_INFO << "Local: " << link->localName()
                                     << link->localAddress().toString() << link->localPort();
    qCDebug(DEVICES_SERIALBLUETOOTH) << Q_FUNC_INFO << "Peer: " << link->peerName()
                                     << link->peerAddress().toString() << link->peerPort();
}

void SerialBluetoothDeviceOther::socketDisconnected()
{
    qCDebug(DEVICES_SERIALBLUETOOTH) << Q_FUNC_INFO << "Socket disconnected";
    m_attemptPending = false;
    m_connected = false;
    emit connectedChanged();
    // Unwired before the socket is told to close, so that the close cannot enter this slot again.
    unwireSocket();
    if (QBluetoothSocket *link = socket())
        link->disconnectFromService();
}

void SerialBluetoothDeviceOther::readSocket()
{
    QBluetoothSocket *link = socket();
    if (!link)
        return;
    // Cut here rather than by the socket's canReadLine(), which misses the rest of a line once a
    // first piece of it was read.
    m_pending += link->readAll();
    // One read may hold several lines or part of one. "AB\nCD" gives "AB\n", newline included, and
    // keeps "CD" for the next read. 1500 bytes without a newline give a piece of 1023 and keep
    // 477.
    for (;;) {
        const int end = m_pending.indexOf('\n');
        int length = end < 0 ? 0 : end + 1;
        // A line longer than the buffer comes in pieces, each one a value of its own.
        if (length == 0 || length > kLineBufferSize - 1)
            length = m_pending.size() >= kLineBufferSize - 1 ? kLineBufferSize - 1 : length;
        if (length == 0)
            break;
        std::memcpy(buffer(), m_pending.constData(), size_t(length));
        // The conversion below stops at the first zero byte, so without this terminator it would
        // run on into an older, longer line.
        buffer()[length] = '\0';
        // The piece is removed before the signal, so a handler that leads back into this method
        // cannot receive it twice.
        m_pending.remove(0, length);
        m_lastLine = QString::fromLatin1(buffer());
        emit readDataChanged();
    }
}

void SerialBluetoothDeviceOther::onConnectToServiceError(QBluetoothSocket::SocketError error)
{
    // Also reached by errors on an established link, since the wiring stays in place. The text is
    // stored after connectedChanged, so listeners should read it on errorChanged; it then stays
    // until the next error.
    m_connected = false;
    emit connectedChanged();
    m_attemptPending = false;
    unwireSocket();
    qCDebug(DEVICES_SERIALBLUETOOTH) << Q_FUNC_INFO << "ConnectToService error: " << int(error);
    if (const QBluetoothSocket *link = socket())
        m_errorText = link->errorString();
    emit errorChanged();
}

void SerialBluetoothDeviceOther::setWriteData(const QString &writeData)
{
    m_writeText = writeData;
    // In binary mode the text is read as hex digits: "48690A" sends the three bytes 48 69 0A,
    // while text mode sends its six characters. No line ending is added.
    const QByteArray bytes
        = writeInBinary() ? QByteArray::fromHex(writeData.toLatin1()) : writeData.toLatin1();
    // The result is not kept, so writeDataChanged tells that the text was set, not that it was
    // sent.
    write(bytes.constData(), bytes.size());
    emit writeDataChanged();
}

qint64 SerialBluetoothDeviceOther::write(const char *data, qint64 length)
{
    QBluetoothSocket *link = socket();
    return link ? link->write(data, length) : -1;
}
