/*
 * Makes polygons available to QML on top of the multipart base, which stores the geometry; the
 * accessors here only cast it to the polygon type.
 */
#include "QmlPolygon.h"

#include "PolygonBuilderImpl.h"
#include "PolygonImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPolyline.h"

// Starts with an empty polygon and a builder, whereas wrapping an existing polygon passes no
// builder.
QmlPolygon::QmlPolygon(QObject *parent)
    : QmlMultipart(
        std::make_shared<QGVImpl::PolygonImpl>(), std::make_shared<QGVImpl::PolygonBuilderImpl>(), parent)
{ }

QmlPolygon::QmlPolygon(const std::shared_ptr<QGVImpl::PolygonImpl> &polygon, QObject *parent)
    : QmlMultipart(polygon, parent)
{ }

QmlPolygon::~QmlPolygon() = default;

QmlPolyline *QmlPolygon::toPolyline() const
{
    return javaScriptOwned<QmlPolyline>(rtPolygonImpl()->toPolyline());
}

QGVImpl::PolygonImpl *QmlPolygon::rtPolygonImpl()
{
    // The raw pointer doesn't keep the polygon alive.
    return geometryAs<QGVImpl::PolygonImpl>().get();
}

const QGVImpl::PolygonImpl *QmlPolygon::rtPolygonImpl() const
{
    return geometryAs<QGVImpl::PolygonImpl>().get();
}

std::shared_ptr<QGVImpl::PolygonImpl> QmlPolygon::rtPolygonImplSP() const
{
    return geometryAs<QGVImpl::PolygonImpl>();
}
