#pragma once

#include "FeatureImpl.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class AttributeListImpl;
class GeometryImpl;

// A place a Web Map Service described for a point on the map (GetFeatureInfo): a geometry and the
// attributes the service gave, as a geo element.
class WmsFeatureImpl : public ObjectImpl, public GeoElementImpl
{
    Q_OBJECT

public:
    WmsFeatureImpl(
        const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry);
    ~WmsFeatureImpl() override;

    std::shared_ptr<AttributeListImpl> attributes() const override { return m_attributes; }
    std::shared_ptr<GeometryImpl> geometry() const override { return m_geometry; }
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) override { m_geometry = geometry; }

private:
    std::shared_ptr<AttributeListImpl> m_attributes;
    std::shared_ptr<GeometryImpl> m_geometry;
};

} // namespace QGVImpl
