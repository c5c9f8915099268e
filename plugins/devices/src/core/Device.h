#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class QIODevice;
class QJsonValue;

// Base of every connectable device: the properties that QML and the data sources see, the operations
// each kind of device implements, and the factory that rebuilds a device from its JSON text.
class Device : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool connected READ isConnected WRITE setConnected NOTIFY connectedChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(DeviceType deviceType READ deviceType NOTIFY deviceTypeChanged)
    // The latest text the device received.
    Q_PROPERTY(QString readData READ readData NOTIFY readDataChanged)
    // Writing it sends the text.
    Q_PROPERTY(QString writeData READ writeData WRITE setWriteData NOTIFY writeDataChanged)
    Q_PROPERTY(bool writeInBinary READ writeInBinary WRITE setWriteInBinary NOTIFY writeInBinaryChanged)

public:
    enum class DeviceType {
        DeviceTypeUnknown = -1,
        DeviceTypeBluetooth = 0,
        DeviceTypeSerialPort = 1,
        DeviceTypeBluetoothLE = 2
    };
    Q_ENUM(DeviceType)

    enum class PairingStatus {
        PairingStatusUnknown = -1,
        PairingStatusUnpaired = 0,
        PairingStatusPaired = 1,
        PairingStatusAuthorizedPaired = 2
    };
    Q_ENUM(PairingStatus)

    // The `Device` singleton's constructor: `parent` is its QML engine, which `fromJson` then uses.
    explicit Device(QObject *parent);
    // Owns `ioDevice` (which may be null).
    Device(QIODevice *ioDevice, QObject *parent);
    ~Device() override;

    DeviceType deviceType() const { return m_deviceType; }

    Q_INVOKABLE virtual QVariantMap toJson() const;
    // A device rebuilt from the JSON text that `toJson` gives, without parent; null when the text
    // names no device that can be made.
    Q_INVOKABLE static Device *fromJson(const QString &json);

    virtual bool isConnected() const;
    virtual QString error() const;
    virtual bool writeInBinary() const;
    virtual void setWriteInBinary(bool writeInBinary);
    virtual QString name() const;
    virtual QString address() const;
    virtual void setConnected(bool connected);
    virtual QString readData() const;
    virtual QString writeData() const;
    virtual void setWriteData(const QString &writeData);
    virtual qint64 write(const char *data, qint64 length);

signals:
    void nameChanged();
    void addressChanged();
    void errorChanged();
    void connectedChanged();
    void deviceTypeChanged();
    void readDataChanged();
    void writeDataChanged();
    void writeInBinaryChanged();

protected:
    // Makes the device of a JSON form's type from its "address" value (null when the form has none)
    // and "deviceName"; null when this module makes no such device.
    using JsonMaker
        = std::function<Device *(DeviceType type, const QJsonValue &address, const QString &name)>;
    // Parses the form and hands what `make` made to the singleton's engine.
    static Device *fromJson(const QString &json, const JsonMaker &make);

    QIODevice *ioDevice() const { return m_ioDevice; }
    // Replaces the receive buffer (owned, freed with delete[]).
    void setBuffer(char *buffer);
    char *buffer() const { return m_buffer; }
    void setDeviceType(DeviceType deviceType) { m_deviceType = deviceType; }

    QString m_name;
    QString m_address;
    QString m_readText;
    QString m_errorText;
    QString m_writeText;

private:
    QIODevice *m_ioDevice = nullptr;
    char *m_buffer = nullptr;
    DeviceType m_deviceType = DeviceType::DeviceTypeUnknown;

    // The `Device` singleton's engine: it keeps the devices `fromJson` makes from being collected.
    static QPointer<QObject> m_engine;
    static QList<QJSValue> m_jsValueList;
};
