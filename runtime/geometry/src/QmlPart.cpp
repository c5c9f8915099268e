/*
 * Exposes an editable core part to QML. Reads go to the part directly or through QmlPartReads,
 * while edits are packed into lambdas. Edits that bring in points or segments pass through
 * guardedChange, which refuses them without a spatial reference and otherwise calls signalsHelper;
 * removals call signalsHelper directly. That helper notes the counts, runs the lambda and emits
 * only the signals whose values moved. The spatial reference therefore has to be set before the
 * first point or segment, and can be replaced by a different one only when the part is empty.
 */
#include "QmlPart.h"

#include "PartImpl.h"
#include "QmlPartReads.h"
#include "QmlSegment.h"
#include "QmlUtility.h"
#include "TerrikRuntimeLogging.h"

QmlPart::QmlPart(QObject *parent)
    : QmlPart(std::make_shared<QGVImpl::PartImpl>(), parent)
{ }

// A null argument is replaced with a new PartImpl, which is why the other methods dereference
// m_part without a check. A non-null part is shared, so edits made here reach whoever else holds
// it.
QmlPart::QmlPart(const std::shared_ptr<QGVImpl::PartImpl> &part, QObject *parent)
    : QmlObject(parent)
    , m_part(part ? part : std::make_shared<QGVImpl::PartImpl>())
{ }

QmlPart::~QmlPart() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPart::rtObjectImplSP() const
{
    return m_part;
}

bool QmlPart::isEmpty() const
{
    return m_part->isEmpty();
}

int QmlPart::pointCount() const
{
    return m_part->pointCount();
}

int QmlPart::segmentCount() const
{
    return m_part->segmentCount();
}

QmlSpatialReference *QmlPart::spatialReference() const
{
    return QmlPartReads::spatialReference(*m_part);
}

// Applies the reference now and again on each objectChanged it emits. If such a change arrives
// once the part holds points, the overload below compares the values and refuses a different one,
// so the stored points keep the reference they were added under.
void QmlPart::setSpatialReference(QmlSpatialReference *spatialReference)
{
    if (!spatialReference)
        return;
    // Drops the link to the previous reference object, whose later changes would otherwise still
    // be applied to this part.
    disconnect(m_spatialReferenceConnection);
    m_spatialReferenceConnection = connect(spatialReference, &QmlObject::objectChanged, this,
        [this, spatialReference] { setSpatialReference(spatialReference->rtSpatialReferenceImplSP()); });
    setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
}

void QmlPart::setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    // An empty part takes whatever it is given, a null included, and signals even if the value is
    // the same as before.
    if (m_part->isEmpty()) {
        m_part->setSpatialReference(spatialReference);
        emit spatialReferenceChanged();
        return;
    }
    // A part that holds points but reports no spatial reference counts as different.
    if (QGVImpl::SpatialReferenceImpl::equal(m_part->spatialReference(), spatialReference))
        return;
    setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
        QStringLiteral("Error:  The SpatialReference cannot be changed for a non-empty Part"));
}

QmlPoint *QmlPart::point(int pointIndex) const
{
    return QmlPartReads::point(*m_part, pointIndex);
}

QmlPoint *QmlPart::startPoint() const
{
    return QmlPartReads::startPoint(*m_part);
}

QmlPoint *QmlPart::endPoint() const
{
    return QmlPartReads::endPoint(*m_part);
}

QmlImmutablePointCollection *QmlPart::points() const
{
    return QmlPartReads::points(*m_part);
}

QmlSegment *QmlPart::segment(int segmentIndex) const
{
    return QmlPartReads::segment(*m_part, segmentIndex);
}

int QmlPart::startPointIndexFromSegmentIndex(int segmentIndex) const
{
    return m_part->startPointIndexFromSegmentIndex(segmentIndex);
}

int QmlPart::endPointIndexFromSegmentIndex(int segmentIndex) const
{
    return m_part->endPointIndexFromSegmentIndex(segmentIndex);
}

int QmlPart::segmentIndexFromStartPointIndex(int pointIndex) const
{
    return m_part->segmentIndexFromStartPointIndex(pointIndex);
}

