/*
 * Declares what Vibration asks of a back-end on either platform.
 */
#pragma once

#include <QObject>

class VibrationInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool supported() = 0;
    virtual void vibrate() = 0;
};
