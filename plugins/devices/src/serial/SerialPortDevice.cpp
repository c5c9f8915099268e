/*
 * Presents a serial port as a device that delivers received lines, writes text and reports errors
 * as strings. create hands out one object per form and port name from a shared registry, which the
 * destructor leaves. connect opens the port through openSourceDevice, which counts its holders,
 * and close shuts it when the last one lets go. Except in the destructor, a closing port leads to
 * sourceDataClosed, which delivers the last lines, removes the port's connections and ends the
 * connected state. Under PortHandling::None there is no port, and connecting or writing only sets
 * an error.
 */
#include "SerialPortDevice.h"

#include "DevicesLogging.h"
#include "DevicesMessages.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QSerialPortInfo>
#include <QThread>

namespace {

// Includes the terminating zero that readLine adds and readData relies on, so one read takes at
// most 1023 bytes. A line of 1500 bytes gives two values, of 1023 and 477 bytes.
constexpr int kSerialLineBufferSize = 1024;

// One registry per form: the two modules may share a process, and each hands out its own devices.
// Devices leave it when they are destroyed, so a destroyed one is never handed out.
struct SerialPortRegistry
{
    // Guards both tables. It is not recursive and the destructor takes it too, so no device may be
    // destroyed while create holds it.
    QMutex mutex;
    QHash<QString, SerialPortDevice *> devices[2];
};

SerialPortRegistry &serialPortRegistry()
{
    // C++ runs this initialisation once, even when two threads get here together.
    static SerialPortRegistry instance;
    return instance;
}

// create and the destructor both pick their table through this, so a device leaves the same table
// it entered.
int registryIndex(SerialPortDevice::PortHandling handling)
{
    return handling == SerialPortDevice::PortHandling::QtSerialPort ? 1 : 0;
}

template<typename Enum>
const char *serialEnumName(Enum value)
{
    // valueToKey returns null for a value that the enum does not name.
    const char *key = QMetaEnum::fromType<Enum>().valueToKey(int(value));
    return key ? key : "?";
}

} // namespace

SerialPortDevice::SerialPortDevice(QObject *parent)
    : SerialPortDevice(PortHandling::None, parent)
{ }

SerialPortDevice::SerialPortDevice(PortHandling handling, QObject *parent)
    : SerialDevice(parent)
    , m_handling(handling)
{
    setDeviceType(DeviceType::DeviceTypeSerialPort);
}

SerialPortDevice::SerialPortDevice(
    PortHandling handling, const QString &portName, int baudRate, QObject *parent)
    : SerialDevice(handling == PortHandling::QtSerialPort ? new QSerialPort(portName) : nullptr, parent)
    , m_handling(handling)
    , m_baudRate(baudRate)
{
    setDeviceType(DeviceType::DeviceTypeSerialPort);
    m_name = portName;
    // Only a device with a port gets a line buffer. The trailing parentheses fill it with zeros,
    // so readData gives empty text until a first line arrives.
    if (ioDevice())
        setBuffer(new char[kSerialLineBufferSize]());
}

SerialPortDevice::~SerialPortDevice()
{
    {
        SerialPortRegistry &registry = serialPortRegistry();
        QMutexLocker locker(&registry.mutex);
        auto &devices = registry.devices[registryIndex(m_handling)];
        // A device not made through create is not registered, so the entry under its name may
        // belong to another object. Removing that entry would let create make a second device for
        // the same name.
        const auto it = devices.constFind(m_name);
        if (it != devices.constEnd() && it.value() == this)
            devices.erase(it);
    }
    if (QSerialPort *serialPort = port()) {
        // Nothing of this object may run while it goes.
        QObject::disconnect(serialPort, nullptr, this, nullptr);
        if (serialPort->isOpen())
            serialPort->close();
    }
}

SerialPortDevice *SerialPortDevice::create(
    PortHandling handling, const QString &portName, int baudRate, QObject *parent)
{
    SerialPortRegistry &registry = serialPortRegistry();
    // Held over both the lookup and the insertion, so two threads asking for the same port get the
    // same device.
    QMutexLocker locker(&registry.mutex);
    auto &devices = registry.devices[registryIndex(handling)];
    // An existing device is returned as it is; the baud rate and parent passed in apply to a new
    // one only.
    if (SerialPortDevice *device = devices.value(portName))
        return device;
    auto device = new SerialPortDevice(handling, portName, baudRate, parent);
    devices.insert(portName, device);
    // A device made on the discovery thread is served on the main thread.
    if (QIODevice *serialPort = device->ioDevice()) {
        // moveToThread has to be called from the thread the port lives in, which is still the one
        // that has just made it.
        if (const QCoreApplication *application = QCoreApplication::instance())
            serialPort->moveToThread(application->thread());
    }
    return device;
}

