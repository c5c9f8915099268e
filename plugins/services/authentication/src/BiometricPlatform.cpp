/*
 * Picks the back-end at run time and hands it over without a parent, so the caller owns it.
 */
#include "BiometricPlatform.h"

#include "BiometricAuthenticatorAndroid.h"
#include "BiometricAuthenticatorDesktop.h"

#include "RunningPlatform.h"

BiometricAuthenticatorInterface *BiometricPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new BiometricAuthenticatorAndroid();
    return new BiometricAuthenticatorDesktop();
}
