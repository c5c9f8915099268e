#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QPointer>
#include <QVariantMap>

class BluetoothLECharacteristic;
class QLowEnergyService;

// The characteristics of one service with their latest values. It does not own them.
class CharacteristicListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum CharacteristicRoles { NameRole = Qt::UserRole + 1, ValueRole, UuidRole, ValidRole, PropertiesRole };
    Q_ENUM(CharacteristicRoles)

    explicit CharacteristicListModel(QObject *parent = nullptr);
    CharacteristicListModel(QLowEnergyService *service, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE BluetoothLECharacteristic *get(int index) const;
    // Ignoring letter case.
    Q_INVOKABLE BluetoothLECharacteristic *getByUuid(const QString &uuid) const;

    void append(BluetoothLECharacteristic *characteristic, const QByteArray &value);
    // A new value of a characteristic: its row is refreshed, or a row is added for it.
    void updateMeasurement(const QLowEnergyCharacteristic &characteristic, const QByteArray &value);
    void clear();

signals:
    void countChanged();

private:
    QPointer<QLowEnergyService> m_service;
    QList<QPointer<BluetoothLECharacteristic>> m_characteristics;
    QVariantMap m_values;
};
