#pragma once

#include <QObject>

// The QML singleton "CorvalaMultimedia".
class CorvalaMultimedia : public QObject
{
    Q_OBJECT

public:
    explicit CorvalaMultimedia(QObject *parent = nullptr);

    // Whether the camera (a QCamera, or a QML Camera through its media object) supports the flash
    // mode, one of the QML camera's flash mode values.
    Q_INVOKABLE bool isCameraFlashModeSupported(QObject *camera, int mode) const;
};
