/*
 * Defines the module's logging categories, whose dotted names share one prefix, so a single filter
 * rule ending in "Devices.*" reaches the sub-categories together.
 */
#include "DevicesLogging.h"

// A rule ending in "Devices.*" does not match this name itself.
Q_LOGGING_CATEGORY(DEVICES, "Terrik.Corvala.Devices")
Q_LOGGING_CATEGORY(DEVICES_SERIALPORT, "Terrik.Corvala.Devices.SerialPort")
Q_LOGGING_CATEGORY(DEVICES_SERIALBLUETOOTH, "Terrik.Corvala.Devices.SerialBluetooth")
Q_LOGGING_CATEGORY(DEVICES_DISCOVERYAGENT, "Terrik.Corvala.Devices.DiscoveryAgent")
Q_LOGGING_CATEGORY(DEVICES_NMEASOURCE, "Terrik.Corvala.Devices.NmeaSource")
Q_LOGGING_CATEGORY(DEVICES_DATASOURCE, "Terrik.Corvala.Devices.DataSource")
Q_LOGGING_CATEGORY(DEVICES_DEVICELISTMODEL, "Terrik.Corvala.Devices.DeviceListModel")
Q_LOGGING_CATEGORY(DEVICES_BEACONDISCOVERYAGENT, "Terrik.Corvala.Devices.BeaconDiscoveryAgent")
