/*
 * Declares the common QML base of segments, which reads everything from one shared core segment.
 * Subclasses can replace that segment through a protected setter, and the change signals are
 * separate from it: a subclass that swaps the segment has to emit those that apply.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

namespace QGVImpl {
class SegmentImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlSpatialReference;

// The read-only base of segments ("Segment"): a fixed view of one core segment.
class QmlSegment : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SegmentType segmentType READ segmentType CONSTANT)
    // New objects on every read.
    Q_PROPERTY(QmlPoint *startPoint READ startPoint NOTIFY startPointChanged)
    Q_PROPERTY(QmlPoint *endPoint READ endPoint NOTIFY endPointChanged)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference NOTIFY spatialReferenceChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    QmlSegment(const std::shared_ptr<QGVImpl::SegmentImpl> &segment, QObject *parent);
    ~QmlSegment() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Virtual so that a subclass can return its own core type; the property readers use m_segment
    // directly and don't pass through here.
    virtual const QGVImpl::SegmentImpl *rtSegmentImpl() const;
    virtual QGVImpl::SegmentImpl *rtSegmentImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();

    std::shared_ptr<QGVImpl::SegmentImpl> rtSegmentImplSP() const { return m_segment; }

    QmlEnums::SegmentType segmentType() const;
    QmlPoint *startPoint() const;
    QmlPoint *endPoint() const;
    QmlSpatialReference *spatialReference() const;
    bool isClosed() const;

    // Compares the core segments by value, not the QML objects; null gives false.
    Q_INVOKABLE bool equals(QmlSegment *other) const;

signals:
    void startPointChanged();
    void endPointChanged();
    void spatialReferenceChanged();
    // The revision limits this signal in QML to registrations that include revision 4.
    Q_REVISION(4) void closedChanged();

protected:
    // A line segment replaces its core segment on every change.
    void setSegment(const std::shared_ptr<QGVImpl::SegmentImpl> &segment);

private:
    // Never null: the constructor replaces null and setSegment ignores it.
    std::shared_ptr<QGVImpl::SegmentImpl> m_segment;
};
