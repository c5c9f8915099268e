/*
 * Decides on each call which back-end to create; the caller takes ownership.
 */
#include "VibrationPlatform.h"

#include "VibrationAndroid.h"
#include "VibrationDesktop.h"

#include "RunningPlatform.h"

VibrationInterface *VibrationPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new VibrationAndroid();
    return new VibrationDesktop();
}
