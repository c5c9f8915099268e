/*
 * Supplies neutral defaults for the device operations and rebuilds devices from JSON text. The
 * public fromJson() supplies a maker for the two Bluetooth kinds; the protected overload parses
 * the form, calls the maker and registers the result with the script engine. That engine and the
 * list of wrappers are static, so all devices share them.
 */
#include "Device.h"

#include "BluetoothLEDevice.h"
#include "SerialBluetoothDevice.h"

#include <QIODevice>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

QPointer<QObject> Device::m_engine;
QList<QJSValue> Device::m_jsValueList;

namespace {

// The enumeration value whose key is exactly `key`; letter case counts.
bool deviceTypeFromKey(const QString &key, Device::DeviceType *type)
{
    const QMetaEnum metaEnum = QMetaEnum::fromType<Device::DeviceType>();
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        if (key == QLatin1String(metaEnum.key(i))) {
            *type = static_cast<Device::DeviceType>(metaEnum.value(i));
            return true;
        }
    }
    return false;
}

} // namespace

Device::Device(QObject *parent)
    : QObject(parent)
{
    // This replaces the engine for every later fromJson() call. The guarded pointer turns null by
    // itself once the engine is destroyed.
    m_engine = parent;
    // Wrappers of a gone engine must not outlive it.
    if (parent)
        connect(parent, &QObject::destroyed, [] { m_jsValueList.clear(); });
}

Device::Device(QIODevice *ioDevice, QObject *parent)
    : QObject(parent)
    , m_ioDevice(ioDevice)
{ }

Device::~Device()
{
    // Subclass destructors have already run, so they could still use the I/O device.
    delete m_ioDevice;
    delete[] m_buffer;
}

void Device::setBuffer(char *buffer)
{
    // The old array goes first, so passing the buffer already held would leave a dangling pointer.
    delete[] m_buffer;
    m_buffer = buffer;
}

QVariantMap Device::toJson() const
{
    return QVariantMap();
}

Device *Device::fromJson(const QString &json)
{
    return fromJson(json, [](DeviceType type, const QJsonValue &address, const QString &name) -> Device * {
        if (address.isNull() || name.isEmpty())
            return nullptr;
        if (type == DeviceType::DeviceTypeBluetooth)
            return new SerialBluetoothDevice(address, name, nullptr);
        if (type == DeviceType::DeviceTypeBluetoothLE)
            return new BluetoothLEDevice(address, name, nullptr);
        // This module has no serial-port access.
        return nullptr;
    });
}

Device *Device::fromJson(const QString &json, const JsonMaker &make)
{
    // Text that does not parse gives an empty object, which ends at the missing "deviceType" check
    // below.
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    // A missing key would read as Undefined, for which isNull() is false; the explicit Null lets
    // makers test for absence with isNull().
    const QJsonValue address = object.contains(QLatin1String("address"))
        ? object.value(QLatin1String("address"))
        : QJsonValue(QJsonValue::Null);
    const QString deviceName = object.contains(QLatin1String("deviceName"))
        ? object.value(QLatin1String("deviceName")).toVariant().toString()
        : QString();
    if (!object.contains(QLatin1String("deviceType")))
        return nullptr;

    // Short and full names both work: "Bluetooth" becomes "DeviceTypeBluetooth", which is value 0,
    // and the full name stays as it is. "bluetooth" matches no key and gives null; "Unknown"
    // matches but is refused.
    QString key = object.value(QLatin1String("deviceType")).toVariant().toString();
    if (!key.startsWith(QLatin1String("DeviceType")))
        key.prepend(QLatin1String("DeviceType"));
    DeviceType type = DeviceType::DeviceTypeUnknown;
    if (!deviceTypeFromKey(key, &type) || type == DeviceType::DeviceTypeUnknown)
        return nullptr;

    Device *device = make(type, address, deviceName);
    // With no engine, or a parent that is not a QJSEngine, the device is returned without a
    // wrapper. Stored wrappers stay until the engine is destroyed.
    if (device) {
        if (auto engine = qobject_cast<QJSEngine *>(m_engine.data()))
            m_jsValueList.append(engine->newQObject(device));
    }
    return device;
}

bool Device::isConnected() const
{
    // An open I/O device counts as connected here; a subclass whose link has its own states
    // overrides this.
    return m_ioDevice && m_ioDevice->isOpen();
}

QString Device::error() const
{
    return m_errorText;
}

bool Device::writeInBinary() const
{
    return false;
}

void Device::setWriteInBinary(bool writeInBinary)
{
    // The default setters drop their value and emit no signal.
    Q_UNUSED(writeInBinary)
}

QString Device::name() const
{
    return QString();
}

QString Device::address() const
{
    return QString();
}

void Device::setConnected(bool connected)
{
    Q_UNUSED(connected)
}

QString Device::readData() const
{
    return QString();
}

QString Device::writeData() const
{
    return QString();
}

void Device::setWriteData(const QString &writeData)
{
    Q_UNUSED(writeData)
}

qint64 Device::write(const char *data, qint64 length)
{
    // -1 is the value QIODevice::write() gives for an error, so callers can treat a device that
    // cannot write like a failed write.
    Q_UNUSED(data)
    Q_UNUSED(length)
    return -1;
}
