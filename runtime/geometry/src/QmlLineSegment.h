#pragma once

#include "QmlSegment.h"

namespace QGVImpl {
class LineSegmentImpl;
class PointImpl;
class SpatialReferenceImpl;
} // namespace QGVImpl

// A straight segment ("LineSegment"), also a singleton of the same name. Its points and spatial reference
// can be set at any time; each set makes a new core segment (a part that holds the old one keeps it) and
// emits objectChanged, the property's signal, and closedChanged when that changed. A Point declared inside
// becomes the end point when there is a start point, the start point otherwise.
class QmlLineSegment : public QmlSegment
{
    Q_OBJECT

    Q_PROPERTY(QmlPoint *startPoint READ startPoint WRITE setStartPoint)
    Q_PROPERTY(QmlPoint *endPoint READ endPoint WRITE setEndPoint)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // The default segment: four zero coordinates, which the core makes without points.
    Q_INVOKABLE explicit QmlLineSegment(QObject *parent = nullptr);
    QmlLineSegment(const std::shared_ptr<QGVImpl::LineSegmentImpl> &segment, QObject *parent);
    ~QmlLineSegment() override;

    void setStartPoint(QmlPoint *point);
    void setEndPoint(QmlPoint *point);
    void setSpatialReference(QmlSpatialReference *spatialReference);

    // Uses nothing of the object it is called on, so it works through any line segment.
    Q_INVOKABLE static QmlLineSegment *createLineAtAngleFromStartPoint(
        QmlPoint *startPoint, double angleRadians, double length);

    QGVImpl::LineSegmentImpl *rtLineSegmentImpl();
    const QGVImpl::LineSegmentImpl *rtLineSegmentImpl() const;
    std::shared_ptr<QGVImpl::LineSegmentImpl> rtLineSegmentImplSP() const;

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

private:
    void applyStartPoint(const std::shared_ptr<QGVImpl::PointImpl> &point);
    void applyEndPoint(const std::shared_ptr<QGVImpl::PointImpl> &point);
    void applySpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);
    void replace(const std::shared_ptr<QGVImpl::PointImpl> &start,
        const std::shared_ptr<QGVImpl::PointImpl> &end,
        const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference,
        void (QmlSegment::*changed)());

    QMetaObject::Connection m_startPointConnection;
    QMetaObject::Connection m_endPointConnection;
    QMetaObject::Connection m_spatialReferenceConnection;
};
