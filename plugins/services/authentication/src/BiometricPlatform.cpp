#include "BiometricPlatform.h"

#include "BiometricAuthenticatorAndroid.h"
#include "BiometricAuthenticatorDesktop.h"

#include "AndroidStandIn.h"

BiometricAuthenticatorInterface *BiometricPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new BiometricAuthenticatorAndroid();
    return new BiometricAuthenticatorDesktop();
}
