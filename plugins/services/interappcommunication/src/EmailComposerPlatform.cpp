/*
 * Picks the e-mail back-end at run time; each call creates a new object.
 */
#include "EmailComposerPlatform.h"

#include "EmailComposerAndroid.h"
#include "EmailComposerDesktop.h"

#include "RunningPlatform.h"

EmailComposerInterface *EmailComposerPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new EmailComposerAndroid();
    return new EmailComposerDesktop();
}
