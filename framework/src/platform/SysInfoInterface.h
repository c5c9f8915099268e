#pragma once

#include <QObject>

// The device description behind Corvala's systemInformation.
class SysInfoInterface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString model() const = 0;
    virtual QString manufacturer() const = 0;
    // "phone" or "tablet".
    virtual QString family() const = 0;
};
