#pragma once

#include "QmlGeometryBuilder.h"

namespace QGVImpl {
class MultipointBuilderImpl;
class PointCollectionImpl;
} // namespace QGVImpl

class QmlPointCollection;

// Builds a multipoint ("MultipointBuilder") over a point collection. Its spatial reference cannot change
// while it holds points. A PointCollection declared inside becomes its points.
class QmlMultipointBuilder : public QmlGeometryBuilder
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // A new collection on every read that shares the builder's points: points added through it go straight
    // into the builder, without a signal of the builder's.
    Q_PROPERTY(QmlPointCollection *points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlMultipointBuilder(QObject *parent = nullptr);
    QmlMultipointBuilder(const std::shared_ptr<QGVImpl::MultipointBuilderImpl> &builder, QObject *parent);
    ~QmlMultipointBuilder() override;

    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference) override;
    using QmlGeometryBuilder::setSpatialReference;

    QmlPointCollection *points() const;
    void setPoints(QmlPointCollection *points);
    void setPointCollection(const std::shared_ptr<QGVImpl::PointCollectionImpl> &points);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QGVImpl::MultipointBuilderImpl *rtMultipointBuilderImpl();
    const QGVImpl::MultipointBuilderImpl *rtMultipointBuilderImpl() const;
    std::shared_ptr<QGVImpl::MultipointBuilderImpl> rtMultipointBuilderImplSP() const;

signals:
    void pointsChanged();

private:
    QMetaObject::Connection m_pointsLink;
};
