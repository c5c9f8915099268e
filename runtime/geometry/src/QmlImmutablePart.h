/*
 * Gives QML a view of one part of a polyline or polygon, with no setters or change signals. The
 * wrapper shares ownership of a core part, and its getters and invokable lookups take indexes or
 * nothing. The inline accessors hand that same core part to other C++ wrappers, such as a part
 * collection searching for it.
 */
#pragma once

#include "QmlObject.h"

namespace QGVImpl {
class ImmutablePartImpl;
} // namespace QGVImpl

class QmlImmutablePointCollection;
class QmlPoint;
class QmlSegment;
class QmlSpatialReference;

// A read-only part ("ImmutablePart") of a polyline or polygon.
class QmlImmutablePart : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool empty READ isEmpty CONSTANT)
    Q_PROPERTY(bool hasCurves READ hasCurves CONSTANT)
    Q_PROPERTY(int pointCount READ pointCount CONSTANT)
    Q_PROPERTY(int segmentCount READ segmentCount CONSTANT)
    // A new object on every read.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)

public:
    QmlImmutablePart(const std::shared_ptr<QGVImpl::ImmutablePartImpl> &part, QObject *parent);
    ~QmlImmutablePart() override;

    // Defined out of line because turning the pointer into its base type needs the complete core
    // class, which is only forward declared here.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool isEmpty() const;
    bool hasCurves() const;
    int pointCount() const;
    int segmentCount() const;
    QmlSpatialReference *spatialReference() const;

    Q_INVOKABLE QmlPoint *point(int pointIndex) const;
    Q_INVOKABLE QmlPoint *startPoint() const;
    Q_INVOKABLE QmlPoint *endPoint() const;
    Q_INVOKABLE QmlImmutablePointCollection *points() const;
    Q_INVOKABLE QmlSegment *segment(int segmentIndex) const;
    // Points and segments are numbered separately, so convert an index with these lookups before
    // using it with the other kind.
    Q_INVOKABLE int startPointIndexFromSegmentIndex(int segmentIndex) const;
    Q_INVOKABLE int endPointIndexFromSegmentIndex(int segmentIndex) const;
    Q_INVOKABLE int segmentIndexFromStartPointIndex(int pointIndex) const;
    Q_INVOKABLE int segmentIndexFromEndPointIndex(int pointIndex) const;
    Q_INVOKABLE int segmentStartPointIndexFromPointIndex(int pointIndex) const;
    Q_INVOKABLE int segmentEndPointIndexFromPointIndex(int pointIndex) const;

    // A borrowed pointer; hold rtImmutablePartImplSP() instead if the core part must outlive this
    // wrapper.
    QGVImpl::ImmutablePartImpl *rtImmutablePartImpl() { return m_part.get(); }
    const QGVImpl::ImmutablePartImpl *rtImmutablePartImpl() const { return m_part.get(); }
    std::shared_ptr<QGVImpl::ImmutablePartImpl> rtImmutablePartImplSP() const { return m_part; }

private:
    std::shared_ptr<QGVImpl::ImmutablePartImpl> m_part;
};
