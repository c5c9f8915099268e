/*
 * Converts the decoded layers of a tile into map features. Each feature's flat point list is cut
 * into parts, scaled from tile units into the map rectangle, and built into the geometry its type
 * asks for. The attributes are looked up through the feature's layer, and all geometries share the
 * given spatial reference.
 */
#include "VectorTileFeatures.h"

#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "VectorTile.h"

namespace QGVImpl {

QList<std::shared_ptr<FeatureImpl>> vectorTileFeatures(
    const VectorTile &tile, const QRectF &mapRect, const std::shared_ptr<SpatialReferenceImpl> &reference)
{
    using Type = VectorTile::GeometryType;
    QList<std::shared_ptr<FeatureImpl>> features;
    for (const VectorTile::Layer &layer : tile.layers) {
        // Tile units run downwards from the tile's top.
        const double unitX = mapRect.width() / layer.extent;
        // The division needs an extent above 0. With an extent of 4096 and a rectangle 1024 map
        // units high, a tile unit is 0.25 map units.
        const double unitY = mapRect.height() / layer.extent;
        // The rectangle's y is its lower edge, so tile y 0 lands on y + height and a tile y equal
        // to the extent lands on y.
        const double top = mapRect.y() + mapRect.height();
        for (const VectorTile::Feature &feature : layer.features) {
            if (feature.type == Type::Unknown || feature.points.isEmpty())
                continue;
            QVector<GeometryModel::Path> parts;
            int start = 0;
            // Ends are exclusive: ends of 3 and 7 give points 0 to 2 and 3 to 6. The second bound
            // in the inner loop keeps an end past the list from reading outside it.
            for (const int end : feature.partEnds) {
                GeometryModel::Path path;
                for (int i = start; i < end && i < feature.points.size(); ++i) {
                    Vertex vertex;
                    vertex.x = mapRect.x() + feature.points.at(i).x() * unitX;
                    vertex.y = top - feature.points.at(i).y() * unitY;
                    path.append(vertex);
                }
                if (!path.isEmpty())
                    parts.append(path);
                // Moves on even when the part was empty and dropped, or the next part would begin
                // too early.
                start = end;
            }
            if (parts.isEmpty())
                continue;
            GeometryModel model;
            if (feature.type == Type::Point) {
                // Each point arrives as a part of its own, so the parts are joined before they are
                // counted.
                GeometryModel::Path points;
                for (const auto &part : qAsConst(parts))
                    points += part;
                model = points.size() == 1 ? GeometryModel::point(points.first())
                                           : GeometryModel::multipoint(points, false, false);
            } else if (feature.type == Type::LineString) {
                model = GeometryModel::polyline(parts, false, false);
            } else {
                model = GeometryModel::polygon(parts, false, false);
            }
            auto attributes = std::make_shared<AttributeListImpl>();
            // The map is sorted by key, so attributes come in key order and not in the order of
            // the tags.
            const QVariantMap values = layer.attributes(feature);
            QList<QPair<QString, QVariant>> entries;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                entries.append({ it.key(), it.value() });
            attributes->coreSet(entries);
            features.append(
                std::make_shared<FeatureImpl>(nullptr, attributes, GeometryImpl::create(model, reference)));
        }
    }
    return features;
}

} // namespace QGVImpl
