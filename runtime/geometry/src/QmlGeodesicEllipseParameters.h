/*
 * Declares a QML object that collects the inputs of a geodesic ellipse and serves as the base for
 * the sector variant. Property writes go through the setters into a single core object, which C++
 * code obtains through the inline accessors. The protected comparison helper and those accessors
 * are what a derived class builds on, as the core pointer itself is private.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

namespace QGVImpl {
class GeodesicEllipseParametersImpl;
} // namespace QGVImpl

class QmlAngularUnit;
class QmlLinearUnit;
class QmlPoint;

// What GeometryEngine.ellipseGeodesic draws ("GeodesicEllipseParameters"). Every value lives in the core
// object; declared AngularUnit, LinearUnit and Point children become angularUnit, linearUnit and center.
// Object-valued properties follow their value's later changes until set again; their getters hand out a
// new wrapper of what the core holds.
class QmlGeodesicEllipseParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlAngularUnit *angularUnit READ angularUnit WRITE setAngularUnit NOTIFY angularUnitChanged)
    Q_PROPERTY(QmlLinearUnit *linearUnit READ linearUnit WRITE setLinearUnit NOTIFY linearUnitChanged)
    Q_PROPERTY(QmlPoint *center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType WRITE setGeometryType NOTIFY
            geometryTypeChanged)
    Q_PROPERTY(uint maxPointCount READ maxPointCount WRITE setMaxPointCount NOTIFY maxPointCountChanged)
    Q_PROPERTY(double axisDirection READ axisDirection WRITE setAxisDirection NOTIFY axisDirectionChanged)
    Q_PROPERTY(double maxSegmentLength READ maxSegmentLength WRITE setMaxSegmentLength NOTIFY
            maxSegmentLengthChanged)
    Q_PROPERTY(
        double semiAxis1Length READ semiAxis1Length WRITE setSemiAxis1Length NOTIFY semiAxis1LengthChanged)
    Q_PROPERTY(
        double semiAxis2Length READ semiAxis2Length WRITE setSemiAxis2Length NOTIFY semiAxis2LengthChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Q_INVOKABLE makes the constructor reachable through the meta-object, so an instance can be
    // created without naming the class in C++.
    Q_INVOKABLE explicit QmlGeodesicEllipseParameters(QObject *parent = nullptr);
    // Shares the given core object instead of copying it, so changes made through this wrapper are
    // seen by other holders of the same pointer.
    QmlGeodesicEllipseParameters(
        const std::shared_ptr<QGVImpl::GeodesicEllipseParametersImpl> &parameters, QObject *parent);
    ~QmlGeodesicEllipseParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlAngularUnit *angularUnit() const;
    void setAngularUnit(QmlAngularUnit *unit);
    QmlLinearUnit *linearUnit() const;
    void setLinearUnit(QmlLinearUnit *unit);
    QmlPoint *center() const;
    void setCenter(QmlPoint *center);
    QmlEnums::GeometryType geometryType() const;
    void setGeometryType(QmlEnums::GeometryType type);
    uint maxPointCount() const;
    void setMaxPointCount(uint count);
    double axisDirection() const;
    void setAxisDirection(double direction);
    double maxSegmentLength() const;
    void setMaxSegmentLength(double length);
    double semiAxis1Length() const;
    void setSemiAxis1Length(double length);
    double semiAxis2Length() const;
    void setSemiAxis2Length(double length);

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty takes plain function pointers. It hides the base's function
    // of the same name, which the implementation therefore calls with its qualified name.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    // Not virtual: the sector class adds accessors of its own that narrow this pointer to the
    // sector type.
    QGVImpl::GeodesicEllipseParametersImpl *rtGeodesicEllipseParametersImpl() { return m_parameters.get(); }
    const QGVImpl::GeodesicEllipseParametersImpl *rtGeodesicEllipseParametersImpl() const
    {
        return m_parameters.get();
    }
    // For holders that may outlive this wrapper, since the returned pointer keeps the core object
    // alive.
    std::shared_ptr<QGVImpl::GeodesicEllipseParametersImpl> rtGeodesicEllipseParametersImplSP() const
    {
        return m_parameters;
    }

signals:
    // The first three signals follow every call of their setter and every reported change of the
    // object set. The other six are emitted only when the new value compares unequal to the
    // current one.
    void angularUnitChanged();
    void linearUnitChanged();
    void centerChanged();
    void geometryTypeChanged();
    void maxPointCountChanged();
    void axisDirectionChanged();
    void maxSegmentLengthChanged();
    void semiAxis1LengthChanged();
    void semiAxis2LengthChanged();

protected:
    // A NaN, new or current, never counts as equal: setting NaN always stores and signals.
    static bool sameDouble(double a, double b) { return a == b; }

private:
    // Set once by the constructor and never null. The pointed-to object may be of a derived type:
    // a QmlGeodesicSectorParameters passes in a sector's core object.
    std::shared_ptr<QGVImpl::GeodesicEllipseParametersImpl> m_parameters;
};
