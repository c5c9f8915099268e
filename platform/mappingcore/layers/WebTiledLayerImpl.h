#pragma once

#include "ServiceImageTiledLayerImpl.h"

#include <QString>
#include <QStringList>

namespace QGVImpl {

// A tiled layer whose tile URLs come from a template: "{level}", "{row}" and "{col}" are the tile's key and
// "{subDomain}" one of the sub-domains, taken in turn by (row + column) modulo their number. Tiles are
// fetched as the service image tiled layer fetches a URL. The tiling is Web Mercator: 256-pixel tiles,
// levels 0 to 23, origin (-20037508.342789244, 20037508.342789244), resolution 156543.03392804097 / 2^level,
// the Mercator world as extent. Loading fails when the template lacks "{level}", "{row}" or "{col}", or
// names "{subDomain}" without sub-domains.
class WebTiledLayerImpl : public ServiceImageTiledLayerImpl
{
    Q_OBJECT

public:
    WebTiledLayerImpl();
    ~WebTiledLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeWebTiledLayer;
    }

    QString templateUrl() const { return m_templateUrl; }
    void setTemplateUrl(const QString &templateUrl) { m_templateUrl = templateUrl; }
    QStringList subDomains() const { return m_subDomains; }
    void setSubDomains(const QStringList &subDomains) { m_subDomains = subDomains; }

    // The template filled for one tile.
    QString tileUrl(int level, int row, int column) const;

protected:
    void fetchTile(const std::shared_ptr<TileKeyImpl> &key) override;
    void loadContent(const LoadDone &done) override;

private:
    QString m_templateUrl;
    QStringList m_subDomains;
};

// The OpenStreetMap tile service as a web tiled layer: its standard template and attribution preset.
class OpenStreetMapLayerImpl : public WebTiledLayerImpl
{
    Q_OBJECT

public:
    static constexpr const char *StandardTemplate
        = "https://{subDomain}.tile.openstreetmap.org/{level}/{col}/{row}.png";

    OpenStreetMapLayerImpl();
    ~OpenStreetMapLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeOpenStreetMapLayer;
    }
};

} // namespace QGVImpl
