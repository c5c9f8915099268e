/*
 * Extends the ellipse parameters with the two values that cut a sector out, so units, centre, axes
 * and declared children are handled by the inherited code.
 */
#pragma once

#include "QmlGeodesicEllipseParameters.h"

namespace QGVImpl {
class GeodesicSectorParametersImpl;
} // namespace QGVImpl

// What GeometryEngine.sectorGeodesic draws ("GeodesicSectorParameters"): an ellipse's values and the arc's
// start direction and angle.
class QmlGeodesicSectorParameters : public QmlGeodesicEllipseParameters
{
    Q_OBJECT

    Q_PROPERTY(double startDirection READ startDirection WRITE setStartDirection NOTIFY startDirectionChanged)
    Q_PROPERTY(double sectorAngle READ sectorAngle WRITE setSectorAngle NOTIFY sectorAngleChanged)

public:
    Q_INVOKABLE explicit QmlGeodesicSectorParameters(QObject *parent = nullptr);
    // Accepts just the sector type, so a plain ellipse's core object cannot be passed in by
    // mistake; the narrowing accessors depend on this.
    QmlGeodesicSectorParameters(
        const std::shared_ptr<QGVImpl::GeodesicSectorParametersImpl> &parameters, QObject *parent);
    ~QmlGeodesicSectorParameters() override;

    double startDirection() const;
    void setStartDirection(double direction);
    double sectorAngle() const;
    void setSectorAngle(double angle);

    // Gives the inherited core object its sector type; no second object is involved, so ellipse
    // values are reachable through it too.
    QGVImpl::GeodesicSectorParametersImpl *rtGeodesicSectorParametersImpl();
    const QGVImpl::GeodesicSectorParametersImpl *rtGeodesicSectorParametersImpl() const;
    std::shared_ptr<QGVImpl::GeodesicSectorParametersImpl> rtGeodesicSectorParametersImplSP() const;

signals:
    void startDirectionChanged();
    void sectorAngleChanged();
};
