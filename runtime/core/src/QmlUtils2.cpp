#include "QmlUtils2.h"

#include "QmlRegistration.h"

void QmlUtils2::registerTypes(const char *uri)
{
    Q_UNUSED(uri)
}
