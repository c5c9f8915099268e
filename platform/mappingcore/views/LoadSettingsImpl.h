#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

// How a map or scene loads its feature layers: the preferred rendering mode per geometry kind (automatic
// by default) and whether advanced symbology is used (true by default).
class LoadSettingsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using FeatureRenderingMode = Qelvo::TerrikRuntime::FeatureRenderingMode;

    LoadSettingsImpl();
    ~LoadSettingsImpl() override;

    FeatureRenderingMode preferredPointFeatureRenderingMode() const { return m_point; }
    void setPreferredPointFeatureRenderingMode(FeatureRenderingMode mode) { m_point = mode; }
    FeatureRenderingMode preferredPolylineFeatureRenderingMode() const { return m_polyline; }
    void setPreferredPolylineFeatureRenderingMode(FeatureRenderingMode mode) { m_polyline = mode; }
    FeatureRenderingMode preferredPolygonFeatureRenderingMode() const { return m_polygon; }
    void setPreferredPolygonFeatureRenderingMode(FeatureRenderingMode mode) { m_polygon = mode; }
    bool useAdvancedSymbology() const { return m_advancedSymbology; }
    void setUseAdvancedSymbology(bool use) { m_advancedSymbology = use; }

private:
    FeatureRenderingMode m_point = FeatureRenderingMode::FeatureRenderingModeAutomatic;
    FeatureRenderingMode m_polyline = FeatureRenderingMode::FeatureRenderingModeAutomatic;
    FeatureRenderingMode m_polygon = FeatureRenderingMode::FeatureRenderingModeAutomatic;
    bool m_advancedSymbology = true;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::LoadSettingsImpl>)
