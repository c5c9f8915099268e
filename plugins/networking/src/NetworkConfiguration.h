#pragma once

#include <QObject>

// Bearer management has no successor in Qt 5.15; it stays until the platforms drop it.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfiguration>

// One network configuration. Qt shares the configuration's data, so the object shows its current state.
class NetworkConfiguration : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(BearerType bearerType READ bearerType CONSTANT)
    Q_PROPERTY(BearerType bearerTypeFamily READ bearerTypeFamily CONSTANT)
    Q_PROPERTY(QString bearerTypeName READ bearerTypeName CONSTANT)
    Q_PROPERTY(ConfigurationType configurationType READ configurationType CONSTANT)
    Q_PROPERTY(Purpose purpose READ purpose CONSTANT)
    Q_PROPERTY(bool roamingAvailable READ isRoamingAvailable CONSTANT)
    Q_PROPERTY(int state READ state CONSTANT)
    // Milliseconds.
    Q_PROPERTY(int connectTimeout READ connectTimeout WRITE setConnectTimeout NOTIFY connectTimeoutChanged)

public:
    enum ConfigurationType {
        TypeInternetAccessPoint = 0,
        TypeServiceNetwork = 1,
        TypeUserChoice = 2,
        TypeInvalid = 3,
    };
    Q_ENUM(ConfigurationType)

    enum Purpose {
        PurposeUnknown = 0,
        PurposePublic = 1,
        PurposePrivate = 2,
        PurposeServiceSpecific = 3,
    };
    Q_ENUM(Purpose)

    // Bit flags: a discovered configuration is also defined, an active one also discovered.
    enum ConfigurationState {
        StateUndefined = 1,
        StateDefined = 2,
        StateDiscovered = 6,
        StateActive = 14,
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
        Bearer4G = 12,
    };
    Q_ENUM(BearerType)

    NetworkConfiguration(const QNetworkConfiguration &configuration, QObject *parent);

    // A new configuration object for a script: without parent it belongs to the script engine.
    static NetworkConfiguration *fromConfiguration(
        const QNetworkConfiguration &configuration, QObject *parent = nullptr);

    bool isValid() const;
    QString name() const;
    QString identifier() const;
    BearerType bearerType() const;
    BearerType bearerTypeFamily() const;
    QString bearerTypeName() const;
    ConfigurationType configurationType() const;
    Purpose purpose() const;
    bool isRoamingAvailable() const;
    int state() const;
    int connectTimeout() const;
    void setConnectTimeout(int timeout);

signals:
    void connectTimeoutChanged();

private:
    QNetworkConfiguration m_configuration;
};

QT_WARNING_POP
