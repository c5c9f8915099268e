/*
 * Wraps a core point collection for QML and turns its edits into size and empty signals. Additions
 * and replacements first pass the spatial reference check; additions then run through shared
 * helpers that note whether the collection was empty, call the core and signal afterwards. The
 * spatial reference itself can be changed only while no points are held. Declared children take a
 * separate path: a spatial reference applies as it is appended, while points wait in a pending
 * list until completion.
 */
#include "QmlPointCollection.h"

#include "ImmutablePointCollectionImpl.h"
#include "PointCollectionImpl.h"
#include "PointImpl.h"
#include "QmlImmutablePointCollection.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "QmlUtility.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"

QmlPointCollection::QmlPointCollection(QObject *parent)
    : QmlPointCollection(std::make_shared<QGVImpl::PointCollectionImpl>(), parent)
{ }

// A null collection is replaced by a new empty one, so m_collection is never null and the other
// methods use it unchecked.
QmlPointCollection::QmlPointCollection(
    const std::shared_ptr<QGVImpl::PointCollectionImpl> &collection, QObject *parent)
    : QmlObject(parent)
    , m_collection(collection ? collection : std::make_shared<QGVImpl::PointCollectionImpl>())
{ }

QmlPointCollection::~QmlPointCollection() = default;

void QmlPointCollection::componentComplete()
{
    QmlObject::componentComplete();
    // Taking the list out of the member first means that handlers run by addPoint can't disturb
    // the loop, and a point isn't added twice. By now a spatial reference declared after the
    // points has been applied too. A point destroyed in the meantime reads as null, which addPoint
    // ignores.
    const QList<QPointer<QmlPoint>> pending = std::exchange(m_pendingPoints, {});
    for (const QPointer<QmlPoint> &point : pending)
        addPoint(point);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPointCollection::rtObjectImplSP() const
{
    return m_collection;
}

bool QmlPointCollection::isEmpty() const
{
    return m_collection->isEmpty();
}

int QmlPointCollection::size() const
{
    return m_collection->size();
}

QmlSpatialReference *QmlPointCollection::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_collection->spatialReference());
}

void QmlPointCollection::setSpatialReference(QmlSpatialReference *spatialReference)
{
    // Null is ignored: the present reference and its connection stay as they are.
    if (!spatialReference)
        return;
    // Drops the link to the previously assigned object, so only the latest one drives this
    // collection. The new link passes later changes of that object through the same check as a
    // direct write, so a differing reference is refused once points are held.
    disconnect(m_spatialReferenceConnection);
    m_spatialReferenceConnection = connect(spatialReference, &QmlObject::objectChanged, this,
        [this, spatialReference] { setSpatialReference(spatialReference->rtSpatialReferenceImplSP()); });
    setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
}

void QmlPointCollection::setSpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    // An empty collection accepts whatever is given, null included, and signals without comparing
    // it with the old value.
    if (m_collection->isEmpty()) {
        m_collection->setSpatialReference(spatialReference);
        emit spatialReferenceChanged();
        return;
    }
    // A collection that holds points but reports no spatial reference counts as different.
    if (QGVImpl::SpatialReferenceImpl::equal(m_collection->spatialReference(), spatialReference))
        return;
    setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
        QStringLiteral("Error:  The SpatialReference cannot be changed for a non-empty PointCollection"));
}

QmlPoint *QmlPointCollection::point(int index) const
{
    return javaScriptOwned<QmlPoint>(m_collection->point(index));
}

int QmlPointCollection::indexOf(QmlPoint *point) const
{
    return point ? m_collection->indexOf(point->rtPointImplSP()) : -1;
}

int QmlPointCollection::addPoint(QmlPoint *point)
{
    if (!point)
        return -1;
    const auto impl = point->rtPointImplSP();
    // Q_FUNC_INFO is taken here in the public method, so that a refusal names this call and not
    // the shared helper.
    return addPointInternal(Q_FUNC_INFO, [this, impl] { return m_collection->addPoint(impl); });
}

int QmlPointCollection::addPointXY(double x, double y)
{
    return addPointInternal(Q_FUNC_INFO, [this, x, y] { return m_collection->addPoint(x, y); });
}

int QmlPointCollection::addPointXYZ(double x, double y, double z)
{
    return addPointInternal(Q_FUNC_INFO, [this, x, y, z] { return m_collection->addPoint(x, y, z); });
}

void QmlPointCollection::insertPoint(int pointIndex, QmlPoint *point)
{
    if (!point)
        return;
    const auto impl = point->rtPointImplSP();
    insertPointInternal(
        Q_FUNC_INFO, [this, pointIndex, impl] { m_collection->insertPoint(pointIndex, impl); });
}

