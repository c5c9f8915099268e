#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class SurfaceImpl;

// Base of the analyses a scene view draws over its scene. An analysis computes over the surface of the scene
// shown by the view its overlay is in; outside any view it has no surface and computes nothing that needs
// one. drawingChanged follows every change a view must draw again for.
class AnalysisImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit AnalysisImpl(Qelvo::TerrikRuntime::AnalysisType type);
    ~AnalysisImpl() override;

    Qelvo::TerrikRuntime::AnalysisType analysisType() const { return m_type; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    std::shared_ptr<SurfaceImpl> surface() const { return m_surface; }
    // Called by the overlay as it joins or leaves a view, or the view's scene changes.
    void setSurface(const std::shared_ptr<SurfaceImpl> &surface);

signals:
    void drawingChanged();

protected:
    // The surface changed, or finished loading.
    virtual void surfaceChanged() { }

private:
    const Qelvo::TerrikRuntime::AnalysisType m_type;
    bool m_visible = true;
    std::shared_ptr<SurfaceImpl> m_surface;
    QMetaObject::Connection m_surfaceLoaded;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::AnalysisImpl>)
