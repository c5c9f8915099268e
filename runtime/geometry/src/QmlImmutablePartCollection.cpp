/*
 * Wraps a core part collection for QML by forwarding each query to it. Results that are objects go
 * through javaScriptOwned to become QML objects, while counts and indexes are returned as they
 * come.
 */
#include "QmlImmutablePartCollection.h"

#include "ImmutablePartCollectionImpl.h"
#include "ImmutablePartImpl.h"
#include "QmlImmutablePart.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

// A null collection is replaced by a default-constructed one, so the methods below can use
// m_collection without a null check.
QmlImmutablePartCollection::QmlImmutablePartCollection(
    const std::shared_ptr<QGVImpl::ImmutablePartCollectionImpl> &collection, QObject *parent)
    : QmlObject(parent)
    , m_collection(collection ? collection : std::make_shared<QGVImpl::ImmutablePartCollectionImpl>())
{ }

QmlImmutablePartCollection::~QmlImmutablePartCollection() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlImmutablePartCollection::rtObjectImplSP() const
{
    return m_collection;
}

bool QmlImmutablePartCollection::isEmpty() const
{
    return m_collection->isEmpty();
}

int QmlImmutablePartCollection::size() const
{
    return m_collection->size();
}

QmlSpatialReference *QmlImmutablePartCollection::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_collection->spatialReference());
}

QmlImmutablePart *QmlImmutablePartCollection::part(int index) const
{
    return javaScriptOwned<QmlImmutablePart>(m_collection->part(index));
}

int QmlImmutablePartCollection::indexOf(QmlImmutablePart *part) const
{
    // The search uses the shared core part, not the QML wrapper's address. A null part gives -1
    // without asking the core.
    return part ? m_collection->indexOf(part->rtImmutablePartImplSP()) : -1;
}
