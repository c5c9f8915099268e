/*
 * Wraps a core point collection for QML by forwarding each query to it. Points and the spatial
 * reference are turned into QML objects through javaScriptOwned, and the size and indexes are
 * passed on unchanged.
 */
#include "QmlImmutablePointCollection.h"

#include "ImmutablePointCollectionImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

// A null collection is swapped for a default-constructed one, which lets the methods below skip
// null checks on m_collection.
QmlImmutablePointCollection::QmlImmutablePointCollection(
    const std::shared_ptr<QGVImpl::ImmutablePointCollectionImpl> &collection, QObject *parent)
    : QmlObject(parent)
    , m_collection(collection ? collection : std::make_shared<QGVImpl::ImmutablePointCollectionImpl>())
{ }

QmlImmutablePointCollection::~QmlImmutablePointCollection() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlImmutablePointCollection::rtObjectImplSP() const
{
    return m_collection;
}

bool QmlImmutablePointCollection::isEmpty() const
{
    return m_collection->isEmpty();
}

int QmlImmutablePointCollection::size() const
{
    return m_collection->size();
}

QmlSpatialReference *QmlImmutablePointCollection::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_collection->spatialReference());
}

QmlPoint *QmlImmutablePointCollection::point(int index) const
{
    return javaScriptOwned<QmlPoint>(m_collection->point(index));
}

int QmlImmutablePointCollection::indexOf(QmlPoint *point) const
{
    // The core searches for the point's shared core object, not for the QML wrapper. A null point
    // gives -1 before the core is asked.
    return point ? m_collection->indexOf(point->rtPointImplSP()) : -1;
}
