#pragma once

#include <QObject>

class VibrationInterface;

// The QML singleton that vibrates the device for a second.
class Vibration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool supported READ supported CONSTANT)

public:
    explicit Vibration(QObject *parent = nullptr);

    bool supported() const;
    Q_INVOKABLE void vibrate();

private:
    VibrationInterface *m_backend = nullptr;
};
