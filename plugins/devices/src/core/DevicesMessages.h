#pragma once

#include <QString>

// The module's user-visible texts, translated once in the context "QObject" when the library is
// loaded: they read in the language of a translator the application installed before that, else in
// English. The Windows 7 module shares them.
namespace DevicesMessages {

extern const QString ANDROID_NO_ERROR;
extern const QString ANDROID_PERMISSION_NOT_ENABLED;
extern const QString ANDROID_BLUETOOTH_NOT_AVAILABLE;
extern const QString ANDROID_BLUETOOTH_NOT_ACTIVATED;
extern const QString IOS_INVALID_UUID;
extern const QString IOS_CANNOT_START_REGION_MONITORING;
extern const QString IOS_CANNOT_STOP_REGION_MONITORING;
extern const QString IOS_CANNOT_START_REGION_RANGING;
extern const QString IOS_CANNOT_STOP_REGION_RANGING;
extern const QString IOS_UNSUPPORTED_MAJOR_MINOR_COMBINATION;
extern const QString IOS_ACCESSORY_SESSION_FAILED;
extern const QString BEACON_UNSUPPORTED_PLATFORM;
extern const QString LOWENERGY_CONTROLLER_DISCONNECTED;
extern const QString BLUETOOTH_UNAVAILABLE;
extern const QString DEVICE_DISCOVERY_IN_PROGRESS;
extern const QString BLUETOOTH_POWERED_OFF;
extern const QString DEVICE_IO_ERROR;
extern const QString DEVICE_UNKNOWN_ERROR;
extern const QString UNSUPPORTED_PLATFORM;

} // namespace DevicesMessages
