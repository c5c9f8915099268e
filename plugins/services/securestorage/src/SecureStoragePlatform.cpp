/*
 * Chooses the back-end at run time; the caller owns the new object.
 */
#include "SecureStoragePlatform.h"

#include "SecureStorageAndroid.h"
#include "SecureStorageDesktop.h"

#include "RunningPlatform.h"

SecureStorageInterface *SecureStoragePlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new SecureStorageAndroid();
    return new SecureStorageDesktop();
}
