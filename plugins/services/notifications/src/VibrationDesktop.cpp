/*
 * Answers a vibration request with a critical log message and nothing else.
 */
#include "VibrationDesktop.h"

#include <QDebug>

void VibrationDesktop::vibrate()
{
    qCritical() << "This device doesn't support Vibration";
}
