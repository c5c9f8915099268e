#pragma once

#include <QList>
#include <QRectF>

#include <memory>

namespace QGVImpl {

class FeatureImpl;
class SpatialReferenceImpl;
class VectorTile;

// The features of a decoded vector tile as features of no table: the tile's attributes, and geometries
// placed on the map over the tile's rectangle (map units, y up): points as a point (one) or a multipoint,
// lines as polylines, rings as polygons. Layers bottom first, features in the tile's order; features of
// unknown type or without vertices are left out.
QList<std::shared_ptr<FeatureImpl>> vectorTileFeatures(
    const VectorTile &tile, const QRectF &mapRect, const std::shared_ptr<SpatialReferenceImpl> &reference);

} // namespace QGVImpl
