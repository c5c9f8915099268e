/*
 * Lets the SDK level decide: up to 25, send() logs a critical message and returns; from 26 on, the
 * pattern's number goes to Java.
 */
#include "HapticFeedbackPrivate.h"

#include "AndroidStandIn.h"
#include "JniObject.h"

#include <QDebug>

bool HapticFeedbackPrivate::supported()
{
    return PalloraAndroid::androidSdkVersion() > 25;
}

void HapticFeedbackPrivate::send(int type)
{
    if (!supported()) {
        qCritical() << "This device doesn't support Haptic Feedback";
        return;
    }
    PalloraAndroid::JniObject::callStaticMethod<void>(
        "com/terrik/corvala/HapticFeedbackGenerator", "send", "(I)V", type);
}
