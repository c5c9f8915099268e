#pragma once

#include <QMetaType>

// The reasons a back-end reports, with the values of BiometricAuthenticator::Reason; registered as a
// meta type so that a report from the Android UI thread can be queued to the GUI thread.
namespace ReasonType {
enum Reason {
    Success = 0,
    CancelledByUser = 1,
    InValidCredentials = 2,
    BiometricNotConfigured = 3,
    UserFallback = 4,
    PermissionDenied = 5,
    BiometricNotSupported = 6,
    BadCapture = 7,
    PlatformNotSupported = 8,
};
}

Q_DECLARE_METATYPE(ReasonType::Reason)