int QmlPart::segmentIndexFromEndPointIndex(int pointIndex) const
{
    return m_part->segmentIndexFromEndPointIndex(pointIndex);
}

int QmlPart::segmentStartPointIndexFromPointIndex(int pointIndex) const
{
    return QmlPartReads::segmentStartPointIndexFromPointIndex(*m_part, pointIndex);
}

int QmlPart::segmentEndPointIndexFromPointIndex(int pointIndex) const
{
    return QmlPartReads::segmentEndPointIndexFromPointIndex(*m_part, pointIndex);
}

// Returns the core's answer, or -1 for a null point or a part without a spatial reference.
int QmlPart::addPoint(QmlPoint *point)
{
    if (!point)
        return -1;
    // The core point is fetched before the lambda is built, so the change holds its own shared
    // reference and does not touch the QML object again.
    const auto impl = point->rtPointImplSP();
    // Q_FUNC_INFO is expanded here rather than in the helper, so that a refusal carries the
    // signature of the method the caller used.
    return addPointInternal(Q_FUNC_INFO, [this, impl] { return m_part->addPoint(impl); });
}

int QmlPart::addPointXY(double x, double y)
{
    return addPointInternal(Q_FUNC_INFO, [this, x, y] { return m_part->addPoint(x, y); });
}

int QmlPart::addPointXYZ(double x, double y, double z)
{
    return addPointInternal(Q_FUNC_INFO, [this, x, y, z] { return m_part->addPoint(x, y, z); });
}

void QmlPart::addPoints(const QVariant &points)
{
    const auto impls = QmlUtility::toImplList<QGVImpl::PointImpl, QmlPoint>(points);
    if (impls.isEmpty())
        return;
    // The batch is a single change to signalsHelper: if it takes the count from 0 to 3,
    // pointCountChanged is emitted once, not three times. The 0 returned by the lambda only
    // satisfies the function type; answersIndex is false, so it is not read as an index.
    guardedChange(
        Q_FUNC_INFO,
        [this, impls] {
            m_part->addPoints(impls);
            return 0;
        },
        false);
}

void QmlPart::insertPoint(int pointIndex, QmlPoint *point)
{
    if (!point)
        return;
    const auto impl = point->rtPointImplSP();
    insertPointInternal(Q_FUNC_INFO, [this, pointIndex, impl] { m_part->insertPoint(pointIndex, impl); });
}

void QmlPart::insertPointXY(int pointIndex, double x, double y)
{
    insertPointInternal(Q_FUNC_INFO, [this, pointIndex, x, y] { m_part->insertPoint(pointIndex, x, y); });
}

void QmlPart::insertPointXYZ(int pointIndex, double x, double y, double z)
{
    insertPointInternal(
        Q_FUNC_INFO, [this, pointIndex, x, y, z] { m_part->insertPoint(pointIndex, x, y, z); });
}

void QmlPart::setPoint(int pointIndex, QmlPoint *point)
{
    if (!point)
        return;
    const auto impl = point->rtPointImplSP();
    // Replacing a point needs the guard like adding one. If the counts stay as they were, no count
    // signal follows, so listeners to those signals do not learn of the new coordinates.
    guardedChange(
        Q_FUNC_INFO,
        [this, pointIndex, impl] {
            m_part->setPoint(pointIndex, impl);
            return 0;
        },
        false);
}

void QmlPart::removePoint(int pointIndex)
{
    // Removal skips the spatial reference guard, since it brings in nothing that would need one.
    signalsHelper(
        [this, pointIndex] {
            m_part->removePoint(pointIndex);
            return 0;
        },
        false);
}

int QmlPart::addSegment(QmlSegment *segment)
{
    if (!segment)
        return -1;
    const auto impl = segment->rtSegmentImplSP();
    // With answersIndex true, a -1 from the core is passed on without signals. Otherwise all three
    // values are compared, so points that come in with the segment are announced along with the
    // segment count.
    return guardedChange(
        Q_FUNC_INFO, [this, impl] { return m_part->addSegment(impl); }, true);
}

