/*
 * Defines the texts that the header declares extern, each run through translated() during static
 * initialisation. The constants are set from top to bottom, but the order against other source
 * files is not fixed, so a static object elsewhere cannot count on a text being filled yet.
 * Including the header also gives these const objects external linkage.
 */
#include "DevicesMessages.h"

#include <QCoreApplication>

namespace DevicesMessages {

namespace {

QString translated(const char *text)
{
    // The context must equal the one in each QT_TRANSLATE_NOOP below, because a lookup under
    // another context misses the entry and returns the English text unchanged.
    return QCoreApplication::translate("QObject", text);
}

// Only the translation catalogues carry it.
const QString ANDROID_SEARCH_NOT_POSSIBLE
    = translated(QT_TRANSLATE_NOOP("QObject", "Missing Location permission. Search is not possible"));

} // namespace

// QT_TRANSLATE_NOOP translates nothing: it marks the literal for lupdate and yields it unchanged,
// so the text has to be a literal here to reach the catalogues.
const QString ANDROID_NO_ERROR = translated(QT_TRANSLATE_NOOP("QObject", "No Error"));
const QString ANDROID_PERMISSION_NOT_ENABLED
    = translated(QT_TRANSLATE_NOOP("QObject", "Coarse/Fine location permission is not enabled"));
const QString ANDROID_BLUETOOTH_NOT_AVAILABLE
    = translated(QT_TRANSLATE_NOOP("QObject", "Bluetooth not available"));
const QString ANDROID_BLUETOOTH_NOT_ACTIVATED
    = translated(QT_TRANSLATE_NOOP("QObject", "Bluetooth is turned off"));
// The leading space is part of the catalogue key and lets the text follow a value directly, as in
// "1234 is not a valid UUID."; dropping it would lose the translation.
const QString IOS_INVALID_UUID = translated(QT_TRANSLATE_NOOP("QObject", " is not a valid UUID."));
const QString IOS_CANNOT_START_REGION_MONITORING
    = translated(QT_TRANSLATE_NOOP("QObject", "Cannot start region monitoring"));
const QString IOS_CANNOT_STOP_REGION_MONITORING
    = translated(QT_TRANSLATE_NOOP("QObject", "Cannot stop region monitoring"));
const QString IOS_CANNOT_START_REGION_RANGING
    = translated(QT_TRANSLATE_NOOP("QObject", "Cannot start region ranging"));
const QString IOS_CANNOT_STOP_REGION_RANGING
    = translated(QT_TRANSLATE_NOOP("QObject", "Cannot stop region ranging"));
const QString IOS_UNSUPPORTED_MAJOR_MINOR_COMBINATION
    = translated(QT_TRANSLATE_NOOP("QObject", "Unsupported combination of major and minor parameters"));
const QString IOS_ACCESSORY_SESSION_FAILED
    = translated(QT_TRANSLATE_NOOP("QObject", "Creating session failed"));
const QString BEACON_UNSUPPORTED_PLATFORM = translated(
    QT_TRANSLATE_NOOP("QObject", "This platform is currently unsupported for beacon monitoring and ranging"));
const QString LOWENERGY_CONTROLLER_DISCONNECTED
    = translated(QT_TRANSLATE_NOOP("QObject", "LowEnergy controller disconnected"));
const QString BLUETOOTH_UNAVAILABLE
    = translated(QT_TRANSLATE_NOOP("QObject", "Bluetooth unavailable or powered off"));
const QString DEVICE_DISCOVERY_IN_PROGRESS = translated(
    QT_TRANSLATE_NOOP("QObject", "Device discovery is currently running. Please try after it completes"));
const QString BLUETOOTH_POWERED_OFF = translated(
    QT_TRANSLATE_NOOP("QObject", "The Bluetooth adaptor is powered off, power it on before doing discovery"));
const QString DEVICE_IO_ERROR
    = translated(QT_TRANSLATE_NOOP("QObject", "Writing or reading from the device resulted in an error"));
const QString DEVICE_UNKNOWN_ERROR
    = translated(QT_TRANSLATE_NOOP("QObject", "An unknown error has occurred"));
const QString UNSUPPORTED_PLATFORM = translated(QT_TRANSLATE_NOOP("QObject", "Unsupported platform"));

} // namespace DevicesMessages