SerialPortDevice *SerialPortDevice::create(PortHandling handling, const QJsonValue &json, QObject *parent)
{
    const QJsonObject object = json.toObject();
    // The detour through QVariant accepts a number as well: 3 becomes "3".
    const QString portName = object.value(QLatin1String("deviceComPort")).toVariant().toString();
    // Stands when the key is absent. A key that is present but holds no number gives 0, so 9600 is
    // taken as it is while the string "9600" ends up as 0.
    int baudRate = 4800;
    if (object.contains(QLatin1String("deviceBaudRate"))) {
        const QJsonValue value = object.value(QLatin1String("deviceBaudRate"));
        baudRate = value.isDouble() ? value.toInt() : 0;
    }
    return create(handling, portName, baudRate, parent);
}

QSerialPort *SerialPortDevice::port() const
{
    // The cast is unchecked and relies on the base holding either a QSerialPort or null.
    return static_cast<QSerialPort *>(ioDevice());
}

QVariantMap SerialPortDevice::toJson() const
{
    if (m_name.isEmpty())
        return QVariantMap();
    // The inner map uses the keys that the JSON form of create reads, so passing it back there
    // finds the same port name and baud rate.
    const QVariantMap address { { QStringLiteral("deviceComPort"), m_name },
        { QStringLiteral("deviceBaudRate"), m_baudRate } };
    return QVariantMap { { QStringLiteral("deviceType"), QStringLiteral("SerialPort") },
        { QStringLiteral("deviceName"), m_name }, { QStringLiteral("address"), address } };
}

void SerialPortDevice::setWriteInBinary(bool writeInBinary)
{
    m_writeInBinary = writeInBinary;
    emit writeInBinaryChanged();
}

QString SerialPortDevice::readData() const
{
    // The buffer holds the latest line only, and the text ends at the first zero byte.
    return buffer() ? QString::fromLatin1(buffer()) : QString();
}

void SerialPortDevice::setConnected(bool connected)
{
    if (connected)
        connect();
    else if (m_connected)
        disconnect();
}

void SerialPortDevice::setError(const QString &error)
{
    // Signalled even when the text is unchanged, so a second failure of the same kind is noticed.
    m_errorText = error;
    emit errorChanged();
}

void SerialPortDevice::setBaudRate(int baudRate)
{
    if (baudRate == m_baudRate)
        return;
    // Only stored here: openSourceDevice applies it when it opens the port, so an open port keeps
    // its speed until it is opened again.
    m_baudRate = baudRate;
    emit baudRateChanged();
}

bool SerialPortDevice::connect()
{
    if (m_handling == PortHandling::None) {
        setError(DevicesMessages::UNSUPPORTED_PLATFORM);
        return false;
    }
    if (QSerialPort *serialPort = port())
        qCDebug(DEVICES_SERIALPORT) << Q_FUNC_INFO << "Opening serial port: " << serialPort->portName();
    // Returns before the open count is raised, so connecting twice still needs only one
    // disconnect.
    if (m_connected)
        return true;
    if (!openSourceDevice())
        return false;

    QSerialPort *serialPort = port();
    // Connected only once the port is open: QSerialPort also signals a failed open, which
    // openSourceDevice reports itself as AccessError. sourceDataClosed removes these connections,
    // so each new connection makes them again.
    QObject::connect(serialPort, &QSerialPort::errorOccurred, this, &SerialPortDevice::portErrorOccurred,
        Qt::UniqueConnection);
    QObject::connect(
        serialPort, &QIODevice::readyRead, this, &SerialPortDevice::readyRead, Qt::UniqueConnection);
    m_connected = true;
    emit connectedChanged();

    // Only what arrives from now on is read: what the port holds goes, and so does what the line
    // received before the port was opened, which Qt would otherwise hand out with its first read.
    serialPort->readAll();
    serialPort->clear(QSerialPort::Input);
    return true;
}

bool SerialPortDevice::disconnect()
{
    if (m_handling == PortHandling::None || !m_connected)
        return false;
    close();
    return true;
}

