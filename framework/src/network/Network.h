/*
 * Offers the connectivity of the device to QML through properties, invokable methods and signals.
 * Values leave as maps whose numeric fields are to be compared with the enums declared here. Only
 * isOnline has a change signal among the values read from Qt; the lists and maps must be read
 * again, for example after updateCompleted.
 */
#pragma once

#include "CorvalaObject.h"

#include <QHostAddress>
#include <QNetworkConfiguration>
#include <QVariant>

// The bearer classes are deprecated, so even naming one would warn in every file that includes
// this header; push and pop keep the silence to these lines.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
class QNetworkConfigurationManager;
QT_WARNING_POP

class NetworkProxy;

// The device's online state and its network configurations, interfaces and addresses as plain maps.
class Network : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(NetworkProxy *proxy READ proxy CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY onlineStateChanged)
    Q_PROPERTY(QVariantMap defaultConfiguration READ defaultConfiguration)
    Q_PROPERTY(QVariantList addresses READ addresses)
    Q_PROPERTY(QVariantList interfaces READ interfaces)

public:
    // The numbers of these enums repeat Qt's own, because configurationMap() and addressMap() cast
    // with int() and translate nothing. Changing one would silently break comparisons in QML.
    enum ConfigurationType {
        ConfigurationTypeInternetAccessPoint = 0,
        ConfigurationTypeServiceNetwork = 1,
        ConfigurationTypeUserChoice = 2,
        ConfigurationTypeInvalid = 3
    };
    Q_ENUM(ConfigurationType)

    enum ConfigurationPurpose {
        ConfigurationPurposeUnknown = 0,
        ConfigurationPurposePublic = 1,
        ConfigurationPurposePrivate = 2,
        ConfigurationPurposeServiceSpecific = 3
    };
    Q_ENUM(ConfigurationPurpose)

    enum ConfigurationState {
        // Bit patterns, each wider state containing the narrower: 14 includes 6, and 6 includes 2.
        // An active configuration is therefore also discovered and defined.
        ConfigurationStateUndefined = 1,
        ConfigurationStateDefined = 2,
        ConfigurationStateDiscovered = 6,
        ConfigurationStateActive = 14
    };
    Q_ENUM(ConfigurationState)

    enum BearerType {
        BearerUnknown = 0,
        BearerEthernet = 1,
        BearerWLAN = 2,
        Bearer2G = 3,
        BearerCDMA2000 = 4,
        BearerWCDMA = 5,
        BearerHSPA = 6,
        BearerBluetooth = 7,
        BearerWiMAX = 8,
        BearerEVDO = 9,
        BearerLTE = 10,
        Bearer3G = 11,
        Bearer4G = 12
    };
    Q_ENUM(BearerType)

    enum NetworkLayerProtocol { ProtocolUnknown = -1, ProtocolIPv4 = 0, ProtocolIPv6 = 1, ProtocolAny = 2 };
    Q_ENUM(NetworkLayerProtocol)

    explicit Network(QObject *parent = nullptr);
    ~Network() override;

    NetworkProxy *proxy();
    bool isOnline() const;
    QVariantMap defaultConfiguration() const;
    QVariantList addresses() const;
    QVariantList interfaces() const;

    // The filter takes ConfigurationState values; 0 stands for no filter.
    Q_INVOKABLE QVariantList getConfigurations(int filter = 0) const;
    Q_INVOKABLE void updateConfigurations();

    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    static QVariantMap configurationMap(const QNetworkConfiguration &configuration);
    QT_WARNING_POP
    static QVariant addressMap(const QHostAddress &address);

signals:
    // Relayed from the configuration manager, as are the four signals below.
    void onlineStateChanged(bool online);
    void configurationAdded(const QVariantMap &configuration);
    void configurationChanged(const QVariantMap &configuration);
    void configurationRemoved(const QVariantMap &configuration);
    void updateCompleted();

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QNetworkConfigurationManager *m_manager = nullptr;
    QT_WARNING_POP
    NetworkProxy *m_proxy = nullptr;
};
