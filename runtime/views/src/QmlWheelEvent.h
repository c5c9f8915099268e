#pragma once

#include "QmlInputEvent.h"

#include <QWheelEvent>

#include <memory>

namespace QGVImpl {
class PointImpl;
} // namespace QGVImpl

class QmlPoint;

// A wheel event of a view with the map location under the pointer ("WheelEvent").
class QmlWheelEvent : public QmlInputEvent
{
    Q_OBJECT

    Q_PROPERTY(int x READ x CONSTANT)
    Q_PROPERTY(int y READ y CONSTANT)
    Q_PROPERTY(QPoint pixelDelta READ pixelDelta CONSTANT)
    Q_PROPERTY(QPoint angleDelta READ angleDelta CONSTANT)
    Q_PROPERTY(int buttons READ buttons CONSTANT)
    // 0 without a map location.
    Q_PROPERTY(double mapX READ mapX CONSTANT)
    Q_PROPERTY(double mapY READ mapY CONSTANT)
    // A new point per read; null without a map location.
    Q_PROPERTY(QmlPoint *mapPoint READ mapPoint CONSTANT)

public:
    QmlWheelEvent(QWheelEvent &event, const std::shared_ptr<QGVImpl::PointImpl> &mapPoint, QObject *parent);
    ~QmlWheelEvent() override;

    QInputEvent *inputEvent() override;
    const QInputEvent *inputEvent() const override;
    QWheelEvent *wheelEvent() { return m_event; }
    const QWheelEvent *wheelEvent() const { return m_event; }

    int x() const;
    int y() const;
    QPoint pixelDelta() const;
    QPoint angleDelta() const;
    int buttons() const;
    double mapX() const;
    double mapY() const;
    QmlPoint *mapPoint() const;

private:
    QWheelEvent *m_event;
    std::shared_ptr<QGVImpl::PointImpl> m_mapPoint;
};
