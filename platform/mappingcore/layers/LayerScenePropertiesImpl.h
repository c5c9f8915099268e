#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// How the content of a layer or graphics overlay is placed on a scene's surface; draped at first.
class LayerScenePropertiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LayerScenePropertiesImpl();
    ~LayerScenePropertiesImpl() override;

    Qelvo::TerrikRuntime::SurfacePlacement surfacePlacement() const { return m_surfacePlacement; }
    void setSurfacePlacement(Qelvo::TerrikRuntime::SurfacePlacement placement)
    {
        m_surfacePlacement = placement;
    }

private:
    Qelvo::TerrikRuntime::SurfacePlacement m_surfacePlacement
        = Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementDraped;
};

} // namespace QGVImpl
