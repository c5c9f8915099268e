/*
 * An NMEA source with the storage permission request switched off.
 */
#include "NmeaSourceWin7.h"

NmeaSourceWin7::NmeaSourceWin7(QObject *parent)
    : NmeaSource(parent)
{
    setAsksStoragePermission(false);
}
