#pragma once

#include "QmlMultipart.h"

namespace QGVImpl {
class PolygonImpl;
} // namespace QGVImpl

class QmlPolyline;

// A polygon ("Polygon"); its parts are rings.
class QmlPolygon : public QmlMultipart
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QmlPolygon(QObject *parent = nullptr);
    QmlPolygon(const std::shared_ptr<QGVImpl::PolygonImpl> &polygon, QObject *parent);
    ~QmlPolygon() override;

    // Each ring closed; a new polyline owned by JavaScript.
    Q_REVISION(3) Q_INVOKABLE QmlPolyline *toPolyline() const;

    QGVImpl::PolygonImpl *rtPolygonImpl();
    const QGVImpl::PolygonImpl *rtPolygonImpl() const;
    std::shared_ptr<QGVImpl::PolygonImpl> rtPolygonImplSP() const;
};
