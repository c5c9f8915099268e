/*
 * Lets QML edit a multipoint through a core builder that is handed to the base class; the
 * accessors at the end cast it back to its multipoint type. A point collection, whether assigned
 * or declared as a child, goes through setPoints, which also subscribes to it, so each later
 * objectChanged hands its current core collection to the builder again.
 */
#include "QmlMultipointBuilder.h"

#include "MultipointBuilderImpl.h"
#include "PointCollectionImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPointCollection.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"

QmlMultipointBuilder::QmlMultipointBuilder(QObject *parent)
    : QmlMultipointBuilder(std::make_shared<QGVImpl::MultipointBuilderImpl>(), parent)
{ }

QmlMultipointBuilder::QmlMultipointBuilder(
    const std::shared_ptr<QGVImpl::MultipointBuilderImpl> &builder, QObject *parent)
    : QmlGeometryBuilder(builder, parent)
{ }

QmlMultipointBuilder::~QmlMultipointBuilder() = default;

void QmlMultipointBuilder::setSpatialReference(
    const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    if (!spatialReference)
        return;
    const auto current = rtMultipointBuilderImpl()->spatialReference();
    // An equal reference on a filled builder ends here quietly; without this check, repeating an
    // assignment would reach the refusal below. When isEmpty() is true the check is skipped, so
    // even an equal reference is set and signalled again.
    if (!isEmpty() && current && *current == spatialReference)
        return;
    const auto points = rtMultipointBuilderImpl()->points();
    if (!points || points->isEmpty()) {
        rtMultipointBuilderImpl()->setSpatialReference(spatialReference);
        emit spatialReferenceChanged();
        return;
    }
    setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
        QStringLiteral(
            "Error:  Cannot change SpatialReference. The MultipointBuilder already contains points."));
}

QmlPointCollection *QmlMultipointBuilder::points() const
{
    return javaScriptOwned<QmlPointCollection>(rtMultipointBuilderImpl()->points());
}

void QmlMultipointBuilder::setPoints(QmlPointCollection *points)
{
    if (!points)
        return;
    // Only the collection assigned last may feed the builder; a link left in place would let
    // changes in an earlier one replace the points.
    disconnect(m_pointsLink);
    // The raw capture of points holds because Qt drops the connection when its sender is
    // destroyed, and with this as context also when the builder is.
    m_pointsLink = connect(points, &QmlObject::objectChanged, this,
        [this, points] { setPointCollection(points->rtPointCollectionImplSP()); });
    setPointCollection(points->rtPointCollectionImplSP());
}

void QmlMultipointBuilder::setPointCollection(const std::shared_ptr<QGVImpl::PointCollectionImpl> &points)
{
    rtMultipointBuilderImpl()->setPoints(points);
    // Emitted without comparing, so handing in the same collection again signals too.
    emit pointsChanged();
}

QQmlListProperty<QObject> QmlMultipointBuilder::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlMultipointBuilder::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlMultipointBuilder::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    if (!child)
        return;
    auto *builder = qobject_cast<QmlMultipointBuilder *>(list->object);
    if (builder) {
        if (auto *points = qobject_cast<QmlPointCollection *>(child))
            builder->setPoints(points);
    }
    // Reached by each non-null child, including a point collection that setPoints has just taken.
    QmlGeometryBuilder::objectAppend(list, child);
}

QGVImpl::MultipointBuilderImpl *QmlMultipointBuilder::rtMultipointBuilderImpl()
{
    return builderAs<QGVImpl::MultipointBuilderImpl>();
}

const QGVImpl::MultipointBuilderImpl *QmlMultipointBuilder::rtMultipointBuilderImpl() const
{
    return builderAs<QGVImpl::MultipointBuilderImpl>();
}

std::shared_ptr<QGVImpl::MultipointBuilderImpl> QmlMultipointBuilder::rtMultipointBuilderImplSP() const
{
    return builderAsSP<QGVImpl::MultipointBuilderImpl>();
}
