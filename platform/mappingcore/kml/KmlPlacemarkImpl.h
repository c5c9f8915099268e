#pragma once

#include "FeatureImpl.h"
#include "KmlNodeImpl.h"

#include <QList>

#include <memory>

namespace QGVImpl {

class AttributeListImpl;
class GeometryImpl;
class KmlGeometryImpl;

// A placemark: its KML geometries, the geometry it stands for as a geo element (its first geometry, also
// of a MultiGeometry; the extent covers them all) and its ExtendedData as attributes (texts).
class KmlPlacemarkImpl : public KmlNodeImpl, public GeoElementImpl
{
    Q_OBJECT

public:
    KmlPlacemarkImpl();
    ~KmlPlacemarkImpl() override;

    Qelvo::TerrikRuntime::KmlGraphicType graphicType() const;
    QList<std::shared_ptr<KmlGeometryImpl>> geometries() const { return m_geometries; }
    void setGeometries(const QList<std::shared_ptr<KmlGeometryImpl>> &geometries, bool multiGeometry);

    std::shared_ptr<AttributeListImpl> attributes() const override { return m_attributes; }
    std::shared_ptr<GeometryImpl> geometry() const override { return m_geometry; }
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) override;

signals:
    void geometryChanged();

private:
    std::shared_ptr<AttributeListImpl> m_attributes;
    std::shared_ptr<GeometryImpl> m_geometry;
    QList<std::shared_ptr<KmlGeometryImpl>> m_geometries;
    bool m_multiGeometry = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::KmlPlacemarkImpl>)
