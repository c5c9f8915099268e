/*
 * Builds a tiling scheme from its parsed capabilities; the spatial reference comes first, since it
 * decides the axis order of both the extent and the matrix corners.
 */
#include "WmtsTileMatrixSetImpl.h"

#include "EnvelopeImpl.h"
#include "OgcCapabilities.h"
#include "SpatialReferenceImpl.h"
#include "WmtsTileMatrixImpl.h"

namespace QGVImpl {

WmtsTileMatrixSetImpl::WmtsTileMatrixSetImpl() = default;

WmtsTileMatrixSetImpl::WmtsTileMatrixSetImpl(const WmtsTileMatrixSetCapabilities &set)
    : m_id(set.id)
    , m_title(set.title)
    , m_description(set.abstract)
    , m_keywords(set.keywords)
    , m_wellKnownScaleSetId(set.wellKnownScaleSet)
{
    // Without a positive code the reference stays null, so latitudeFirst is false and the numbers
    // keep their written order.
    if (set.spatialReference > 0) {
        m_spatialReference = set.spatialReference == 4326
            ? SpatialReferenceImpl::wgs84()
            : std::make_shared<SpatialReferenceImpl>(set.spatialReference);
    }
    // EPSG's geographic references name latitude first; CRS84 and projected ones x first.
    const bool latitudeFirst
        = m_spatialReference && m_spatialReference->isGeographic() && !set.longitudeFirst;
    if (set.boundingBox.valid) {
        OgcBox box = set.boundingBox;
        // Corners 40, 5 and 50, 15 written latitude first become x 5 to 15 and y 40 to 50.
        if (latitudeFirst)
            box = { true, box.yMin, box.xMin, box.yMax, box.xMax };
        m_extent = std::make_shared<EnvelopeImpl>(box.xMin, box.yMin, box.xMax, box.yMax, m_spatialReference);
    }
    for (const auto &matrix : set.tileMatrices)
        m_tileMatrices.append(std::make_shared<WmtsTileMatrixImpl>(matrix, latitudeFirst));
}

WmtsTileMatrixSetImpl::~WmtsTileMatrixSetImpl() = default;

} // namespace QGVImpl
