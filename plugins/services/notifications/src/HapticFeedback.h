/*
 * Declares what QML sees of haptic feedback: a constant supported flag and send(), which takes a
 * named pattern.
 */
#pragma once

#include <QObject>

// The QML singleton that plays short feedback patterns.
class HapticFeedback : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool supported READ supported CONSTANT)

public:
    // send() passes these on as plain ints, so they must keep the values of
    // HapticFeedbackPrivateType.
    enum HapticFeedbackType {
        HapticFeedbackTypeLight = 0,
        HapticFeedbackTypeMedium = 1,
        HapticFeedbackTypeHeavy = 2,
        HapticFeedbackTypeTick = 3,
        HapticFeedbackTypeSuccess = 4,
        HapticFeedbackTypeError = 5,
        HapticFeedbackTypeWarning = 6,
        HapticFeedbackTypeSelect = 7,
    };
    Q_ENUM(HapticFeedbackType)

    using QObject::QObject;

    bool supported() const;
    Q_INVOKABLE void send(HapticFeedbackType type);
};
