#pragma once

#include <QObject>

// Gives QML a `Devices` object and type name; it has nothing of its own.
class DevicesSingleton : public QObject
{
    Q_OBJECT

public:
    explicit DevicesSingleton(QObject *parent = nullptr);
};
