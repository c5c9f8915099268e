/*
 * Translates between QML objects and the core coordinate formatter. A call unwraps its point or
 * spatial reference to a core pointer, casts its enum, if it has one, to the core type and runs on
 * the shared formatter instance. Text goes back as it is, and points are wrapped again for QML.
 * Errors take a separate path: the constructor connects the formatter's signal to onErrorOccurred,
 * which passes them to setError.
 */
#include "QmlCoordinateFormatter.h"

#include "CoordinateFormatterImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

namespace {

// A null point is passed on as an empty pointer, leaving the core formatter to decide what that
// means.
std::shared_ptr<QGVImpl::PointImpl> formatterPoint(QmlPoint *point)
{
    return point ? point->rtPointImplSP() : nullptr;
}

// As with points, null stays null: no default spatial reference is put in here.
std::shared_ptr<QGVImpl::SpatialReferenceImpl> formatterReference(QmlSpatialReference *spatialReference)
{
    return spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr;
}

// The JavaScript engine decides when the new wrapper dies, so C++ callers must not delete it.
QmlPoint *formatterResult(const std::shared_ptr<QGVImpl::PointImpl> &point)
{
    return javaScriptOwned<QmlPoint>(point);
}

} // namespace

QmlCoordinateFormatter::QmlCoordinateFormatter(QObject *parent)
    : QmlObject(parent)
{
    // The sender is shared, so passing this as the receiver matters: Qt drops the connection when
    // the wrapper is destroyed. With two wrappers alive, both receive an error raised by a call
    // through either.
    connect(cf(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlCoordinateFormatter::onErrorOccurred);
}

QmlCoordinateFormatter::~QmlCoordinateFormatter() = default;

QGVImpl::CoordinateFormatterImpl *QmlCoordinateFormatter::cf()
{
    return QGVImpl::CoordinateFormatterImpl::instance();
}

void QmlCoordinateFormatter::onErrorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    setError(error);
}

QString QmlCoordinateFormatter::toGars(QmlPoint *point)
{
    return cf()->toGars(formatterPoint(point));
}

QString QmlCoordinateFormatter::toGeoRef(QmlPoint *point, int precision)
{
    return cf()->toGeoRef(formatterPoint(point), precision);
}

QString QmlCoordinateFormatter::toLatitudeLongitude(
    QmlPoint *point, QmlEnums::LatitudeLongitudeFormat format, int decimalPlaces)
{
    // The cast keeps only the number, so both enums must give each format the same value; a
    // mismatch would still compile and choose another format.
    return cf()->toLatitudeLongitude(formatterPoint(point),
        static_cast<Qelvo::TerrikRuntime::LatitudeLongitudeFormat>(format), decimalPlaces);
}

QString QmlCoordinateFormatter::toMgrs(
    QmlPoint *point, QmlEnums::MgrsConversionMode mgrsConversionMode, int precision, bool addSpaces)
{
    return cf()->toMgrs(formatterPoint(point),
        static_cast<Qelvo::TerrikRuntime::MgrsConversionMode>(mgrsConversionMode), precision, addSpaces);
}

QString QmlCoordinateFormatter::toUsng(QmlPoint *point, int precision, bool addSpaces)
{
    return cf()->toUsng(formatterPoint(point), precision, addSpaces);
}

QString QmlCoordinateFormatter::toUtm(
    QmlPoint *point, QmlEnums::UtmConversionMode utmConversionMode, bool addSpaces)
{
    return cf()->toUtm(formatterPoint(point),
        static_cast<Qelvo::TerrikRuntime::UtmConversionMode>(utmConversionMode), addSpaces);
}

QmlPoint *QmlCoordinateFormatter::fromGars(const QString &coordinates, QmlSpatialReference *spatialReference,
    QmlEnums::GarsConversionMode garsConversionMode)
{
    return formatterResult(cf()->fromGars(coordinates, formatterReference(spatialReference),
        static_cast<Qelvo::TerrikRuntime::GarsConversionMode>(garsConversionMode)));
}

QmlPoint *QmlCoordinateFormatter::fromGeoRef(
    const QString &coordinates, QmlSpatialReference *spatialReference)
{
    return formatterResult(cf()->fromGeoRef(coordinates, formatterReference(spatialReference)));
}

QmlPoint *QmlCoordinateFormatter::fromLatitudeLongitude(
    const QString &coordinates, QmlSpatialReference *spatialReference)
{
    return formatterResult(cf()->fromLatitudeLongitude(coordinates, formatterReference(spatialReference)));
}

QmlPoint *QmlCoordinateFormatter::fromMgrs(const QString &coordinates, QmlSpatialReference *spatialReference,
    QmlEnums::MgrsConversionMode mgrsConversionMode)
{
    // The mode is needed for reading as well as writing, and is cast by number as in toMgrs.
    return formatterResult(cf()->fromMgrs(coordinates, formatterReference(spatialReference),
        static_cast<Qelvo::TerrikRuntime::MgrsConversionMode>(mgrsConversionMode)));
}

QmlPoint *QmlCoordinateFormatter::fromUsng(const QString &coordinates, QmlSpatialReference *spatialReference)
{
    return formatterResult(cf()->fromUsng(coordinates, formatterReference(spatialReference)));
}

QmlPoint *QmlCoordinateFormatter::fromUtm(const QString &coordinates, QmlSpatialReference *spatialReference,
    QmlEnums::UtmConversionMode utmConversionMode)
{
    return formatterResult(cf()->fromUtm(coordinates, formatterReference(spatialReference),
        static_cast<Qelvo::TerrikRuntime::UtmConversionMode>(utmConversionMode)));
}
