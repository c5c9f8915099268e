#include "DocumentDialogFactory.h"

#include "AndroidStandIn.h"
#include "DocumentDialogAndroid.h"
#include "DocumentDialogUWP.h"

DocumentDialogPrivate *DocumentDialogFactory::getDocumentDialogController()
{
    if (PalloraAndroid::isEmulated())
        return new DocumentDialogAndroid;
    return new DocumentDialogUWP;
}
