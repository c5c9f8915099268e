#pragma once

#include "SysInfoInterface.h"

// Reads android.os.Build and the activity's display metrics.
class SysInfoAndroid : public SysInfoInterface
{
    Q_OBJECT

public:
    using SysInfoInterface::SysInfoInterface;

    QString model() const override;
    QString manufacturer() const override;
    // A screen diagonal of 7 whole inches or more is a tablet.
    QString family() const override;
};
