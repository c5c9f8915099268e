/*
 * Specialises the multipart builder for polygons and adds a view of the sketch as a polyline. The
 * base holds the core builder and its parts; the polyline is derived from that builder on each
 * read, so it needs only a change signal and no stored copy.
 */
#include "QmlPolygonBuilder.h"

#include "PartCollectionImpl.h"
#include "PolygonBuilderImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPartCollection.h"
#include "QmlPolyline.h"

QmlPolygonBuilder::QmlPolygonBuilder(QObject *parent)
    : QmlPolygonBuilder(std::make_shared<QGVImpl::PolygonBuilderImpl>(), parent)
{ }

QmlPolygonBuilder::QmlPolygonBuilder(
    const std::shared_ptr<QGVImpl::PolygonBuilderImpl> &builder, QObject *parent)
    : QmlMultipartBuilder(builder, parent)
{
    // The default constructor delegates here, so both ways of construction get these links. Each
    // forwards signal to signal: one parts change emits polylineChanged once through the second
    // link.
    connect(this, &QmlGeometryBuilder::geometryChanged, this, &QmlPolygonBuilder::polylineChanged);
    connect(this, &QmlMultipartBuilder::partsChanged, this, &QmlPolygonBuilder::polylineChanged);
}

QmlPolygonBuilder::~QmlPolygonBuilder() = default;

QmlPolyline *QmlPolygonBuilder::polyline() const
{
    return javaScriptOwned<QmlPolyline>(rtPolygonBuilderImpl()->toPolyline());
}

void QmlPolygonBuilder::setParts(QmlPartCollection *parts)
{
    setPartCollection(parts ? parts->rtPartCollectionImplSP() : nullptr);
}

QmlPartCollection *QmlPolygonBuilder::parts() const
{
    return QmlMultipartBuilder::parts();
}

QGVImpl::PolygonBuilderImpl *QmlPolygonBuilder::rtPolygonBuilderImpl()
{
    return builderAs<QGVImpl::PolygonBuilderImpl>();
}

const QGVImpl::PolygonBuilderImpl *QmlPolygonBuilder::rtPolygonBuilderImpl() const
{
    return builderAs<QGVImpl::PolygonBuilderImpl>();
}

std::shared_ptr<QGVImpl::PolygonBuilderImpl> QmlPolygonBuilder::rtPolygonBuilderImplSP() const
{
    return builderAsSP<QGVImpl::PolygonBuilderImpl>();
}
