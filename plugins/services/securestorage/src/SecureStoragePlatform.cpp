#include "SecureStoragePlatform.h"

#include "SecureStorageAndroid.h"
#include "SecureStorageDesktop.h"

#include "AndroidStandIn.h"

SecureStorageInterface *SecureStoragePlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new SecureStorageAndroid();
    return new SecureStorageDesktop();
}
