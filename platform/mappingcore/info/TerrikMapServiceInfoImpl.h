#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class IdInfoImpl;
class MapServiceCapabilitiesImpl;
class ServiceDocumentInfoImpl;
class ServiceTimeInfoImpl;
class SpatialReferenceImpl;
class TileInfoImpl;
class UnitImpl;

// What a map service says of itself. serviceSourceType is numbered as the wrappers' ServiceType. A new one
// (and every member its JSON lacks) reads: NaN scales, -1 for the four limits and the source type, false
// flags, empty texts and lists, no objects.
//
// JSON, as map services write it where they name a member: "mapName", "fullExtent" {xmin, ymin, xmax, ymax},
// "layerInfos" [{id, name, parentId, defaultVisibility, minScale, maxScale}], "tableInfos" [{id, name}],
// "tileInfo" (TileInfoImpl's form, "format" as text). Every other member is named after its getter:
// "url", "capabilities" (a list of names or a text of them), "documentInfo", "initialExtent", "timeInfo",
// "unit" (its wkid), "spatialReference", "attribution", "description", "serviceDescription",
// "serviceSourceType", "supportedImageFormatTypes" (a list or a text split at commas), "tileServers",
// "exportTilesAllowed", "singleFusedMapCache", "supportsDynamicLayers", "maxExportTilesCount",
// "maxImageHeight", "maxImageWidth", "maxRecordCount", "currentVersion" (a number is taken as its text),
// "maxScale", "minScale". Extents and the tile origin without a spatial reference take the service's.
// Layer entries are map service layer id descriptions, table entries plain ones, unless an entry's
// "idInfoType" says otherwise. Other members are kept (unknownJson) and written back; nothing read is
// unsupported.
class TerrikMapServiceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TerrikMapServiceInfoImpl();
    ~TerrikMapServiceInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TerrikMapServiceInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<TerrikMapServiceInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    std::shared_ptr<MapServiceCapabilitiesImpl> capabilities() const { return m_capabilities; }
    std::shared_ptr<ServiceDocumentInfoImpl> documentInfo() const { return m_documentInfo; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    void setFullExtent(const std::shared_ptr<EnvelopeImpl> &extent) { m_fullExtent = extent; }
    std::shared_ptr<EnvelopeImpl> initialExtent() const { return m_initialExtent; }
    std::shared_ptr<TileInfoImpl> tileInfo() const { return m_tileInfo; }
    void setTileInfo(const std::shared_ptr<TileInfoImpl> &tileInfo) { m_tileInfo = tileInfo; }
    std::shared_ptr<ServiceTimeInfoImpl> timeInfo() const { return m_timeInfo; }
    std::shared_ptr<UnitImpl> unit() const { return m_unit; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr) { m_spatialReference = sr; }
    QString attribution() const { return m_attribution; }
    void setAttribution(const QString &attribution) { m_attribution = attribution; }
    QString mapName() const { return m_mapName; }
    void setMapName(const QString &name) { m_mapName = name; }
    QString description() const { return m_description; }
    QString serviceDescription() const { return m_serviceDescription; }
    void setServiceDescription(const QString &description) { m_serviceDescription = description; }
    int serviceSourceType() const { return m_serviceSourceType; }
    QStringList supportedImageFormatTypes() const { return m_supportedImageFormatTypes; }
    QStringList tileServers() const { return m_tileServers; }
    bool exportTilesAllowed() const { return m_exportTilesAllowed; }
    bool singleFusedMapCache() const { return m_singleFusedMapCache; }
    bool supportsDynamicLayers() const { return m_supportsDynamicLayers; }
    int maxExportTilesCount() const { return m_maxExportTilesCount; }
    int maxImageHeight() const { return m_maxImageHeight; }
    int maxImageWidth() const { return m_maxImageWidth; }
    int maxRecordCount() const { return m_maxRecordCount; }
    QString currentVersion() const { return m_currentVersion; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    QList<std::shared_ptr<IdInfoImpl>> layerInfos() const { return m_layerInfos; }
    void setLayerInfos(const QList<std::shared_ptr<IdInfoImpl>> &infos) { m_layerInfos = infos; }
    QList<std::shared_ptr<IdInfoImpl>> tableInfos() const { return m_tableInfos; }
    void setTableInfos(const QList<std::shared_ptr<IdInfoImpl>> &infos) { m_tableInfos = infos; }

protected:
    // Fills this description from the object; what it does not read stays in unknownJson.
    void readJson(const QJsonObject &object);

private:
    QUrl m_url;
    std::shared_ptr<MapServiceCapabilitiesImpl> m_capabilities;
    std::shared_ptr<ServiceDocumentInfoImpl> m_documentInfo;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    std::shared_ptr<EnvelopeImpl> m_initialExtent;
    std::shared_ptr<TileInfoImpl> m_tileInfo;
    std::shared_ptr<ServiceTimeInfoImpl> m_timeInfo;
    std::shared_ptr<UnitImpl> m_unit;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    QString m_attribution;
    QString m_mapName;
    QString m_description;
    QString m_serviceDescription;
    int m_serviceSourceType = -1;
    QStringList m_supportedImageFormatTypes;
    QStringList m_tileServers;
    bool m_exportTilesAllowed = false;
    bool m_singleFusedMapCache = false;
    bool m_supportsDynamicLayers = false;
    int m_maxExportTilesCount = -1;
    int m_maxImageHeight = -1;
    int m_maxImageWidth = -1;
    int m_maxRecordCount = -1;
    QString m_currentVersion;
    double m_maxScale;
    double m_minScale;
    QList<std::shared_ptr<IdInfoImpl>> m_layerInfos;
    QList<std::shared_ptr<IdInfoImpl>> m_tableInfos;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikMapServiceInfoImpl>)
