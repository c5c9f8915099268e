#include "ObjectImpl.h"
#include "QmlObject.h"

// Kept out of the unity batches: the engine's private header brings much with it.
#include <private/qqmldata_p.h>

QObject *QmlObject::liveOuter(const QGVImpl::ObjectImpl *impl)
{
    QObject *outer = impl ? impl->outer() : nullptr;
    return outer && !QQmlData::wasDeleted(outer) ? outer : nullptr;
}
