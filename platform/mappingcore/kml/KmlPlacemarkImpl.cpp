/*
 * Keeps a placemark's KML geometries together with the geometry and extent derived from them, and
 * classifies them as a graphic type. setGeometries() stores the list and derives the rest from it
 * in one go; graphicType() later answers from that stored list and the multi flag. setGeometry()
 * swaps the geo element's geometry alone and signals the change.
 */
#include "KmlPlacemarkImpl.h"

#include "AttributeListImpl.h"
#include "EnvelopeImpl.h"
#include "GeometryImpl.h"
#include "KmlGeometryImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::KmlGeometryType;
using Qelvo::TerrikRuntime::KmlGraphicType;

KmlPlacemarkImpl::KmlPlacemarkImpl()
    : KmlNodeImpl(Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlPlacemark)
    , m_attributes(std::make_shared<AttributeListImpl>())
{ }

KmlPlacemarkImpl::~KmlPlacemarkImpl() = default;

KmlGraphicType KmlPlacemarkImpl::graphicType() const
{
    if (m_geometries.isEmpty())
        return KmlGraphicType::KmlGraphicTypeNone;
    // Tested before the geometry's own type, so a MultiGeometry holding a single point still
    // answers MultiGeometry.
    if (m_multiGeometry)
        return KmlGraphicType::KmlGraphicTypeMultiGeometry;
    const auto &only = m_geometries.first();
    const bool extruded = only->isExtruded();
    switch (only->type()) {
    case KmlGeometryType::KmlGeometryTypePoint:
        return extruded ? KmlGraphicType::KmlGraphicTypeExtrudedPoint : KmlGraphicType::KmlGraphicTypePoint;
    case KmlGeometryType::KmlGeometryTypePolyline:
        return extruded ? KmlGraphicType::KmlGraphicTypeExtrudedPolyline
                        : KmlGraphicType::KmlGraphicTypePolyline;
    case KmlGeometryType::KmlGeometryTypePolygon:
        return extruded ? KmlGraphicType::KmlGraphicTypeExtrudedPolygon
                        : KmlGraphicType::KmlGraphicTypePolygon;
    case KmlGeometryType::KmlGeometryTypeModel:
        return KmlGraphicType::KmlGraphicTypeModel;
    default:
        return KmlGraphicType::KmlGraphicTypeUnknown;
    }
}

void KmlPlacemarkImpl::setGeometries(
    const QList<std::shared_ptr<KmlGeometryImpl>> &geometries, bool multiGeometry)
{
    m_geometries = geometries;
    m_multiGeometry = multiGeometry;
    m_geometry = geometries.isEmpty() ? nullptr : geometries.first()->geometry();
    // The inverted infinite bounds give way to the first box: (1, 2, 3, 4) and (0, 3, 5, 6) end as
    // (0, 2, 5, 6).
    double xMin = qInf(), yMin = qInf(), xMax = -qInf(), yMax = -qInf();
    bool any = false;
    for (const auto &kmlGeometry : geometries) {
        double a, b, c, d;
        if (!kmlGeometry->geometry() || !kmlGeometry->geometry()->xyBox(&a, &b, &c, &d))
            continue;
        any = true;
        xMin = qMin(xMin, a);
        yMin = qMin(yMin, b);
        xMax = qMax(xMax, c);
        yMax = qMax(yMax, d);
    }
    // With no box found the bounds are still infinite, so the extent is cleared instead.
    setExtent(any ? std::make_shared<EnvelopeImpl>(xMin, yMin, xMax, yMax, SpatialReferenceImpl::wgs84())
                  : nullptr);
}

void KmlPlacemarkImpl::setGeometry(const std::shared_ptr<GeometryImpl> &geometry)
{
    // The KML geometries and the extent stay as they are, so graphicType() does not follow this
    // change.
    m_geometry = geometry;
    emit geometryChanged();
}

} // namespace QGVImpl
