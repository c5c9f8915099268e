#pragma once

#include "QmlObject.h"

#include <QPointer>
#include <QVariant>

#include <functional>

namespace QGVImpl {
class PointCollectionImpl;
class SpatialReferenceImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlSpatialReference;

// An editable list of points ("PointCollection"). Points enter only while the collection has a spatial
// reference, and a collection that holds points keeps its spatial reference. Points declared inside are
// added at completion, a SpatialReference declared inside applies at once.
class QmlPointCollection : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    // A new object on every read.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlPointCollection(QObject *parent = nullptr);
    QmlPointCollection(const std::shared_ptr<QGVImpl::PointCollectionImpl> &collection, QObject *parent);
    ~QmlPointCollection() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    bool isEmpty() const;
    int size() const;
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);

    Q_INVOKABLE QmlPoint *point(int index) const;
    Q_INVOKABLE int indexOf(QmlPoint *point) const;
    Q_INVOKABLE int addPoint(QmlPoint *point);
    Q_INVOKABLE int addPointXY(double x, double y);
    Q_INVOKABLE int addPointXYZ(double x, double y, double z);
    Q_INVOKABLE void insertPoint(int pointIndex, QmlPoint *point);
    Q_INVOKABLE void insertPointXY(int pointIndex, double x, double y);
    Q_INVOKABLE void insertPointXYZ(int pointIndex, double x, double y, double z);
    Q_INVOKABLE void setPoint(int pointIndex, QmlPoint *point);
    // Another PointCollection or ImmutablePointCollection, or a list of points (other entries skipped).
    Q_INVOKABLE void addPoints(const QVariant &points);
    Q_INVOKABLE void removePoint(int pointIndex);
    Q_INVOKABLE void removeAll();

    QGVImpl::PointCollectionImpl *rtPointCollectionImpl() { return m_collection.get(); }
    const QGVImpl::PointCollectionImpl *rtPointCollectionImpl() const { return m_collection.get(); }
    std::shared_ptr<QGVImpl::PointCollectionImpl> rtPointCollectionImplSP() const { return m_collection; }

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

signals:
    void emptyChanged();
    void sizeChanged();
    void spatialReferenceChanged();

private:
    // False, with the refusal set, while the collection has no spatial reference.
    bool hasSpatialReference(const char *function);
    int addPointInternal(const char *function, const std::function<int()> &add);
    void insertPointInternal(const char *function, const std::function<void()> &insert);
    // Runs a bulk add and emits sizeChanged, and emptyChanged when the collection was empty before.
    void addAll(const std::function<void()> &add);
    void addPointsFromList(const QVariant &points);

    std::shared_ptr<QGVImpl::PointCollectionImpl> m_collection;
    QMetaObject::Connection m_spatialReferenceConnection;
    QList<QPointer<QmlPoint>> m_pendingPoints;
};
