#pragma once

#include "QmlMultipartBuilder.h"

namespace QGVImpl {
class PolygonBuilderImpl;
} // namespace QGVImpl

class QmlPolyline;

// Builds a polygon ("PolygonBuilder"). Every change of its parts or geometry is followed by
// polylineChanged.
class QmlPolygonBuilder : public QmlMultipartBuilder
{
    Q_OBJECT

    // The polygon being built as a polyline, each ring closed; a new object on every read, null while the
    // sketch is not valid.
    Q_PROPERTY(QmlPolyline *polyline READ polyline NOTIFY polylineChanged)

public:
    Q_INVOKABLE explicit QmlPolygonBuilder(QObject *parent = nullptr);
    QmlPolygonBuilder(const std::shared_ptr<QGVImpl::PolygonBuilderImpl> &builder, QObject *parent);
    ~QmlPolygonBuilder() override;

    QmlPolyline *polyline() const;

    // Without a link to the collection; null gives the builder an empty collection. Emits partsChanged.
    void setParts(QmlPartCollection *parts);
    QmlPartCollection *parts() const;

    QGVImpl::PolygonBuilderImpl *rtPolygonBuilderImpl();
    const QGVImpl::PolygonBuilderImpl *rtPolygonBuilderImpl() const;
    std::shared_ptr<QGVImpl::PolygonBuilderImpl> rtPolygonBuilderImplSP() const;

signals:
    void polylineChanged();
};
