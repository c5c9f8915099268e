#pragma once

#include "FeatureImpl.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class AttributeListImpl;
class GeometryImpl;

// One object of a chart cell as a geo element: its object class acronym, that class's name, the S-57
// attributes it sets and its geometry (WGS 84).
class EncFeatureImpl : public ObjectImpl, public GeoElementImpl
{
    Q_OBJECT

public:
    EncFeatureImpl(const QString &acronym, const std::shared_ptr<AttributeListImpl> &attributes,
        const std::shared_ptr<GeometryImpl> &geometry);
    ~EncFeatureImpl() override;

    QString acronym() const { return m_acronym; }
    // The object class's name; empty for a class GDAL's tables do not know.
    QString description() const;
    // The name of an S-57 attribute; empty when unknown.
    QString attributeDescription(const QString &acronym) const;

    std::shared_ptr<AttributeListImpl> attributes() const override { return m_attributes; }
    std::shared_ptr<GeometryImpl> geometry() const override { return m_geometry; }
    void setGeometry(const std::shared_ptr<GeometryImpl> &geometry) override { m_geometry = geometry; }

private:
    QString m_acronym;
    std::shared_ptr<AttributeListImpl> m_attributes;
    std::shared_ptr<GeometryImpl> m_geometry;
};

} // namespace QGVImpl
