/*
 * Fixes the port handling to Qt Serial Port.
 */
#include "SerialPortDeviceWin7.h"

SerialPortDeviceWin7::SerialPortDeviceWin7(QObject *parent)
    : SerialPortDevice(PortHandling::QtSerialPort, parent)
{ }