bool SerialPortDevice::openSourceDevice()
{
    if (m_handling == PortHandling::None)
        return false;
    QSerialPort *serialPort = port();
    if (!serialPort) {
        qCWarning(DEVICES_SERIALPORT) << "SerialPortDevice: no QIODevice data source";
        setError(QStringLiteral("No source device"));
        return false;
    }
    // A port that is already open gains a holder and keeps the baud rate and connections of its
    // first open.
    if (serialPort->isOpen()) {
        ++m_openCount;
        return true;
    }
    if (!serialPort->open(QIODevice::ReadWrite)) {
        qCCritical(DEVICES_SERIALPORT) << Q_FUNC_INFO << "Failed to open" << serialPort->portName()
                                       << "Error: " << serialEnumName(serialPort->error());
        // What refused the port stays in the log; apps get one text for every refusal.
        setError(QStringLiteral("AccessError"));
        // Comes after the log line, which still needs the error, and keeps it from lingering into
        // the next attempt.
        serialPort->clearError();
        return false;
    }
    ++m_openCount;
    serialPort->setBaudRate(m_baudRate, QSerialPort::AllDirections);
    // Any of these three signals can mean the end of the source. The first to arrive does the
    // cleanup and removes the connections, so the others do not repeat it.
    QObject::connect(serialPort, &QIODevice::aboutToClose, this, &SerialPortDevice::sourceDataClosed,
        Qt::UniqueConnection);
    QObject::connect(serialPort, &QIODevice::readChannelFinished, this, &SerialPortDevice::sourceDataClosed,
        Qt::UniqueConnection);
    QObject::connect(
        serialPort, &QObject::destroyed, this, &SerialPortDevice::sourceDataClosed, Qt::UniqueConnection);
    if (DEVICES_SERIALPORT().isDebugEnabled()) {
        qCDebug(DEVICES_SERIALPORT) << "Serial port configuration:";
        qCDebug(DEVICES_SERIALPORT) << "portName" << serialPort->portName();
        qCDebug(DEVICES_SERIALPORT) << "baudRate" << serialPort->baudRate();
        qCDebug(DEVICES_SERIALPORT) << "dataBits" << serialEnumName(serialPort->dataBits());
        qCDebug(DEVICES_SERIALPORT) << "stopBits" << serialEnumName(serialPort->stopBits());
        qCDebug(DEVICES_SERIALPORT) << "parity" << serialEnumName(serialPort->parity());
        qCDebug(DEVICES_SERIALPORT) << "flowControl" << serialEnumName(serialPort->flowControl());
        qCDebug(DEVICES_SERIALPORT) << "readBufferSize" << serialPort->readBufferSize();
    }
    return true;
}

void SerialPortDevice::close()
{
    // Gives up one hold. After two opens, the first close goes from 2 to 1 and leaves the port
    // open, the second reaches 0 and shuts it. A close without an open would reach -1 and is put
    // back to 0. The connected flag is left to sourceDataClosed, reached through aboutToClose.
    --m_openCount;
    if (m_openCount > 0)
        return;
    m_openCount = 0;
    QSerialPort *serialPort = port();
    if (serialPort && serialPort->isOpen())
        serialPort->close();
}

void SerialPortDevice::readLines()
{
    QSerialPort *serialPort = port();
    // A partial line stays in the port until its end arrives, so a readyRead may deliver nothing.
    // The conditions are tested again on each pass because a handler of readDataChanged may close
    // the port.
    while (serialPort && buffer() && serialPort->canReadLine()) {
        // A line longer than the buffer comes in pieces, each one a value of its own.
        if (serialPort->readLine(buffer(), kSerialLineBufferSize) < 0)
            break;
        emit readDataChanged();
    }
    // Keeps a sender that never ends its line from filling the port's buffer on and on. Complete
    // lines have been delivered by now. Exactly kMaximumLineLength waiting bytes are still
    // accepted; one more ends the connection.
    if (serialPort && serialPort->isOpen() && serialPort->bytesAvailable() > kMaximumLineLength
        && !serialPort->canReadLine())
        refuseLine();
}

// Ends the connection over an unfinished line that is too long. The waiting bytes must go before
// the port closes: aboutToClose leads to sourceDataClosed, which calls readLines while bytes
// remain, and that would come back here for the same bytes.
void SerialPortDevice::refuseLine()
{
    QSerialPort *serialPort = port();
    qCWarning(DEVICES_SERIALPORT) << Q_FUNC_INFO << "Line longer than" << kMaximumLineLength << "bytes from"
                                  << serialPort->portName();
    // Dropped, and closed first: a handler of the error may connect again, and must find the new
    // connection kept.
    serialPort->skip(serialPort->bytesAvailable());
    // Zeroed rather than lowered by one, since the port closes for all its holders.
    m_openCount = 0;
    serialPort->close();
    setError(QStringLiteral("Line longer than %1 bytes without a line end: connection closed")
                 .arg(kMaximumLineLength));
}

