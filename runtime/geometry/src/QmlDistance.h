#pragma once

#include "QmlObject.h"

namespace QGVImpl {
class DistanceImpl;
} // namespace QGVImpl

class QmlLinearUnit;

// A length with its unit ("Distance"); never changes. The unit is a new object on every read.
class QmlDistance : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlLinearUnit *unit READ unit CONSTANT)
    Q_PROPERTY(double value READ value CONSTANT)

public:
    QmlDistance(const std::shared_ptr<QGVImpl::DistanceImpl> &distance, QObject *parent);
    ~QmlDistance() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlLinearUnit *unit() const;
    double value() const;

    QGVImpl::DistanceImpl *rtDistanceImpl() { return m_distance.get(); }
    const QGVImpl::DistanceImpl *rtDistanceImpl() const { return m_distance.get(); }
    std::shared_ptr<QGVImpl::DistanceImpl> rtDistanceImplSP() const { return m_distance; }

private:
    std::shared_ptr<QGVImpl::DistanceImpl> m_distance;
};
