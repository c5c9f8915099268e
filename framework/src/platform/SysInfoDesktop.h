#pragma once

#include "SysInfoInterface.h"

// The desktop has no Android build information or display class to read: every answer is empty.
class SysInfoDesktop : public SysInfoInterface
{
    Q_OBJECT

public:
    using SysInfoInterface::SysInfoInterface;

    QString model() const override { return QString(); }
    QString manufacturer() const override { return QString(); }
    QString family() const override { return QString(); }
};
