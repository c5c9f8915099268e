/*
 * Makes polylines available to QML; the multipart base stores the geometry, and the accessors cast
 * it to the polyline type.
 */
#include "QmlPolyline.h"

#include "PolylineBuilderImpl.h"
#include "PolylineImpl.h"

// A new polyline starts empty and with its own builder, unlike one that wraps an existing
// geometry.
QmlPolyline::QmlPolyline(QObject *parent)
    : QmlMultipart(
        std::make_shared<QGVImpl::PolylineImpl>(), std::make_shared<QGVImpl::PolylineBuilderImpl>(), parent)
{ }

QmlPolyline::QmlPolyline(const std::shared_ptr<QGVImpl::PolylineImpl> &polyline, QObject *parent)
    : QmlMultipart(polyline, parent)
{ }

QmlPolyline::~QmlPolyline() = default;

QGVImpl::PolylineImpl *QmlPolyline::rtPolylineImpl()
{
    return geometryAs<QGVImpl::PolylineImpl>().get();
}

const QGVImpl::PolylineImpl *QmlPolyline::rtPolylineImpl() const
{
    return geometryAs<QGVImpl::PolylineImpl>().get();
}

std::shared_ptr<QGVImpl::PolylineImpl> QmlPolyline::rtPolylineImplSP() const
{
    return geometryAs<QGVImpl::PolylineImpl>();
}
