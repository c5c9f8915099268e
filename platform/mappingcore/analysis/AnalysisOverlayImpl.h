#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class AnalysisListImpl;
class SurfaceImpl;

// A layer of analyses in a scene view. The view gives the overlay the surface of its scene, and the overlay
// hands it to each of its analyses, also to those added later.
class AnalysisOverlayImpl : public ObjectImpl
{
    Q_OBJECT

public:
    AnalysisOverlayImpl();
    ~AnalysisOverlayImpl() override;

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    std::shared_ptr<AnalysisListImpl> analyses() const { return m_analyses; }

    std::shared_ptr<SurfaceImpl> surface() const { return m_surface; }
    void setSurface(const std::shared_ptr<SurfaceImpl> &surface);

signals:
    void drawingChanged();

private:
    void follow(int index);

    bool m_visible = true;
    std::shared_ptr<AnalysisListImpl> m_analyses;
    std::shared_ptr<SurfaceImpl> m_surface;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::AnalysisOverlayImpl>)
