/*
 * Picks the document picker at run time: Android's where RunningPlatform reports Android, Qt's
 * file dialog everywhere else.
 */
#include "DocumentDialogFactory.h"

#include "DocumentDialogAndroid.h"
#include "DocumentDialogUWP.h"
#include "RunningPlatform.h"

DocumentDialogPrivate *DocumentDialogFactory::getDocumentDialogController()
{
    if (RunningPlatform::isAndroid())
        return new DocumentDialogAndroid;
    return new DocumentDialogUWP;
}
