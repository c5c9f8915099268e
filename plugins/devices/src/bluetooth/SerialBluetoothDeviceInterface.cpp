/*
 * Hands the socket to the base class and announces changes of the binary-write flag.
 */
#include "SerialBluetoothDeviceInterface.h"

SerialBluetoothDeviceInterface::SerialBluetoothDeviceInterface(QIODevice *ioDevice, QObject *parent)
    : SerialDevice(ioDevice, parent)
{ }

void SerialBluetoothDeviceInterface::setWriteInBinary(bool writeInBinary)
{
    m_writeInBinary = writeInBinary;
    emit writeInBinaryChanged();
}
