/*
 * Registers the C++ types that QML code gets from the Terrik.Corvala.DevicesWin7 module, installs
 * a translation when an engine is set up, and creates the two singletons on demand. Qt calls
 * registerTypes before initializeEngine, and a provider runs only once QML uses its singleton. The
 * singleton pointers are static, so the engines of a process share them.
 */
#include "DevicesPlugin.h"

#include "DataSource.h"
#include "DeviceDiscoveryAgentWin7.h"
#include "DeviceListModel.h"
#include "DeviceWin7.h"
#include "DevicesLogging.h"
#include "DevicesSingleton.h"
#include "NmeaSourceWin7.h"
#include "SerialBluetoothDevice.h"
#include "SerialDevice.h"
#include "SerialPortDeviceWin7.h"
#include "TypeRegistration.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QSerialPort>
#include <QTranslator>
#include <qqml.h>

using namespace TypeRegistration;

QPointer<QObject> DevicesPlugin::m_Singleton;
QPointer<QObject> DevicesPlugin::m_deviceSingleton;

DevicesPlugin::DevicesPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void DevicesPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.DevicesWin7"));

    // One name for the singleton and its uncreatable twin: the later registration wins, so the twin
    // goes first. The module's own forms of the common types stand under the common names.
    registerUncreatable<DevicesSingleton>(uri, "Devices");
    qmlRegisterSingletonType<DevicesSingleton>(
        uri, kMajor, kMinor, "Devices", &DevicesPlugin::singletonProvider);
    qmlRegisterType<DeviceDiscoveryAgentWin7>(uri, kMajor, kMinor, "DeviceDiscoveryAgent");
    qmlRegisterSingletonType<DeviceWin7>(
        uri, kMajor, kMinor, "Device", &DevicesPlugin::deviceSingletonProvider);
    registerUncreatable<SerialDevice>(uri, "SerialDevice");
    registerUncreatable<SerialBluetoothDevice>(uri, "SerialBluetoothDevice");
    registerUncreatable<DeviceListModel>(uri, "DeviceListModel");
    qmlRegisterType<DataSource>(uri, kMajor, kMinor, "DataSource");
    qmlRegisterType<NmeaSourceWin7>(uri, kMajor, kMinor, "NmeaSource");
    qmlRegisterType<SerialPortDeviceWin7>(uri, kMajor, kMinor, "SerialPortDevice");
    // Registered names let these types travel in queued signals and be looked up as text.
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    qRegisterMetaType<Device *>("Device*");
    // Without it QML resolves DeviceListModel.remove(Device.DeviceTypeBluetooth) to remove(QString).
    qRegisterMetaType<Device::DeviceType>();
}

void DevicesPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    // The engine owns the translator, and a QTranslator removes itself from the application when
    // destroyed, so its texts go with the engine.
    auto translator = new QTranslator(engine);
    const QStringList languages = QLocale::system().uiLanguages();
    // With "de-DE" as the first language, name() gives "de_DE"; load() tries
    // CorvalaDevicesPlugin_de_DE and then falls back to CorvalaDevicesPlugin_de. value(0) copes
    // with an empty list.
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
    // An object that is still alive is returned to whichever engine asks, while the first engine
    // stays its parent.
    if (!m_Singleton)
        m_Singleton = new DevicesSingleton(engine);
    return m_Singleton;
}

QObject *DevicesPlugin::deviceSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_deviceSingleton.data();
    // Works as in singletonProvider but with its own guard, so either singleton can be created
    // without the other.
    if (!m_deviceSingleton)
        m_deviceSingleton = new DeviceWin7(engine);
    return m_deviceSingleton;
}
