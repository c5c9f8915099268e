#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class KmlViewpointImpl;
} // namespace QGVImpl

class QmlPoint;

// Where a KML node wants to be seen from ("KmlViewpoint"): a Camera or a LookAt.
class QmlKmlViewpoint : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::KmlAltitudeMode altitudeMode READ altitudeMode CONSTANT)
    Q_PROPERTY(double heading READ heading CONSTANT)
    // A new point on every read; null when the document gave none.
    Q_PROPERTY(QmlPoint *location READ location CONSTANT)
    Q_PROPERTY(double pitch READ pitch CONSTANT)
    Q_PROPERTY(double range READ range CONSTANT)
    Q_PROPERTY(double roll READ roll CONSTANT)
    Q_PROPERTY(QmlEnums::KmlViewpointType type READ type CONSTANT)

public:
    QmlKmlViewpoint(const std::shared_ptr<QGVImpl::KmlViewpointImpl> &impl, QObject *parent);
    ~QmlKmlViewpoint() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlEnums::KmlAltitudeMode altitudeMode() const;
    double heading() const;
    QmlPoint *location() const;
    double pitch() const;
    double range() const;
    double roll() const;
    QmlEnums::KmlViewpointType type() const;

private:
    std::shared_ptr<QGVImpl::KmlViewpointImpl> m_viewpoint;
};
