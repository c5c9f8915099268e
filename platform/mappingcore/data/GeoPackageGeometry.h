#pragma once

#include "GeometryModel.h"

#include <QByteArray>
#include <QString>

namespace QGVImpl {

// GeoPackage binary geometries: the "GP" header (version 0, flags, srs_id, optional envelope) followed by
// ISO WKB of points, line strings, polygons and their multi kinds, with Z, M or both. Polylines are written
// as multi line strings, polygons as one polygon of all their rings.
class GeoPackageGeometry
{
public:
    GeoPackageGeometry() = delete;

    // False for a blob that is not a whole, well-formed GeoPackage geometry of a kind the core knows.
    static bool decode(const QByteArray &blob, GeometryModel *model, int *srsId);
    // The same over bytes held elsewhere (a statement's column, a block of rows), without a copy.
    static bool decode(const char *blob, int size, GeometryModel *model, int *srsId);
    // The x and y of a blob that decode reads as one point (NaN for an empty one), without making its
    // model; false for every other blob.
    static bool pointXY(const QByteArray &blob, double *x, double *y);
    static bool pointXY(const char *blob, int size, double *x, double *y);
    // Empty for a model of no kind.
    static QByteArray encode(const GeometryModel &model, int srsId);
    // The geometry type name gpkg_geometry_columns gives a column of geometries of a type, as encode
    // writes them (envelopes as polygons); GEOMETRY for any other type.
    static QString typeName(Qelvo::TerrikRuntime::GeometryType type);
};

} // namespace QGVImpl
