#pragma once

#include "ServiceImageTiledLayerImpl.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class PortalImpl;

// Bing Maps imagery and road tiles. Loading asks the imagery metadata service,
// GET <endpoint>/Imagery/Metadata/<Aerial|AerialWithLabels|Road>?key=…&culture=…&uriScheme=https, at the
// public endpoint unless the environment variable PALLORA_BING_METADATA_URL names another. The first
// resource of the first resource set gives the tile URL template, its subdomains and the zoom levels,
// placed on the Web Mercator grid of 256-pixel tiles over the whole world. An empty key fails at once; an
// HTTP error fails with the service's errorDetails. The key goes only into the metadata request's query,
// which no error text or log line shows.
class BingMapsLayerImpl : public ServiceImageTiledLayerImpl
{
    Q_OBJECT

public:
    using Style = Qelvo::TerrikRuntime::BingMapsLayerStyle;

    // What the metadata answer gives.
    struct Metadata
    {
        QString imageUrl;
        QStringList subdomains;
        int zoomMin = 1;
        int zoomMax = 21;
    };

    BingMapsLayerImpl();
    ~BingMapsLayerImpl() override;

    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return Qelvo::TerrikRuntime::LayerType::LayerTypeBingMapsLayer;
    }

    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    QString culture() const { return m_culture; }
    void setCulture(const QString &culture) { m_culture = culture; }
    Style style() const { return m_style; }
    void setStyle(Style style) { m_style = style; }
    std::shared_ptr<PortalImpl> portal() const { return m_portal; }
    void setPortal(const std::shared_ptr<PortalImpl> &portal) { m_portal = portal; }

    // The tile's URL once loaded: the template with the quadkey of level digits, the subdomain
    // (row + column) mod count and the culture; empty before loading.
    QUrl tileUrl(int level, int row, int column) const;
    static QString quadkey(int level, int row, int column);

    // Reads a metadata answer; false with the reason (the service's errorDetails when it gives them).
    static bool readMetadata(const QByteArray &json, Metadata *metadata, QString *error);

protected:
    void loadContent(const LoadDone &done) override;
    void fetchTile(const std::shared_ptr<TileKeyImpl> &key) override;

private:
    QString m_key;
    QString m_culture = QStringLiteral("en-US");
    Style m_style = Style::BingMapsLayerStyleAerial;
    std::shared_ptr<PortalImpl> m_portal;
    Metadata m_metadata;
    bool m_hasMetadata = false;
};

} // namespace QGVImpl
