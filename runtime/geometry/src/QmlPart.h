#pragma once

#include "QmlObject.h"

#include <QVariant>

#include <functional>

namespace QGVImpl {
class PartImpl;
class SpatialReferenceImpl;
} // namespace QGVImpl

class QmlImmutablePointCollection;
class QmlPoint;
class QmlSegment;
class QmlSpatialReference;

// An editable part ("Part"): points, read also as segments. Points and segments enter only while the part
// has a spatial reference, and a part that holds points keeps its spatial reference. Children declared
// inside act at once, in order: a SpatialReference applies, a segment and a point are added.
class QmlPart : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
    Q_PROPERTY(int pointCount READ pointCount NOTIFY pointCountChanged)
    Q_PROPERTY(int segmentCount READ segmentCount NOTIFY segmentCountChanged)
    // A new object on every read.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlPart(QObject *parent = nullptr);
    QmlPart(const std::shared_ptr<QGVImpl::PartImpl> &part, QObject *parent);
    ~QmlPart() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool isEmpty() const;
    int pointCount() const;
    int segmentCount() const;
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);

    Q_INVOKABLE QmlPoint *point(int pointIndex) const;
    Q_INVOKABLE QmlPoint *startPoint() const;
    Q_INVOKABLE QmlPoint *endPoint() const;
    Q_INVOKABLE QmlImmutablePointCollection *points() const;
    Q_INVOKABLE QmlSegment *segment(int segmentIndex) const;
    Q_INVOKABLE int startPointIndexFromSegmentIndex(int segmentIndex) const;
    Q_INVOKABLE int endPointIndexFromSegmentIndex(int segmentIndex) const;
    Q_INVOKABLE int segmentIndexFromStartPointIndex(int pointIndex) const;
    Q_INVOKABLE int segmentIndexFromEndPointIndex(int pointIndex) const;
    Q_INVOKABLE int segmentStartPointIndexFromPointIndex(int pointIndex) const;
    Q_INVOKABLE int segmentEndPointIndexFromPointIndex(int pointIndex) const;

    Q_INVOKABLE int addPoint(QmlPoint *point);
    Q_INVOKABLE int addPointXY(double x, double y);
    Q_INVOKABLE int addPointXYZ(double x, double y, double z);
    // A list of points (other entries skipped); an empty list does nothing, not even the guard.
    Q_REVISION(1) Q_INVOKABLE void addPoints(const QVariant &points);
    Q_INVOKABLE void insertPoint(int pointIndex, QmlPoint *point);
    Q_INVOKABLE void insertPointXY(int pointIndex, double x, double y);
    Q_INVOKABLE void insertPointXYZ(int pointIndex, double x, double y, double z);
    Q_INVOKABLE void setPoint(int pointIndex, QmlPoint *point);
    Q_INVOKABLE void removePoint(int pointIndex);
    Q_INVOKABLE int addSegment(QmlSegment *segment);
    Q_INVOKABLE void insertSegment(int segmentIndex, QmlSegment *segment);
    Q_INVOKABLE void setSegment(int segmentIndex, QmlSegment *segment);
    Q_INVOKABLE void removeSegment(int segmentIndex);
    Q_INVOKABLE void removeAll();

    QGVImpl::PartImpl *rtPartImpl() { return m_part.get(); }
    const QGVImpl::PartImpl *rtPartImpl() const { return m_part.get(); }
    std::shared_ptr<QGVImpl::PartImpl> rtPartImplSP() const { return m_part; }

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

signals:
    void emptyChanged();
    void pointCountChanged();
    void segmentCountChanged();
    void spatialReferenceChanged();

private:
    struct Snapshot
    {
        bool empty = true;
        int pointCount = 0;
        int segmentCount = 0;
    };

    // False, with the refusal set, while the part has no spatial reference.
    bool hasSpatialReference(const char *function);
    // Runs a change and emits the count signals whose values it moved. With an index, -1 from the change
    // emits nothing.
    int signalsHelper(const std::function<int()> &change, bool answersIndex);
    int guardedChange(const char *function, const std::function<int()> &change, bool answersIndex);
    int addPointInternal(const char *function, const std::function<int()> &add);
    void insertPointInternal(const char *function, const std::function<void()> &insert);

    std::shared_ptr<QGVImpl::PartImpl> m_part;
    Snapshot m_snapshot;
    QMetaObject::Connection m_spatialReferenceConnection;
};
