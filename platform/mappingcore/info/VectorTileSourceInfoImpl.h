#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class LevelOfDetailImpl;
class PointImpl;
class SpatialReferenceImpl;
class VectorTileStyleImpl;

// What a vector tile source says of itself. A value. A new one has no URL, name, style, extents, origin,
// spatial reference or levels, scales 0, no export (0 tiles).
//
// JSON: members named after the getters: "url", "name", "version", "defaultStyle" (VectorTileStyleImpl's
// form), "defaultStyleUrl", "exportTilesAllowed", "maxExportTilesCount", "minScale", "maxScale",
// "spatialReference" (the landed form), "fullExtent", "initialExtent" and "origin" (the landed geometry
// form; without a spatial reference of their own they take the description's), "levelsOfDetail" [{"level",
// "resolution", "scale"}]. Other members are kept (unknownJson) and written back.
class VectorTileSourceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    VectorTileSourceInfoImpl();
    ~VectorTileSourceInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<VectorTileSourceInfoImpl> fromJson(const QString &json);
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QUrl url() const { return m_url; }
    QString name() const { return m_name; }
    QString version() const { return m_version; }
    std::shared_ptr<VectorTileStyleImpl> defaultStyle() const { return m_defaultStyle; }
    QUrl defaultStyleUrl() const { return m_defaultStyleUrl; }
    bool exportTilesAllowed() const { return m_exportTilesAllowed; }
    int maxExportTilesCount() const { return m_maxExportTilesCount; }
    double minScale() const { return m_minScale; }
    double maxScale() const { return m_maxScale; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    std::shared_ptr<EnvelopeImpl> initialExtent() const { return m_initialExtent; }
    std::shared_ptr<PointImpl> origin() const { return m_origin; }
    QList<std::shared_ptr<LevelOfDetailImpl>> levelsOfDetail() const { return m_levelsOfDetail; }

private:
    QUrl m_url;
    QString m_name;
    QString m_version;
    std::shared_ptr<VectorTileStyleImpl> m_defaultStyle;
    QUrl m_defaultStyleUrl;
    bool m_exportTilesAllowed = false;
    int m_maxExportTilesCount = 0;
    double m_minScale = 0;
    double m_maxScale = 0;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    std::shared_ptr<EnvelopeImpl> m_initialExtent;
    std::shared_ptr<PointImpl> m_origin;
    QList<std::shared_ptr<LevelOfDetailImpl>> m_levelsOfDetail;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::VectorTileSourceInfoImpl>)