void QmlPointCollection::insertPointXY(int pointIndex, double x, double y)
{
    insertPointInternal(
        Q_FUNC_INFO, [this, pointIndex, x, y] { m_collection->insertPoint(pointIndex, x, y); });
}

void QmlPointCollection::insertPointXYZ(int pointIndex, double x, double y, double z)
{
    insertPointInternal(
        Q_FUNC_INFO, [this, pointIndex, x, y, z] { m_collection->insertPoint(pointIndex, x, y, z); });
}

void QmlPointCollection::setPoint(int pointIndex, QmlPoint *point)
{
    if (!point || !hasSpatialReference(Q_FUNC_INFO))
        return;
    // Replaces a point in place; the count stays the same, so no size or empty signal is emitted.
    m_collection->setPoint(pointIndex, point->rtPointImplSP());
}

void QmlPointCollection::addPoints(const QVariant &points)
{
    // A list holds no QObject pointer and gives null here, which sends it to the list path. An
    // object that is neither kind of collection, a single Point included, matches no cast below
    // and is ignored.
    QObject *object = points.value<QObject *>();
    if (!object) {
        addPointsFromList(points);
        return;
    }
    if (auto *collection = qobject_cast<QmlPointCollection *>(object)) {
        if (!hasSpatialReference(Q_FUNC_INFO))
            return;
        const auto other = collection->rtPointCollectionImplSP();
        addAll([this, other] { m_collection->addPoints(other); });
    } else if (auto *immutable = qobject_cast<QmlImmutablePointCollection *>(object)) {
        if (!hasSpatialReference(Q_FUNC_INFO))
            return;
        const auto other = immutable->rtImmutablePointCollectionImplSP();
        addAll([this, other] { m_collection->addPoints(other); });
    }
}

void QmlPointCollection::removePoint(int pointIndex)
{
    m_collection->removePoint(pointIndex);
    emit sizeChanged();
    // Going from 3 points to 2 emits sizeChanged only; going from 1 to 0 emits emptyChanged as
    // well.
    if (m_collection->size() == 0)
        emit emptyChanged();
}

void QmlPointCollection::removeAll()
{
    // Both signals follow even if the collection was already empty.
    m_collection->removeAll();
    emit sizeChanged();
    emit emptyChanged();
}

QQmlListProperty<QObject> QmlPointCollection::objects()
{
    // Only appending is specialised here; counting, reading and clearing of declared children are
    // left to QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlPointCollection::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPointCollection::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    // The callback is static, so the owning collection is recovered from the list property.
    auto *collection = qobject_cast<QmlPointCollection *>(list->object);
    if (!collection || !child)
        return;
    if (auto *sr = qobject_cast<QmlSpatialReference *>(child))
        collection->setSpatialReference(sr);
    else if (auto *point = qobject_cast<QmlPoint *>(child))
        collection->m_pendingPoints.append(point);
    // The base receives each non-null child, including those already handled above and those of
    // other types.
    QmlObject::objectAppend(list, child);
}

bool QmlPointCollection::hasSpatialReference(const char *function)
{
    if (m_collection->spatialReference())
        return true;
    setRefusal(QML_GEOMETRY(), function,
        QStringLiteral("The PointCollection doesn't have a valid SpatialReference."));
    return false;
}

int QmlPointCollection::addPointInternal(const char *function, const std::function<int()> &add)
{
    if (!hasSpatialReference(function))
        return -1;
    // Must be read before the add, since afterwards the collection no longer tells whether this
    // was its first point. The first point emits sizeChanged and emptyChanged, the second only
    // sizeChanged.
    const bool wasEmpty = m_collection->isEmpty();
    const int index = add();
    // The core's -1 means nothing was added, so it is passed on without signals.
    if (index == -1)
        return -1;
    emit sizeChanged();
    if (wasEmpty)
        emit emptyChanged();
    return index;
}

void QmlPointCollection::insertPointInternal(const char *function, const std::function<void()> &insert)
{
    if (!hasSpatialReference(function))
        return;
    addAll(insert);
}

void QmlPointCollection::addAll(const std::function<void()> &add)
{
    const bool wasEmpty = m_collection->isEmpty();
    add();
    emit sizeChanged();
    if (wasEmpty)
        emit emptyChanged();
}

void QmlPointCollection::addPointsFromList(const QVariant &points)
{
    // The reference is checked before the list is converted, so even an empty list sets the
    // refusal when there is none.
    if (!hasSpatialReference(Q_FUNC_INFO))
        return;
    const auto impls = QmlUtility::toImplList<QGVImpl::PointImpl, QmlPoint>(points);
    // With no usable point in the list, the core isn't called and nothing is signalled.
    if (impls.isEmpty())
        return;
    addAll([this, impls] { m_collection->addPoints(impls); });
}
