/*
 * Calls the activity's static Java methods; vibrate() asks hasVibration anew each time, and
 * without a vibrator it logs a critical message instead of calling Java.
 */
#include "VibrationAndroid.h"

#include "JniObject.h"

#include <QDebug>

using PalloraAndroid::JniObject;

namespace {
const char kVibrationActivityClass[] = "com/terrik/corvala/QmlApplicationActivity";
}

bool VibrationAndroid::supported()
{
    return JniObject::callStaticMethod<bool>(kVibrationActivityClass, "hasVibration", "()Z");
}

void VibrationAndroid::vibrate()
{
    if (!supported()) {
        qCritical() << "This device doesn't support Vibration";
        return;
    }
    JniObject::callStaticMethod<void>(kVibrationActivityClass, "vibrate", "()V");
}
