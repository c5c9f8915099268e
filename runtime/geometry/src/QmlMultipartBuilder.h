#pragma once

#include "QmlGeometryBuilder.h"

#include <QVariant>

namespace QGVImpl {
class MultipartBuilderImpl;
class PartCollectionImpl;
} // namespace QGVImpl

class QmlPartCollection;
class QmlPoint;

// Base of the polyline and polygon builders ("MultipartBuilder"): parts, points added one at a time to the
// last part, and a spatial reference that cannot change while the builder holds parts. A PartCollection
// declared inside becomes its parts.
class QmlMultipartBuilder : public QmlGeometryBuilder
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // A new collection on every read that shares the builder's parts: edits through it go straight into the
    // builder, without a signal of the builder's.
    Q_PROPERTY(QmlPartCollection *parts READ parts WRITE setParts NOTIFY partsChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    QmlMultipartBuilder(const std::shared_ptr<QGVImpl::MultipartBuilderImpl> &builder, QObject *parent);
    ~QmlMultipartBuilder() override;

    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference) override;
    using QmlGeometryBuilder::setSpatialReference;

    QmlPartCollection *parts() const;
    void setParts(QmlPartCollection *parts);
    void setPartCollection(const std::shared_ptr<QGVImpl::PartCollectionImpl> &parts);

    // Each answers the new point's index, or -1 (then nothing is emitted).
    Q_INVOKABLE int addPoint(QmlPoint *point);
    Q_INVOKABLE int addPointXY(double x, double y);
    Q_INVOKABLE int addPointXYZ(double x, double y, double z);
    // An array or list of points; other elements are skipped. Emits nothing.
    Q_REVISION(1) Q_INVOKABLE void addPoints(const QVariant &points);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QGVImpl::MultipartBuilderImpl *rtMultipartBuilderImpl();
    const QGVImpl::MultipartBuilderImpl *rtMultipartBuilderImpl() const;
    std::shared_ptr<QGVImpl::MultipartBuilderImpl> rtMultipartBuilderImplSP() const;

signals:
    void partsChanged();

private:
    int pointAdded(int index);

    QMetaObject::Connection m_partsLink;
};
