#pragma once

#include "QmlInputEvent.h"

#include <QMouseEvent>

#include <memory>

namespace QGVImpl {
class PointImpl;
} // namespace QGVImpl

class QmlPoint;

// A mouse event of a view with the map location under the pointer ("MouseEvent").
class QmlMouseEvent : public QmlInputEvent
{
    Q_OBJECT

    Q_PROPERTY(int x READ x CONSTANT)
    Q_PROPERTY(int y READ y CONSTANT)
    Q_PROPERTY(int button READ button CONSTANT)
    Q_PROPERTY(int buttons READ buttons CONSTANT)
    // 0 without a map location.
    Q_PROPERTY(double mapX READ mapX CONSTANT)
    Q_PROPERTY(double mapY READ mapY CONSTANT)
    // A new point per read; null without a map location.
    Q_PROPERTY(QmlPoint *mapPoint READ mapPoint CONSTANT)

public:
    QmlMouseEvent(QMouseEvent &event, const std::shared_ptr<QGVImpl::PointImpl> &mapPoint, QObject *parent);
    ~QmlMouseEvent() override;

    QInputEvent *inputEvent() override;
    const QInputEvent *inputEvent() const override;
    QMouseEvent *mouseEvent() { return m_event; }
    const QMouseEvent *mouseEvent() const { return m_event; }

    int x() const;
    int y() const;
    int button() const;
    int buttons() const;
    double mapX() const;
    double mapY() const;
    QmlPoint *mapPoint() const;

private:
    QMouseEvent *m_event;
    std::shared_ptr<QGVImpl::PointImpl> m_mapPoint;
};
