/*
 * Gives QML an editable view of a core part collection. Parts declared as children wait in
 * m_pendingParts until componentComplete sends them through addPart, whereas a declared spatial
 * reference is applied at once, so the order of the two in QML does not matter. Methods that bring
 * in parts first check for a spatial reference. Size and emptiness signals are sent by the methods
 * themselves after the core call, without comparing sizes before and after.
 */
#include "QmlPartCollection.h"

#include "PartCollectionImpl.h"
#include "PartImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPart.h"
#include "QmlSpatialReference.h"
#include "QmlUtility.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"

QmlPartCollection::QmlPartCollection(QObject *parent)
    : QmlPartCollection(std::make_shared<QGVImpl::PartCollectionImpl>(), parent)
{ }

// A null collection is replaced with a new one, so m_collection can be dereferenced without a
// check throughout.
QmlPartCollection::QmlPartCollection(
    const std::shared_ptr<QGVImpl::PartCollectionImpl> &collection, QObject *parent)
    : QmlObject(parent)
    , m_collection(collection ? collection : std::make_shared<QGVImpl::PartCollectionImpl>())
{ }

QmlPartCollection::~QmlPartCollection() = default;

void QmlPartCollection::componentComplete()
{
    QmlObject::componentComplete();
    // Takes the whole list out and leaves the member empty before the first addPart, so handlers
    // triggered by the loop cannot alter the list being walked, and a declared part is not added
    // twice.
    const QList<QPointer<QmlPart>> pending = std::exchange(m_pendingParts, {});
    // A part destroyed while it waited has turned its QPointer to null; addPart answers null with
    // -1 and the loop moves on.
    for (const QPointer<QmlPart> &part : pending)
        addPart(part);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPartCollection::rtObjectImplSP() const
{
    return m_collection;
}

bool QmlPartCollection::isEmpty() const
{
    return m_collection->isEmpty();
}

int QmlPartCollection::size() const
{
    return m_collection->size();
}

QmlSpatialReference *QmlPartCollection::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_collection->spatialReference());
}

void QmlPartCollection::setSpatialReference(QmlSpatialReference *spatialReference)
{
    if (!spatialReference)
        return;
    // Keeps one link at a time, to the reference assigned last, so that an earlier one can no
    // longer change this collection.
    disconnect(m_spatialReferenceConnection);
    m_spatialReferenceConnection = connect(spatialReference, &QmlObject::objectChanged, this,
        [this, spatialReference] { setSpatialReference(spatialReference->rtSpatialReferenceImplSP()); });
    setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
}

void QmlPartCollection::setSpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    // While empty, the collection accepts any value, null included, and signals without comparing
    // it with the old one.
    if (m_collection->isEmpty()) {
        m_collection->setSpatialReference(spatialReference);
        emit spatialReferenceChanged();
        return;
    }
    // A collection that holds parts but reports no spatial reference counts as different.
    if (QGVImpl::SpatialReferenceImpl::equal(m_collection->spatialReference(), spatialReference))
        return;
    setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
        QStringLiteral("Error:  The SpatialReference cannot be changed for a non-empty PartCollection"));
}

QmlPart *QmlPartCollection::part(int index) const
{
    return javaScriptOwned<QmlPart>(m_collection->part(index));
}

int QmlPartCollection::indexOf(QmlPart *part) const
{
    // The search is by core part, so the identity of the QML object passed in plays no role.
    return part ? m_collection->indexOf(part->rtPartImplSP()) : -1;
}

int QmlPartCollection::addPart(QmlPart *part)
{
    if (!part)
        return -1;
    if (!hasSpatialReference(Q_FUNC_INFO))
        return -1;
    // Has to be read before the core call, as afterwards a first part can no longer be told from a
    // later one. The first part emits sizeChanged and emptyChanged, the second only sizeChanged.
    const bool wasEmpty = m_collection->isEmpty();
    const int index = m_collection->addPart(part->rtPartImplSP());
    // A part the core turns down leaves the collection unannounced: no signal is sent.
    if (index == -1)
        return -1;
    emit sizeChanged();
    if (wasEmpty)
        emit emptyChanged();
    return index;
}

void QmlPartCollection::addParts(const QVariant &parts)
{
    const auto impls = QmlUtility::toImplList<QGVImpl::PartImpl, QmlPart>(parts);
    if (impls.isEmpty() || !hasSpatialReference(Q_FUNC_INFO))
        return;
    // However many parts the list holds, sizeChanged is emitted once for the batch.
    addAll([this, impls] { m_collection->addParts(impls); });
}

void QmlPartCollection::insertPart(int index, QmlPart *part)
{
    // A null part returns before the guard is evaluated, so it sets no refusal.
    if (!part || !hasSpatialReference(Q_FUNC_INFO))
        return;
    const auto impl = part->rtPartImplSP();
    addAll([this, index, impl] { m_collection->insertPart(index, impl); });
}

void QmlPartCollection::setPart(int index, QmlPart *part)
{
    if (!part || !hasSpatialReference(Q_FUNC_INFO))
        return;
    // One part takes the place of another, so neither the size nor the emptiness signal is sent.
    m_collection->setPart(index, part->rtPartImplSP());
}

void QmlPartCollection::removePart(int index)
{
    m_collection->removePart(index);
    emit sizeChanged();
    // Going from two parts to one emits only sizeChanged; going from one to none emits
    // emptyChanged as well.
    if (m_collection->size() == 0)
        emit emptyChanged();
}

void QmlPartCollection::removeAll()
{
    m_collection->removeAll();
    // Both signals are sent unconditionally, also when there was nothing to remove.
    emit sizeChanged();
    emit emptyChanged();
}

QQmlListProperty<QObject> QmlPartCollection::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlPartCollection::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPartCollection::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *collection = qobject_cast<QmlPartCollection *>(list->object);
    if (!collection || !child)
        return;
    // The reference takes effect now while parts are only queued, so a part declared ahead of the
    // SpatialReference still finds it set when addPart runs.
    if (auto *sr = qobject_cast<QmlSpatialReference *>(child))
        collection->setSpatialReference(sr);
    else if (auto *part = qobject_cast<QmlPart *>(child))
        collection->m_pendingParts.append(part);
    QmlObject::objectAppend(list, child);
}

bool QmlPartCollection::hasSpatialReference(const char *function)
{
    if (m_collection->spatialReference())
        return true;
    setRefusal(QML_GEOMETRY(), function,
        QStringLiteral("The PartCollection doesn't have a valid SpatialReference."));
    return false;
}

void QmlPartCollection::addAll(const std::function<void()> &add)
{
    const bool wasEmpty = m_collection->isEmpty();
    add();
    emit sizeChanged();
    if (wasEmpty)
        emit emptyChanged();
}
