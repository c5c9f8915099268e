#include "ClipboardPlatform.h"

#include "AndroidStandIn.h"
#include "ClipboardAndroid.h"
#include "ClipboardDesktop.h"

ClipboardInterface *ClipboardPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new ClipboardAndroid;
    return new ClipboardDesktop;
}
