#pragma once

#include "ST_Geometry.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// The ST_ SQL functions that every SQLite connection of a SqlDatabase carries. Geometries travel as
// blobs: arguments are read as GeoPackage, WKB or EWKB, results are written as GeoPackage blobs. An
// unreadable geometry fails the statement with the handler's signature; values that cannot be
// computed are NULL.
class ST_Functions
{
public:
    // Every geometry result is written in this form.
    static constexpr ST_Geometry::BinaryFormat m_BinaryFormat = ST_Geometry::GeoPackage;

    // Registers them on the connection; SQLite's result code of the last registration.
    int registerFunctions(sqlite3 *connection);

    // The geometry of an argument; null for NULL (no result set) and for a value that is no geometry
    // (the statement fails with `errorText`).
    static ST_GeometryPointer toGeometry(
        sqlite3_context *context, sqlite3_value *value, const QString &errorText);
    // NULL for no geometry; a kind without a binary form fails the statement, naming `function`.
    static void setResult(sqlite3_context *context, const ST_GeometryPointer &geometry, const char *function);

    static void _ST_Point(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_IsEmpty(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_GeometryType(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Dimension(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_SRID(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Is3d(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_IsMeasured(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_X(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Y(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Z(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_M(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MinX(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MinY(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MinZ(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MinM(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MaxX(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MaxY(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MaxZ(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_MaxM(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_NumGeometries(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_SetSRID(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Transform(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_AsText(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_AsEWKT(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_AsBinary(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Azimuth(sqlite3_context *context, int count, sqlite3_value **values);
    static void ST_Distance(sqlite3_context *context, int count, sqlite3_value **values);
};
