/*
 * Declares the vibration back-end that calls into Java on Android.
 */
#pragma once

#include "VibrationInterface.h"

class VibrationAndroid : public VibrationInterface
{
    Q_OBJECT

public:
    using VibrationInterface::VibrationInterface;

    bool supported() override;
    void vibrate() override;
};
