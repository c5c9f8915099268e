/*
 * Declares conversions in two directions: a point to text in one of several notations, and such
 * text with a spatial reference back to a point. The class adds no fields to its base, so no
 * property has to be set before a call.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

namespace QGVImpl {
class CoordinateFormatterImpl;
class ErrorImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlSpatialReference;

// The coordinate formatter singleton ("CoordinateFormatter"): every call goes to the process's one core
// formatter, whose errors, for any caller, land in error. Points read back are new objects owned by
// JavaScript.
class QmlCoordinateFormatter : public QmlObject
{
    Q_OBJECT

public:
    explicit QmlCoordinateFormatter(QObject *parent = nullptr);
    ~QmlCoordinateFormatter() override;

    // Static, so C++ code can reach the core formatter without a QML object. The pointer is to the
    // shared instance and must not be deleted.
    static QGVImpl::CoordinateFormatterImpl *cf();

    Q_INVOKABLE QString toGars(QmlPoint *point);
    Q_INVOKABLE QString toGeoRef(QmlPoint *point, int precision);
    Q_INVOKABLE QString toLatitudeLongitude(
        QmlPoint *point, QmlEnums::LatitudeLongitudeFormat format, int decimalPlaces);
    Q_INVOKABLE QString toMgrs(
        QmlPoint *point, QmlEnums::MgrsConversionMode mgrsConversionMode, int precision, bool addSpaces);
    Q_INVOKABLE QString toUsng(QmlPoint *point, int precision, bool addSpaces);
    Q_INVOKABLE QString toUtm(QmlPoint *point, QmlEnums::UtmConversionMode utmConversionMode, bool addSpaces);

    Q_INVOKABLE QmlPoint *fromGars(const QString &coordinates, QmlSpatialReference *spatialReference,
        QmlEnums::GarsConversionMode garsConversionMode);
    Q_INVOKABLE QmlPoint *fromGeoRef(const QString &coordinates, QmlSpatialReference *spatialReference);
    Q_INVOKABLE QmlPoint *fromLatitudeLongitude(
        const QString &coordinates, QmlSpatialReference *spatialReference);
    Q_INVOKABLE QmlPoint *fromMgrs(const QString &coordinates, QmlSpatialReference *spatialReference,
        QmlEnums::MgrsConversionMode mgrsConversionMode);
    Q_INVOKABLE QmlPoint *fromUsng(const QString &coordinates, QmlSpatialReference *spatialReference);
    Q_INVOKABLE QmlPoint *fromUtm(const QString &coordinates, QmlSpatialReference *spatialReference,
        QmlEnums::UtmConversionMode utmConversionMode);

private:
    // Connected by member pointer, so it needs no slot declaration, and a signature that does not
    // fit the signal fails to compile.
    void onErrorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
};
