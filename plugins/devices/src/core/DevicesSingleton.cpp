/*
 * Hands the parent to QObject, which then owns the object.
 */
#include "DevicesSingleton.h"

DevicesSingleton::DevicesSingleton(QObject *parent)
    : QObject(parent)
{ }
