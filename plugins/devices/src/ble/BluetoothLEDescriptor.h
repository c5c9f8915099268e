#pragma once

#include <QLowEnergyDescriptor>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QLowEnergyService;

// One descriptor of a Bluetooth Low Energy characteristic: read and written through its service.
class BluetoothLEDescriptor : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
    // The last value read or written (bytes).
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    // The 16-bit number of the standard descriptor type; 0 for other types.
    Q_PROPERTY(QVariant type READ type NOTIFY typeChanged)

public:
    explicit BluetoothLEDescriptor(QObject *parent = nullptr);
    BluetoothLEDescriptor(
        const QLowEnergyDescriptor &descriptor, QLowEnergyService *service, QObject *parent);

    QString name() const { return m_descriptor.name(); }
    QString uuid() const { return m_descriptor.uuid().toString(); }
    bool isValid() const { return m_descriptor.isValid(); }
    QVariant value() const { return m_value; }
    QVariant type() const { return int(m_descriptor.type()); }

    QLowEnergyDescriptor object() const { return m_descriptor; }
    void setObject(const QLowEnergyDescriptor &descriptor) { m_descriptor = descriptor; }

    Q_INVOKABLE void write(const QString &writeData);
    Q_INVOKABLE void read();

    void connectSignals();

signals:
    void nameChanged();
    void uuidChanged();
    void validChanged();
    void valueChanged();
    void typeChanged();

private:
    void updateValue(const QLowEnergyDescriptor &descriptor, const QByteArray &value);

    QLowEnergyDescriptor m_descriptor;
    QPointer<QLowEnergyService> m_service;
    QVariant m_value;
};