void QmlPart::insertSegment(int segmentIndex, QmlSegment *segment)
{
    if (!segment)
        return;
    const auto impl = segment->rtSegmentImplSP();
    guardedChange(
        Q_FUNC_INFO,
        [this, segmentIndex, impl] {
            m_part->insertSegment(segmentIndex, impl);
            return 0;
        },
        false);
}

void QmlPart::setSegment(int segmentIndex, QmlSegment *segment)
{
    if (!segment)
        return;
    const auto impl = segment->rtSegmentImplSP();
    guardedChange(
        Q_FUNC_INFO,
        [this, segmentIndex, impl] {
            m_part->setSegment(segmentIndex, impl);
            return 0;
        },
        false);
}

void QmlPart::removeSegment(int segmentIndex)
{
    signalsHelper(
        [this, segmentIndex] {
            m_part->removeSegment(segmentIndex);
            return 0;
        },
        false);
}

void QmlPart::removeAll()
{
    // On a part that is already empty no value moves, so nothing is emitted. Once emptied, the
    // part accepts a different spatial reference again.
    signalsHelper(
        [this] {
            m_part->removeAll();
            return 0;
        },
        false);
}

QQmlListProperty<QObject> QmlPart::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlPart::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPart::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *part = qobject_cast<QmlPart *>(list->object);
    if (!part || !child)
        return;
    // Each child acts as it is appended, so a SpatialReference must be declared ahead of the
    // points and segments; one that comes first meets the guard while the part still has no
    // reference, and is refused.
    if (auto *sr = qobject_cast<QmlSpatialReference *>(child))
        part->setSpatialReference(sr);
    else if (auto *segment = qobject_cast<QmlSegment *>(child))
        part->addSegment(segment);
    else if (auto *point = qobject_cast<QmlPoint *>(child))
        part->addPoint(point);
    // Runs whatever happened above, so a refused point or a child of some other type is still
    // passed to the base.
    QmlObject::objectAppend(list, child);
}

bool QmlPart::hasSpatialReference(const char *function)
{
    if (m_part->spatialReference())
        return true;
    setRefusal(QML_GEOMETRY(), function, QStringLiteral("The Part doesn't have a valid SpatialReference."));
    return false;
}

// For example, a change that turns an empty part into one with a single point and no segments
// emits emptyChanged and pointCountChanged, but not segmentCountChanged, because 0 is compared
// with 0.
int QmlPart::signalsHelper(const std::function<int()> &change, bool answersIndex)
{
    // Must be taken before change(): the part is modified in place, and the comparisons below read
    // the new values from the same object.
    m_snapshot = { m_part->isEmpty(), m_part->pointCount(), m_part->segmentCount() };
    const int index = change();
    // Only changes that answer an index use -1 for failure; the others return a fixed 0 and are
    // judged by the counts alone.
    if (answersIndex && index == -1)
        return -1;
    // Signals start only after the change is finished, so a handler that reads one of the other
    // counts also gets its new value.
    if (m_part->isEmpty() != m_snapshot.empty)
        emit emptyChanged();
    if (m_part->pointCount() != m_snapshot.pointCount)
        emit pointCountChanged();
    if (m_part->segmentCount() != m_snapshot.segmentCount)
        emit segmentCountChanged();
    return index;
}

int QmlPart::guardedChange(const char *function, const std::function<int()> &change, bool answersIndex)
{
    // Comes before the snapshot and the change, so a refused edit leaves the part untouched and
    // emits no count signal.
    if (!hasSpatialReference(function))
        return -1;
    return signalsHelper(change, answersIndex);
}

int QmlPart::addPointInternal(const char *function, const std::function<int()> &add)
{
    return guardedChange(function, add, true);
}

void QmlPart::insertPointInternal(const char *function, const std::function<void()> &insert)
{
    // Wraps the void insertion in a function returning 0, the shape guardedChange takes. The
    // result is dropped, so callers of the insert methods learn of a refusal only through what
    // setRefusal records.
    guardedChange(
        function,
        [insert] {
            insert();
            return 0;
        },
        false);
}
