/*
 * Carries three maps of export parameters, for tile caches, vector tiles and geodatabases, to the
 * offline map generation. The class does no lookup or check itself. The getters return their map
 * by value, so an entry added to a returned map counts only once the map is handed back to the
 * setter, which replaces the former map as a whole.
 */
#pragma once

#include "ObjectImpl.h"
#include "OfflineMapParametersKeyImpl.h"

#include <memory>

namespace QGVImpl {

class ExportTileCacheParametersImpl;
class ExportVectorTilesParametersImpl;
class GenerateGeodatabaseParametersImpl;

// The per-layer and per-table parameters a generation uses in place of its own choice.
class GenerateOfflineMapParameterOverridesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateOfflineMapParameterOverridesImpl();
    ~GenerateOfflineMapParameterOverridesImpl() override;

    OfflineParametersMap<ExportTileCacheParametersImpl> exportTileCacheParameters() const { return m_tiles; }
    void setExportTileCacheParameters(const OfflineParametersMap<ExportTileCacheParametersImpl> &map)
    {
        m_tiles = map;
    }
    OfflineParametersMap<ExportVectorTilesParametersImpl> exportVectorTilesParameters() const
    {
        return m_vectorTiles;
    }
    void setExportVectorTilesParameters(const OfflineParametersMap<ExportVectorTilesParametersImpl> &map)
    {
        m_vectorTiles = map;
    }
    OfflineParametersMap<GenerateGeodatabaseParametersImpl> generateGeodatabaseParameters() const
    {
        return m_geodatabases;
    }
    void setGenerateGeodatabaseParameters(const OfflineParametersMap<GenerateGeodatabaseParametersImpl> &map)
    {
        m_geodatabases = map;
    }

private:
    OfflineParametersMap<ExportTileCacheParametersImpl> m_tiles;
    OfflineParametersMap<ExportVectorTilesParametersImpl> m_vectorTiles;
    OfflineParametersMap<GenerateGeodatabaseParametersImpl> m_geodatabases;
};

} // namespace QGVImpl

// Lets the shared pointer travel in a QVariant. The macro specializes a Qt template, so it has to
// stand outside the namespace.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl>)
