#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class SpatialReferenceImpl;
class TileInfoImpl;

// The description of one sublayer of a map service, as the service gave it.
class MapServiceSublayerInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    MapServiceSublayerInfoImpl(qint64 id, const QString &name, qint64 parentId, bool defaultVisibility,
        double minScale, double maxScale, const QUrl &url);
    ~MapServiceSublayerInfoImpl() override;

    qint64 id() const { return m_id; }
    QString name() const { return m_name; }
    qint64 parentId() const { return m_parentId; }
    bool defaultVisibility() const { return m_defaultVisibility; }
    double minScale() const { return m_minScale; }
    double maxScale() const { return m_maxScale; }
    // The service's URL followed by the sublayer's id.
    QUrl url() const { return m_url; }

private:
    qint64 m_id;
    QString m_name;
    qint64 m_parentId;
    bool m_defaultVisibility;
    double m_minScale;
    double m_maxScale;
    QUrl m_url;
};

// The description of a map service, as read from its URL (MapServiceDescription).
class MapServiceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    MapServiceInfoImpl();
    ~MapServiceInfoImpl() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    QString mapName() const { return m_mapName; }
    void setMapName(const QString &name) { m_mapName = name; }
    QString serviceDescription() const { return m_serviceDescription; }
    void setServiceDescription(const QString &description) { m_serviceDescription = description; }
    QString attribution() const { return m_attribution; }
    void setAttribution(const QString &attribution) { m_attribution = attribution; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr) { m_spatialReference = sr; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    void setFullExtent(const std::shared_ptr<EnvelopeImpl> &extent) { m_fullExtent = extent; }
    std::shared_ptr<TileInfoImpl> tileInfo() const { return m_tileInfo; }
    void setTileInfo(const std::shared_ptr<TileInfoImpl> &tileInfo) { m_tileInfo = tileInfo; }
    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> layerInfos() const { return m_layerInfos; }
    void setLayerInfos(const QList<std::shared_ptr<MapServiceSublayerInfoImpl>> &infos)
    {
        m_layerInfos = infos;
    }
    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> tableInfos() const { return m_tableInfos; }
    void setTableInfos(const QList<std::shared_ptr<MapServiceSublayerInfoImpl>> &infos)
    {
        m_tableInfos = infos;
    }

private:
    QUrl m_url;
    QString m_mapName;
    QString m_serviceDescription;
    QString m_attribution;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    std::shared_ptr<TileInfoImpl> m_tileInfo;
    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> m_layerInfos;
    QList<std::shared_ptr<MapServiceSublayerInfoImpl>> m_tableInfos;
};

} // namespace QGVImpl
