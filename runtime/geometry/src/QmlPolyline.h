/*
 * Declares the QML polyline, which adds only construction and typed access to the multipart base.
 */
#pragma once

#include "QmlMultipart.h"

namespace QGVImpl {
class PolylineImpl;
} // namespace QGVImpl

// A polyline ("Polyline").
class QmlPolyline : public QmlMultipart
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QmlPolyline(QObject *parent = nullptr);
    QmlPolyline(const std::shared_ptr<QGVImpl::PolylineImpl> &polyline, QObject *parent);
    ~QmlPolyline() override;

    QGVImpl::PolylineImpl *rtPolylineImpl();
    const QGVImpl::PolylineImpl *rtPolylineImpl() const;
    // Shares ownership, unlike the raw pointers above, which don't keep the geometry alive.
    std::shared_ptr<QGVImpl::PolylineImpl> rtPolylineImplSP() const;
};
