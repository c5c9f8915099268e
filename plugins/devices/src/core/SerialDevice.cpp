/*
 * Forwards construction to Device; without an ioDevice, Device receives null.
 */
#include "SerialDevice.h"

SerialDevice::SerialDevice(QObject *parent)
    : Device(nullptr, parent)
{ }

SerialDevice::SerialDevice(QIODevice *ioDevice, QObject *parent)
    : Device(ioDevice, parent)
{ }
