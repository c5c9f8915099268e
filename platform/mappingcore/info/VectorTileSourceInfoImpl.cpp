/*
 * Reads the description of a vector tile source from JSON text and writes it back. fromJson takes
 * each known member out of the parsed object, and what is left becomes the unknown part that
 * toJson starts from. The spatial reference has to be read before the extents and the origin,
 * because vectorTileGeometry lends it to a geometry that has none. A missing member or one of the
 * wrong JSON type does not fail the read; it leaves an empty, zero, false or null value.
 */
#include "VectorTileSourceInfoImpl.h"

#include "EnvelopeImpl.h"
#include "GeometryImpl.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "VectorTileStyleImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

namespace {

// A geometry member in the landed form; one without a spatial reference takes the description's.
std::shared_ptr<GeometryImpl> vectorTileGeometry(
    const QJsonValue &value, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    if (!value.isObject())
        return nullptr;
    // GeometryImpl reads text, so the object is serialised again before it is passed on.
    auto geometry = GeometryImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    // A geometry's own spatial reference wins. One without is made again from its model with the
    // description's reference; if the description has none either, the geometry is returned as it
    // was read.
    if (geometry && !geometry->spatialReference() && spatialReference)
        geometry = GeometryImpl::create(geometry->model(), spatialReference);
    return geometry;
}

QJsonValue vectorTileGeometryJson(const std::shared_ptr<GeometryImpl> &geometry)
{
    // A null geometry gives a JSON null. toJson tests each pointer before calling, so an absent
    // geometry is left out rather than written as null.
    return geometry ? QJsonValue(QJsonDocument::fromJson(geometry->toJson().toUtf8()).object())
                    : QJsonValue();
}

} // namespace

VectorTileSourceInfoImpl::VectorTileSourceInfoImpl() = default;

VectorTileSourceInfoImpl::~VectorTileSourceInfoImpl() = default;

std::shared_ptr<VectorTileSourceInfoImpl> VectorTileSourceInfoImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Malformed text parses to a null document, which is not an object either, so it ends here
    // just like an array.
    if (!document.isObject())
        return nullptr;
    QJsonObject object = document.object();
    auto info = std::make_shared<VectorTileSourceInfoImpl>();
    info->m_url = QUrl(object.take(QStringLiteral("url")).toString());
    info->m_name = object.take(QStringLiteral("name")).toString();
    info->m_version = object.take(QStringLiteral("version")).toString();
    const QJsonValue style = object.take(QStringLiteral("defaultStyle"));
    // Anything but an object leaves the style null. The member has been taken out by then, so it
    // does not turn up among the unknown ones.
    if (style.isObject())
        info->m_defaultStyle = VectorTileStyleImpl::fromJsonObject(style.toObject());
    info->m_defaultStyleUrl = QUrl(object.take(QStringLiteral("defaultStyleUrl")).toString());
    info->m_exportTilesAllowed = object.take(QStringLiteral("exportTilesAllowed")).toBool();
    // toInt gives 0 for a number that is not whole: 512 is read as 512, but 12.5 as 0, not 12.
    info->m_maxExportTilesCount = object.take(QStringLiteral("maxExportTilesCount")).toInt();
    info->m_minScale = object.take(QStringLiteral("minScale")).toDouble();
    info->m_maxScale = object.take(QStringLiteral("maxScale")).toDouble();
    const QJsonValue reference = object.take(QStringLiteral("spatialReference"));
    if (reference.isObject()) {
        info->m_spatialReference = SpatialReferenceImpl::fromJson(
            QString::fromUtf8(QJsonDocument(reference.toObject()).toJson(QJsonDocument::Compact)));
    }
    // The cast gives null for a geometry of another kind, so a point stated as the full extent
    // counts as no extent.
    info->m_fullExtent = std::dynamic_pointer_cast<EnvelopeImpl>(
        vectorTileGeometry(object.take(QStringLiteral("fullExtent")), info->m_spatialReference));
    info->m_initialExtent = std::dynamic_pointer_cast<EnvelopeImpl>(
        vectorTileGeometry(object.take(QStringLiteral("initialExtent")), info->m_spatialReference));
    info->m_origin = std::dynamic_pointer_cast<PointImpl>(
        vectorTileGeometry(object.take(QStringLiteral("origin")), info->m_spatialReference));
    const QJsonArray levels = object.take(QStringLiteral("levelsOfDetail")).toArray();
    for (const QJsonValue &level : levels) {
        // An entry that is not an object becomes an empty one and still adds a level, with level
        // 0, resolution 0 and scale 0. Other members inside an entry are not kept.
        const QJsonObject entry = level.toObject();
        info->m_levelsOfDetail.append(
            std::make_shared<LevelOfDetailImpl>(entry.value(QStringLiteral("level")).toInt(),
                entry.value(QStringLiteral("resolution")).toDouble(),
                entry.value(QStringLiteral("scale")).toDouble()));
    }
    // This has to follow the last take. A known member still in the object would count as unknown,
    // and toJson would write it even when its pointer is null.
    info->m_unknownJson = object;
    return info;
}

QString VectorTileSourceInfoImpl::toJson() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("url"), m_url.toString());
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("version"), m_version);
    // Parts held by pointer are written only when set, the plain values in every case. A new
    // object gives "url":"", "minScale":0 and "levelsOfDetail":[], but no "defaultStyle" or
    // "fullExtent".
    if (m_defaultStyle)
        object.insert(QStringLiteral("defaultStyle"), m_defaultStyle->toJsonObject());
    object.insert(QStringLiteral("defaultStyleUrl"), m_defaultStyleUrl.toString());
    object.insert(QStringLiteral("exportTilesAllowed"), m_exportTilesAllowed);
    object.insert(QStringLiteral("maxExportTilesCount"), m_maxExportTilesCount);
    object.insert(QStringLiteral("minScale"), m_minScale);
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    if (m_fullExtent)
        object.insert(QStringLiteral("fullExtent"), vectorTileGeometryJson(m_fullExtent));
    if (m_initialExtent)
        object.insert(QStringLiteral("initialExtent"), vectorTileGeometryJson(m_initialExtent));
    if (m_origin)
        object.insert(QStringLiteral("origin"), vectorTileGeometryJson(m_origin));
    QJsonArray levels;
    // No null test is needed: only fromJson fills the list, with objects it has just made.
    for (const auto &level : m_levelsOfDetail) {
        levels.append(QJsonObject { { QStringLiteral("level"), level->level() },
            { QStringLiteral("resolution"), level->resolution() },
            { QStringLiteral("scale"), level->scale() } });
    }
    object.insert(QStringLiteral("levelsOfDetail"), levels);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace QGVImpl
