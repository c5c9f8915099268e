#include "EmailComposerPlatform.h"

#include "EmailComposerAndroid.h"
#include "EmailComposerDesktop.h"

#include "AndroidStandIn.h"

EmailComposerInterface *EmailComposerPlatform::getPlatform()
{
    if (PalloraAndroid::isEmulated())
        return new EmailComposerAndroid();
    return new EmailComposerDesktop();
}
