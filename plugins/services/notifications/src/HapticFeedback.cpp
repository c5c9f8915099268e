/*
 * Passes QML's calls on to HapticFeedbackPrivate, which checks whether the device supports them.
 */
#include "HapticFeedback.h"

#include "HapticFeedbackPrivate.h"

bool HapticFeedback::supported() const
{
    return HapticFeedbackPrivate::supported();
}

void HapticFeedback::send(HapticFeedbackType type)
{
    HapticFeedbackPrivate::send(int(type));
}
