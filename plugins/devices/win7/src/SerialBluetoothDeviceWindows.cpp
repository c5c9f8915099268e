/*
 * Drives one Bluetooth serial link through a SocketThread and keeps the state that callers read:
 * connected flag, last line and error text. connect() wires the thread's signals, sets the address
 * and starts the thread; lines, errors and the end of the link come back queued to the device's
 * own thread. disconnect() undoes this in reverse and blocks until the thread has ended. The
 * connected flag means that the thread was started, so a failed connection shows up later as an
 * error followed by a disconnected state.
 */
#include "SerialBluetoothDeviceWindows.h"

#include "DevicesLogging.h"
#include "SocketThread.h"

#include <QJsonObject>

namespace {

// The record a JSON form describes; the name is the form's, so the device can be saved again.
PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT deviceInfoFromForm(const QJsonValue &json, const QString &name)
{
    const QJsonObject object = json.toObject();
    PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT record;
    // Goes through QVariant so that a missing or non-numeric value gives 0. JSON numbers are
    // doubles, which hold a 48-bit Bluetooth address exactly.
    record.Address = object.value(QLatin1String("sockAddr")).toVariant().toULongLong();
    record.ulClassofDevice = quint32(object.value(QLatin1String("classOfDevice")).toVariant().toULongLong());
    // Leaves one element for the terminating NUL; longer names are cut in the record, while m_name
    // keeps them whole.
    const int length = qMin(name.size(), PalloraWindows::BLUETOOTH_MAX_NAME_SIZE - 1);
    for (int i = 0; i < length; ++i)
        record.szName[i] = char16_t(name.at(i).unicode());
    return record;
}

QString recordName(const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &record)
{
    // The size limit matters for a name that fills the array and so has no NUL.
    int length = 0;
    while (length < PalloraWindows::BLUETOOTH_MAX_NAME_SIZE && record.szName[length] != 0)
        ++length;
    return QString::fromUtf16(record.szName, length);
}

} // namespace

SerialBluetoothDeviceWindows::SerialBluetoothDeviceWindows(
    const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &deviceInfo, const QString &name, QObject *parent)
    : SerialBluetoothDeviceInterface(nullptr, parent)
    , m_deviceInfo(deviceInfo)
    , m_thread(new SocketThread(this))
{
    setDeviceType(DeviceType::DeviceTypeBluetooth);
    m_name = name;
}

SerialBluetoothDeviceWindows::SerialBluetoothDeviceWindows(
    const QJsonValue &json, const QString &name, QObject *parent)
    : SerialBluetoothDeviceWindows(deviceInfoFromForm(json, name), name, parent)
{ }

SerialBluetoothDeviceWindows::~SerialBluetoothDeviceWindows()
{
    // Signals are cut first, so that the ending thread cannot call into an object being destroyed.
    // The qualified name is needed because the class's own disconnect() hides QObject's.
    QObject::disconnect(m_thread, nullptr, this, nullptr);
    m_thread->requestStop();
    m_thread->wait();
}

// Gives an empty map when neither the device nor its record has a name. Otherwise the address is
// stored as a number: 0x001122334455 becomes 73588229205.
QVariantMap SerialBluetoothDeviceWindows::toJson() const
{
    // The device's name, which the record may hold only in part (up to a NUL, 247 characters).
    const QString name = m_name.isEmpty() ? recordName(m_deviceInfo) : m_name;
    if (name.isEmpty())
        return QVariantMap();
    const QVariantMap address { { QStringLiteral("classOfDevice"), m_deviceInfo.ulClassofDevice },
        { QStringLiteral("sockAddr"), m_deviceInfo.Address } };
    return QVariantMap { { QStringLiteral("deviceType"), QStringLiteral("Bluetooth") },
        { QStringLiteral("deviceName"), name }, { QStringLiteral("address"), address } };
}

QString SerialBluetoothDeviceWindows::address() const
{
    return QString::number(m_deviceInfo.Address);
}

// Acts only on a change of state, so repeated calls with the same value emit nothing.
void SerialBluetoothDeviceWindows::setConnected(bool connected)
{
    if (connected && !m_connected)
        connect();
    else if (!connected && m_connected)
        disconnect();
}

// Returns without waiting for the peer; true says only that the attempt has begun or that the
// device was connected already.
bool SerialBluetoothDeviceWindows::connect()
{
    if (m_connected)
        return true;
    qCDebug(DEVICES_SERIALBLUETOOTH)
        << Q_FUNC_INFO << QStringLiteral("Connecting to service...%1").arg(m_deviceInfo.Address);
    // Made anew for each link and removed by disconnect(); if they stayed, a second link would
    // deliver each line twice.
    QObject::connect(
        m_thread, &SocketThread::readDataAvailable, this, &SerialBluetoothDeviceWindows::onReadDataAvailable);
    QObject::connect(m_thread, &SocketThread::error, this, &SerialBluetoothDeviceWindows::onError);
    QObject::connect(m_thread, &SocketThread::socketClosed, this, [this] { disconnect(); });
    // A run that ended on its own (peer gone, failure) may still be finishing.
    m_thread->wait();
    // Follows the wait, as it clears the stop flag and changes the address that a run still in
    // progress would read. start() would also do nothing on a running thread.
    m_thread->prepare(m_deviceInfo.Address);
    m_thread->start(QThread::InheritPriority);
    m_connected = true;
    emit connectedChanged();
    return true;
}

bool SerialBluetoothDeviceWindows::disconnect()
{
    if (!m_connected)
        return true;
    // Cut before the stop, so that the closing signal this causes does not lead back into
    // disconnect().
    QObject::disconnect(m_thread, nullptr, this, nullptr);
    m_thread->requestStop();
    m_thread->wait();
    m_connected = false;
    emit connectedChanged();
    return true;
}

void SerialBluetoothDeviceWindows::onReadDataAvailable(const QString &data)
{
    m_lastLine = data;
    emit readDataChanged();
}

// Disconnects before it signals the error, so a listener to errorChanged already sees the device
// as disconnected.
void SerialBluetoothDeviceWindows::onError(int socketError, const QString &errorMessage)
{
    Q_UNUSED(socketError)
    disconnect();
    m_errorText = errorMessage;
    emit errorChanged();
}

// In binary mode the text is read as hex digits: "0D0A" sends the two bytes 0x0D and 0x0A, in text
// mode the four characters. m_writeText keeps the text as given in both cases.
void SerialBluetoothDeviceWindows::setWriteData(const QString &writeData)
{
    m_writeText = writeData;
    const QByteArray latin1 = writeData.toLatin1();
    const QByteArray bytes = writeInBinary() ? QByteArray::fromHex(latin1) : latin1;
    write(bytes.constData(), bytes.size());
    emit writeDataChanged();
}

qint64 SerialBluetoothDeviceWindows::write(const char *data, qint64 length)
{
    return m_thread->send(data, length);
}
