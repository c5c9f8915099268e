#pragma once

#include "ObjectImpl.h"

#include <QPointF>

namespace QGVImpl {

// Where a scene view shows a location: the screen point (DIPs) and whether it is seen (0 visible, 1 hidden by
// the base surface, 2 by the earth, 3 by elevation, 4 not on the screen).
class LocationToScreenResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LocationToScreenResultImpl(const QPointF &screenPoint, int visibility)
        : m_screenPoint(screenPoint)
        , m_visibility(visibility)
    { }
    ~LocationToScreenResultImpl() override = default;

    QPointF screenPoint() const { return m_screenPoint; }
    int visibility() const { return m_visibility; }

private:
    QPointF m_screenPoint;
    int m_visibility;
};

} // namespace QGVImpl
