#pragma once

#include "CoreEnums.h"
#include "GdalAccess.h"
#include "LoadableImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class RasterFunctionImpl;
class SpatialReferenceImpl;

// A raster read from a file with GDAL (GdalAccess), optionally through a raster function. Loading opens the
// file read-only off the GUI thread and keeps its cells; the load error names the path and GDAL's reason.
// With a raster function, the function's inputs are the rasters set on its arguments, and the raster's own
// path feeds the first input that has none. Extent, spatial reference (WKT through PROJ), bands and no-data
// come from the file once loaded.
class RasterImpl : public LoadableImpl
{
    Q_OBJECT

public:
    RasterImpl();
    explicit RasterImpl(const QString &path);
    ~RasterImpl() override;

    virtual Qelvo::TerrikRuntime::RasterType rasterType() const
    {
        return Qelvo::TerrikRuntime::RasterType::RasterTypeRaster;
    }

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    std::shared_ptr<RasterFunctionImpl> rasterFunction() const { return m_rasterFunction; }
    void setRasterFunction(const std::shared_ptr<RasterFunctionImpl> &function)
    {
        m_rasterFunction = function;
    }

    // Null until loaded.
    std::shared_ptr<const RasterContent> content() const { return m_content; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }

protected:
    void loadContent(const LoadDone &done) override;
    // For kinds that learn their placement elsewhere (a service's description).
    void setPlacement(
        const std::shared_ptr<EnvelopeImpl> &extent, const std::shared_ptr<SpatialReferenceImpl> &reference)
    {
        m_extent = extent;
        m_spatialReference = reference;
    }
    // For a raster that is one tile table of a GeoPackage file at path: read instead of the whole file.
    void setGeoPackageTable(const QString &table) { m_geoPackageTable = table; }
    // Ends a load on the GUI thread: keeps the cells and their placement, or fails naming the path.
    void finishLoad(
        const LoadDone &done, const std::shared_ptr<RasterContent> &content, const QString &error);

private:
    QString m_path;
    QString m_geoPackageTable;
    std::shared_ptr<RasterFunctionImpl> m_rasterFunction;
    std::shared_ptr<const RasterContent> m_content;
    std::shared_ptr<EnvelopeImpl> m_extent;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl
