/*
 * Makes the device, serial, Bluetooth LE and beacon classes available to QML and installs their
 * translations. The QML engine calls registerTypes() when it imports the module, then
 * initializeEngine(); the two provider functions run later, when QML first uses the Devices or
 * Device singleton. Each provider keeps its object in a static pointer and gives it the asking
 * engine as parent, so the object dies with that engine.
 */
#include "DevicesPlugin.h"

#include "Beacon.h"
#include "BeaconDiscoveryAgent.h"
#include "BeaconRegion.h"
#include "BluetoothLECharacteristic.h"
#include "BluetoothLEDescriptor.h"
#include "BluetoothLEDevice.h"
#include "BluetoothLEService.h"
#include "CharacteristicListModel.h"
#include "DataSource.h"
#include "DescriptorListModel.h"
#include "Device.h"
#include "DeviceDiscoveryAgent.h"
#include "DeviceListModel.h"
#include "DevicesLogging.h"
#include "DevicesSingleton.h"
#include "NmeaSource.h"
#include "SerialBluetoothDevice.h"
#include "SerialDevice.h"
#include "SerialPortDevice.h"
#include "ServiceListModel.h"
#include "TypeRegistration.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QTranslator>
#include <qqml.h>

using namespace TypeRegistration;

// Static, so these are shared by all engines in the process: a second engine that asks while the
// object lives gets the same one. QPointer turns null when the object is destroyed, so the next
// request creates a new one instead of returning a dangling pointer.
QPointer<QObject> DevicesPlugin::m_Singleton;
QPointer<QObject> DevicesPlugin::m_deviceSingleton;

DevicesPlugin::DevicesPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void DevicesPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Devices"));

    // One name for the singleton and its uncreatable twin: the later registration wins, so the twin
    // goes first.
    registerUncreatable<DevicesSingleton>(uri, "Devices");
    qmlRegisterSingletonType<DevicesSingleton>(
        uri, kMajor, kMinor, "Devices", &DevicesPlugin::singletonProvider);
    qmlRegisterType<DeviceDiscoveryAgent>(uri, kMajor, kMinor, "DeviceDiscoveryAgent");
    qmlRegisterSingletonType<Device>(uri, kMajor, kMinor, "Device", &DevicesPlugin::deviceSingletonProvider);
    registerUncreatable<SerialDevice>(uri, "SerialDevice");
    registerUncreatable<SerialBluetoothDevice>(uri, "SerialBluetoothDevice");
    registerUncreatable<DeviceListModel>(uri, "DeviceListModel");
    qmlRegisterType<DataSource>(uri, kMajor, kMinor, "DataSource");
    qmlRegisterType<NmeaSource>(uri, kMajor, kMinor, "NmeaSource");
    qmlRegisterType<SerialPortDevice>(uri, kMajor, kMinor, "SerialPortDevice");
    qRegisterMetaType<Device *>("Device*");
    registerUncreatable<BluetoothLEDevice>(uri, "BluetoothLEDevice");
    registerUncreatable<ServiceListModel>(uri, "ServiceListModel");
    qmlRegisterType<BluetoothLEService>(uri, kMajor, kMinor, "BluetoothLEService");
    registerUncreatable<CharacteristicListModel>(uri, "CharacteristicListModel");
    qmlRegisterType<BluetoothLECharacteristic>(uri, kMajor, kMinor, "BluetoothLECharacteristic");
    registerUncreatable<DescriptorListModel>(uri, "DescriptorListModel");
    qmlRegisterType<BluetoothLEDescriptor>(uri, kMajor, kMinor, "BluetoothLEDescriptor");
    // Registering the enum by name lets it travel in queued signals. The constructor of
    // BeaconDiscoveryAgent registers the same name again, which does no harm.
    qRegisterMetaType<BeaconDiscoveryAgent::State>("BeaconDiscoveryAgent::State");
    qmlRegisterType<BeaconDiscoveryAgent>(uri, kMajor, kMinor, "BeaconDiscoveryAgent");
    qmlRegisterType<BeaconRegion>(uri, kMajor, kMinor, "BeaconRegion");
    registerUncreatable<Beacon>(uri, "Beacon");
    // Without it QML resolves DeviceListModel.remove(Device.DeviceTypeBluetooth) to remove(QString).
    qRegisterMetaType<Device::DeviceType>();
}

void DevicesPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // The engine owns the translator, and a QTranslator removes itself from the application when
    // destroyed, so the translated texts last as long as the engine.
    auto translator = new QTranslator(engine);
    const QStringList languages = QLocale::system().uiLanguages();
    // uiLanguages() may write "de-DE"; going through QLocale gives "de_DE" for the file name, and
    // load() tries the shorter name ending in "_de" if that file does not exist. value(0) gives an
    // empty string for an empty list, where an index would read past its end.
    const QLocale locale(languages.value(0));
    // The en and hi catalogues are empty; Qt refuses to install an empty translator.
    if (translator->load(
            QStringLiteral("CorvalaDevicesPlugin_") + locale.name(), QStringLiteral(":/languages"))
        && !translator->isEmpty()) {
        if (!QCoreApplication::installTranslator(translator))
            qCDebug(DEVICES) << Q_FUNC_INFO << "installTranslator() Failed";
    }
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *DevicesPlugin::singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_Singleton.data();
    if (!m_Singleton)
        m_Singleton = new DevicesSingleton(engine);
    return m_Singleton;
}

QObject *DevicesPlugin::deviceSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_deviceSingleton.data();
    if (!m_deviceSingleton)
        m_deviceSingleton = new Device(engine);
    return m_deviceSingleton;
}
