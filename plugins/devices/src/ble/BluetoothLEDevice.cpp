/*
 * Drives one Bluetooth Low Energy peripheral through a QLowEnergyController. A connect request
 * goes to the controller; once it reports the link, the service list is emptied and discovery
 * starts. Each UUID found becomes a service object, is wrapped, and is emitted through
 * serviceDiscovered, which the list model listens to. m_connected follows requests and link
 * losses, while failures arrive later as error text. Without valid device information there is no
 * controller, so the methods that use it test for null first.
 */
#include "BluetoothLEDevice.h"

#include "BluetoothLEService.h"
#include "DevicesMessages.h"
#include "ServiceListModel.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLowEnergyService>
#include <QQmlEngine>
#include <QThread>

namespace {

// Qt lets an object be pushed to another thread only from the thread it lives in, and only if it
// has no parent. An object that lives in a third thread is therefore left where it is.
void moveToMainThread(QObject *object)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && object->thread() != application->thread()
        && object->thread() == QThread::currentThread())
        object->moveToThread(application->thread());
}

// Reads back the address part that toJson writes. A missing "btAddress" gives a null address and a
// missing "classOfDevice" gives 0.
QBluetoothDeviceInfo lowEnergyInfoFromJson(const QJsonValue &json, const QString &name)
{
    const QJsonObject object = json.toObject();
    const QBluetoothAddress address = object.contains(QLatin1String("btAddress"))
        ? QBluetoothAddress(object.value(QLatin1String("btAddress")).toVariant().toString())
        : QBluetoothAddress();
    // Going through QVariant accepts a number as well as decimal text, and 64 bits hold the whole
    // unsigned 32-bit range.
    const quint32 deviceClass = object.contains(QLatin1String("classOfDevice"))
        ? quint32(object.value(QLatin1String("classOfDevice")).toVariant().toLongLong())
        : 0;
    QBluetoothDeviceInfo info(address, name, deviceClass);
    // Information built from an address does not say which radio modes the device has, so Low
    // Energy is stated here.
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return info;
}

} // namespace

BluetoothLEDevice::BluetoothLEDevice(QObject *parent)
    : Device(nullptr, parent)
{
    setDeviceType(DeviceType::DeviceTypeBluetoothLE);
}

// An empty service class leaves the UUID null, which later means that no service has its details
// discovered automatically. The list model is made at once so that it is already listening when
// the first service is found.
BluetoothLEDevice::BluetoothLEDevice(
    const QBluetoothDeviceInfo &info, const QString &serviceClass, QObject *parent)
    : Device(nullptr, parent)
    , m_deviceInfo(info)
    , m_serviceClass(serviceClass)
    , m_serviceClassUuid(serviceClass.isEmpty() ? QBluetoothUuid() : QBluetoothUuid(serviceClass))
{
    setDeviceType(DeviceType::DeviceTypeBluetoothLE);
    setUpController();
    services();
}

BluetoothLEDevice::BluetoothLEDevice(const QJsonValue &address, const QString &name, QObject *parent)
    : BluetoothLEDevice(lowEnergyInfoFromJson(address, name), QString(), parent)
{ }

BluetoothLEDevice::~BluetoothLEDevice()
{
    // The model was made without a parent, so no parent deletes it.
    delete m_services;
}

quint32 BluetoothLEDevice::classOfDevice(const QBluetoothDeviceInfo &info)
{
    // Service classes start at bit 13, the major class at bit 8 and the minor class at bit 2; the
    // two lowest bits stay 0. For example, service bits 0x100, major 1 and minor 3 give 0x200000 +
    // 0x100 + 0x0C = 0x20010C.
    return (quint32(info.serviceClasses()) << 13) | (quint32(info.majorDeviceClass()) << 8)
        | ((quint32(info.minorDeviceClass()) & 0xFF) << 2);
}

void BluetoothLEDevice::setUpController()
{
    if (!m_deviceInfo.isValid())
        return;
    m_controller = QLowEnergyController::createCentral(m_deviceInfo, this);
    // This class has its own connect(), which hides the one of QObject, so signal connections must
    // name the base. The queued ones run their handlers from the event loop, after the controller
    // has finished emitting.
    QObject::connect(m_controller, &QLowEnergyController::serviceDiscovered, this,
        &BluetoothLEDevice::onServiceFound, Qt::QueuedConnection);
    QObject::connect(m_controller, &QLowEnergyController::discoveryFinished, this,
        &BluetoothLEDevice::serviceDiscoveryCompleted);
    QObject::connect(m_controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error),
        this, &BluetoothLEDevice::onControllerError);
    QObject::connect(m_controller, &QLowEnergyController::connected, this,
        &BluetoothLEDevice::onControllerConnected, Qt::QueuedConnection);
    QObject::connect(m_controller, &QLowEnergyController::disconnected, this,
        &BluetoothLEDevice::onControllerDisconnected, Qt::QueuedConnection);
}

