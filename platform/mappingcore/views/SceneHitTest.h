#pragma once

#include "SceneEye.h"

#include <QPointF>

#include <memory>

namespace QGVImpl {

class GraphicImpl;
class GraphicsOverlayImpl;
class SceneViewImpl;

// Whether a graphic shows within a tolerance (DIPs) of a screen point of a scene view as the view draws it:
// markers and scene symbols where they show on the screen, lines and areas as projected. Identify asks it
// for each graphic; it reads the view's ground when asked.
class SceneHitTest
{
public:
    SceneHitTest(const SceneViewImpl &view, const QPointF &at, double tolerance);

    bool operator()(const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic) const;

private:
    const SceneViewImpl *m_view;
    SceneEye m_eye;
    QPointF m_at;
    double m_tolerance;
};

} // namespace QGVImpl
