#pragma once

#include "VibrationInterface.h"

// A desktop has no vibrator.
class VibrationDesktop : public VibrationInterface
{
    Q_OBJECT

public:
    using VibrationInterface::VibrationInterface;

    bool supported() override { return false; }
    void vibrate() override;
};
