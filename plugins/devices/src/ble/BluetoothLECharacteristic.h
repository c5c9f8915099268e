#pragma once

#include <QLowEnergyCharacteristic>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class DescriptorListModel;
class QLowEnergyDescriptor;
class QLowEnergyService;

// One characteristic of a Bluetooth Low Energy service: its value, reads and writes, and notifications
// and indications switched through its Client Characteristic Configuration descriptor.
class BluetoothLECharacteristic : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
    // The last value read, written or notified (bytes).
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    // The names of the property flags: Broadcasting, Indicate, Notify, Read, Write, WriteNoResponse,
    // WriteSigned, in that order.
    Q_PROPERTY(QStringList properties READ properties NOTIFY propertiesChanged)
    Q_PROPERTY(DescriptorListModel *descriptors READ descriptors NOTIFY descriptorsChanged)
    // What the app last asked for; not read back from the peer.
    Q_PROPERTY(bool enableNotify READ enableNotify WRITE setEnableNotify NOTIFY enableNotifyChanged)
    Q_PROPERTY(bool enableIndicate READ enableIndicate WRITE setEnableIndicate NOTIFY enableIndicateChanged)

public:
    explicit BluetoothLECharacteristic(QObject *parent = nullptr);
    BluetoothLECharacteristic(
        const QLowEnergyCharacteristic &characteristic, QLowEnergyService *service, QObject *parent);

    QString name() const { return m_characteristic.name(); }
    QString uuid() const { return m_characteristic.uuid().toString(); }
    bool isValid() const { return m_characteristic.isValid(); }
    QVariant value() const { return m_value; }
    QStringList properties() const;
    DescriptorListModel *descriptors();
    bool enableNotify() const { return m_enableNotify; }
    void setEnableNotify(bool on);
    bool enableIndicate() const { return m_enableIndicate; }
    void setEnableIndicate(bool on);

    QLowEnergyCharacteristic object() const { return m_characteristic; }
    void setObject(const QLowEnergyCharacteristic &characteristic) { m_characteristic = characteristic; }

    Q_INVOKABLE void write(const QString &writeData);
    Q_INVOKABLE void read();

    void connectSignals();

signals:
    void nameChanged();
    void uuidChanged();
    void validChanged();
    void valueChanged();
    void propertiesChanged();
    void descriptorsChanged();
    void enableNotifyChanged();
    void enableIndicateChanged();

private:
    void updateValue(const QLowEnergyCharacteristic &characteristic, const QByteArray &value);
    // Writes the configuration descriptor when the characteristic has `property`; false when the
    // characteristic or its descriptor is not valid.
    bool configure(QLowEnergyCharacteristic::PropertyType property, const char *hexValue);

    QLowEnergyCharacteristic m_characteristic;
    QPointer<QLowEnergyService> m_service;
    DescriptorListModel *m_descriptors = nullptr;
    QVariant m_value;
    bool m_enableNotify = false;
    bool m_enableIndicate = false;
};