QVariantMap BluetoothLEDevice::toJson() const
{
    const QVariantMap address { { QStringLiteral("btAddress"), m_deviceInfo.address().toString() },
        { QStringLiteral("classOfDevice"), classOfDevice(m_deviceInfo) } };
    return QVariantMap { { QStringLiteral("deviceType"), QStringLiteral("BluetoothLE") },
        { QStringLiteral("deviceName"), m_deviceInfo.name() }, { QStringLiteral("address"), address } };
}

void BluetoothLEDevice::setConnected(bool connected)
{
    if (connected && !m_connected)
        connect();
    else if (!connected && m_connected)
        disconnect();
}

// The flag records the request, not the link: it is set before the controller starts, and the
// result is true even without a controller. connectCompleted tells when the link is up.
bool BluetoothLEDevice::connect()
{
    if (m_connected)
        return true;
    m_connected = true;
    emit connectedChanged();
    qDebug() << Q_FUNC_INFO << "Connecting to device...";
    if (m_controller)
        m_controller->connectToDevice();
    return true;
}

// Also reached from onControllerDisconnected, so a link dropped by the peripheral clears the flag
// just as a request does.
bool BluetoothLEDevice::disconnect()
{
    m_connected = false;
    emit connectedChanged();
    if (m_controller)
        m_controller->disconnectFromDevice();
    return true;
}

void BluetoothLEDevice::onControllerConnected()
{
    qDebug() << Q_FUNC_INFO << "Controller connected. Search services...";
    ServiceListModel *model = services();
    emit connectCompleted();
    if (!m_serviceClassUuid.isNull())
        model->setDetailsUuid(m_serviceClassUuid);
    // Services of an earlier link must go before discovery starts, or a reconnect would list them
    // beside the new ones.
    model->clear();
    if (m_controller)
        m_controller->discoverServices();
}

void BluetoothLEDevice::onControllerDisconnected()
{
    // Set on every disconnection the controller reports, including one that was asked for.
    m_errorText = DevicesMessages::LOWENERGY_CONTROLLER_DISCONNECTED;
    emit errorChanged();
    disconnect();
}

void BluetoothLEDevice::onServiceFound(const QBluetoothUuid &uuid)
{
    qDebug() << Q_FUNC_INFO << "Service discovered..." << uuid.toString();
    QLowEnergyService *service = m_controller ? m_controller->createServiceObject(uuid, this) : nullptr;
    // The controller may not give one (the link went meanwhile): nothing to list.
    if (!service)
        return;
    // The service object belongs to this device, but the wrapper gets no parent because an object
    // with a parent cannot change threads.
    auto wrapper = new BluetoothLEService(service, nullptr);
    moveToMainThread(wrapper);
    emit serviceDiscovered(wrapper);
}

void BluetoothLEDevice::onControllerError(QLowEnergyController::Error newError)
{
    Q_UNUSED(newError)
    m_errorText = m_controller ? m_controller->errorString() : QString();
    qDebug() << Q_FUNC_INFO << m_errorText;
    emit errorChanged();
}

// Made on first use and then kept. It has no parent, so that it can move to the main thread.
ServiceListModel *BluetoothLEDevice::services()
{
    if (m_services)
        return m_services;
    m_services = new ServiceListModel(this, nullptr);
    m_services->setEngine(qmlEngine(this));
    moveToMainThread(m_services);
    QObject::connect(m_services, &ServiceListModel::countChanged, this, &BluetoothLEDevice::servicesChanged);
    // A discovered service is added with a model reset but no countChanged, so both signals are
    // forwarded.
    QObject::connect(m_services, &QAbstractItemModel::modelReset, this, &BluetoothLEDevice::servicesChanged);
    return m_services;
}

void BluetoothLEDevice::setServiceClass(const QString &serviceClass)
{
    // Only the text changes. The UUID used for automatic details discovery stays the one given at
    // construction.
    m_serviceClass = serviceClass;
    emit serviceClassChanged();
}

void BluetoothLEDevice::setDeviceInfo(const QBluetoothDeviceInfo &info)
{
    // Name, address and signal strength follow the new information; an existing controller keeps
    // the information it was created with.
    m_deviceInfo = info;
    emit rssiChanged();
}