void SerialPortDevice::readyRead()
{
    readLines();
}

void SerialPortDevice::sourceDataClosed()
{
    QSerialPort *serialPort = port();
    // aboutToClose comes while the port is still open, so complete lines waiting in it can be
    // delivered. An unfinished tail is not.
    if (serialPort && serialPort->bytesAvailable() > 0)
        readLines();
    // With no receiver named, this removes all connections from the port's signals, including
    // those made by other objects. Whoever listens to the port directly has to connect again after
    // each close.
    if (serialPort)
        QObject::disconnect(serialPort, nullptr, nullptr, nullptr);
    m_openCount = 0;
    // A port opened through openSourceDevice alone was not announced as connected, so there is no
    // change to signal.
    if (!m_connected)
        return;
    m_connected = false;
    emit connectedChanged();
}

void SerialPortDevice::portErrorOccurred(QSerialPort::SerialPortError error)
{
    // A vanished port, and a line whose other end closed: Qt reports the latter as a read error over
    // and over while the port stays open, so it is closed like a lost port.
    const bool lost = error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && m_connected);
    // Other errors, such as a failed write, neither close the port nor change the error text.
    if (!lost)
        return;
    QSerialPort *serialPort = port();
    if (m_connected) {
        // A lost port costs one hold and closes when none is left, while a read error closes it at
        // any count, as it would otherwise keep coming. From a count of 2, ResourceError leaves 1
        // and the port open; ReadError sets 0 and closes it.
        --m_openCount;
        if ((m_openCount <= 0 || error == QSerialPort::ReadError) && serialPort && serialPort->isOpen()) {
            m_openCount = 0;
            serialPort->close();
        }
    }
    // Set after the close, so a handler that connects again does not have its new connection
    // closed by this call. The number is Qt's enum value: a vanished port gives "SerialPortError:
    // 9".
    setError(QStringLiteral("SerialPortError: %1").arg(int(error)));
    if (serialPort)
        serialPort->clearError();
}

qint64 SerialPortDevice::write(const char *data, qint64 length)
{
    // Returns the number of bytes the port accepted, which may still be waiting to go out, or -1.
    // Only the unsupported form sets an error text; a missing or closed port is told by -1 alone.
    if (m_handling == PortHandling::None) {
        setError(DevicesMessages::UNSUPPORTED_PLATFORM);
        return -1;
    }
    QSerialPort *serialPort = port();
    if (!serialPort)
        return -1;
    qCDebug(DEVICES_SERIALPORT) << Q_FUNC_INFO << QString::fromLatin1(data, int(length));
    if (!serialPort->isOpen())
        return -1;
    return serialPort->write(data, length);
}

void SerialPortDevice::setWriteData(const QString &writeData)
{
    m_writeText = writeData;
    const QByteArray latin1 = writeData.toLatin1();
    // In binary mode the text is read as hex digits, so "48 69" sends the two bytes 0x48 and 0x69;
    // fromHex skips characters that are not hex digits. Otherwise each character goes out as one
    // Latin-1 byte.
    const QByteArray bytes = m_writeInBinary ? QByteArray::fromHex(latin1) : latin1;
    write(bytes.constData(), bytes.size());
    // Tells that the text was set, not that it was sent: it follows whatever write returned.
    emit writeDataChanged();
}

namespace {

// Looks the port up anew on each call, so the getters below follow what the system reports at that
// moment. The form without a Qt port and a device without a name get an empty info, whose texts
// are empty and whose identifiers are 0.
QSerialPortInfo serialPortInfo(const SerialPortDevice *device)
{
    if (device->portHandling() != SerialPortDevice::PortHandling::QtSerialPort || device->name().isEmpty())
        return QSerialPortInfo();
    return QSerialPortInfo(device->name());
}

} // namespace

QString SerialPortDevice::description() const
{
    return serialPortInfo(this).description();
}

QString SerialPortDevice::manufacturer() const
{
    return serialPortInfo(this).manufacturer();
}

// 0 also results when the system reports no identifier for the port; the same holds for
// vendorIdentifier.
quint16 SerialPortDevice::productIdentifier() const
{
    return serialPortInfo(this).productIdentifier();
}

QString SerialPortDevice::serialNumber() const
{
    return serialPortInfo(this).serialNumber();
}

// The full path where the system uses one, such as /dev/ttyUSB0 for the port named ttyUSB0.
QString SerialPortDevice::systemLocation() const
{
    return serialPortInfo(this).systemLocation();
}

quint16 SerialPortDevice::vendorIdentifier() const
{
    return serialPortInfo(this).vendorIdentifier();
}
