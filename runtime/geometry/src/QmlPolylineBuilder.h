#pragma once

#include "QmlMultipartBuilder.h"

namespace QGVImpl {
class PolylineBuilderImpl;
} // namespace QGVImpl

// Builds a polyline ("PolylineBuilder").
class QmlPolylineBuilder : public QmlMultipartBuilder
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QmlPolylineBuilder(QObject *parent = nullptr);
    QmlPolylineBuilder(const std::shared_ptr<QGVImpl::PolylineBuilderImpl> &builder, QObject *parent);
    ~QmlPolylineBuilder() override;

    // Without a link to the collection; null gives the builder an empty collection. Emits partsChanged.
    void setParts(QmlPartCollection *parts);
    QmlPartCollection *parts() const;

    QGVImpl::PolylineBuilderImpl *rtPolylineBuilderImpl();
    const QGVImpl::PolylineBuilderImpl *rtPolylineBuilderImpl() const;
    std::shared_ptr<QGVImpl::PolylineBuilderImpl> rtPolylineBuilderImplSP() const;
};
