/*
 * Connects SQL function calls to the methods of ST_Geometry. SQLite calls a static handler, which
 * decodes its blob arguments with toGeometry(), calls a method of the geometry and sets a single
 * result. toGeometry() has already settled the outcome when it returns null, so handlers then
 * return without setting a result. Geometry results go through setResult(), which writes them in
 * the one storage format. The handlers share no state of their own.
 */
#include "ST_Functions.h"

#include "SQLiteUtility.h"
#include "ST_GeometryFactory.h"
#include "ST_Point.h"

#include <sqlite3.h>

#include <cmath>

namespace {

using Handler = void (*)(sqlite3_context *, int, sqlite3_value **);
using Value = double (ST_Geometry::*)() const;

// One row of the registration table in registerFunctions().
struct FunctionRegistration
{
    const char *name;
    // The count SQLite checks before it calls the handler, or -1 for any number, in which case the
    // handler must check the count itself.
    int arguments;
    Handler handler;
    // Reads only its arguments: may run in schema code (triggers, views, indexes). Transforms and
    // measures may read the spatial-reference database and PROJ's files.
    bool innocuous;
};

// Turns a handler's Q_FUNC_INFO into the error text for toGeometry(). The macro names the function
// it stands in, so each handler has to expand it itself; inside a shared helper it would name the
// helper.
QString signature(const char *function)
{
    return QString::fromLatin1(function);
}

// A double of the geometry of the first argument.
void valueOf(sqlite3_context *context, sqlite3_value **values, const char *function, Value value)
{
    // Without a geometry nothing is set here: the result stays NULL, or the error from
    // toGeometry() stands.
    if (const ST_GeometryPointer geometry = ST_Functions::toGeometry(context, values[0], signature(function)))
        SQLiteUtility::setResult(context, ((*geometry).*value)());
}

QString text(const char *function, const ST_GeometryPointer &geometry)
{
    // The two-argument arg() fills both places in one pass, giving for example "ST_SetSRID not
    // implemented for ST_Polygon".
    return QStringLiteral("%1 not implemented for %2")
        .arg(QString::fromLatin1(function), ST_Geometry::geometryType(geometry->type()));
}

} // namespace

// Registers every row of the table on one connection. A new SQL function needs a static handler
// and a row here. A failed registration does not end the loop.
int ST_Functions::registerFunctions(sqlite3 *connection)
{
    // Handlers with a fixed count index their values without checking, so a count here must not be
    // lower than what its handler reads. ST_Point takes -1 because its last argument changes
    // meaning with the count.
    static const FunctionRegistration functions[] = {
        { "ST_Point", -1, &_ST_Point, true },
        { "ST_IsEmpty", 1, &ST_IsEmpty, true },
        { "ST_GeometryType", 1, &ST_GeometryType, true },
        { "ST_Dimension", 1, &ST_Dimension, true },
        { "ST_SRID", 1, &ST_SRID, true },
        { "ST_Is3d", 1, &ST_Is3d, true },
        { "ST_IsMeasured", 1, &ST_IsMeasured, true },
        { "ST_X", 1, &ST_X, true },
        { "ST_Y", 1, &ST_Y, true },
        { "ST_Z", 1, &ST_Z, true },
        { "ST_M", 1, &ST_M, true },
        { "ST_MinX", 1, &ST_MinX, true },
        { "ST_MinY", 1, &ST_MinY, true },
        { "ST_MinZ", 1, &ST_MinZ, true },
        { "ST_MinM", 1, &ST_MinM, true },
        { "ST_MaxX", 1, &ST_MaxX, true },
        { "ST_MaxY", 1, &ST_MaxY, true },
        { "ST_MaxZ", 1, &ST_MaxZ, true },
        { "ST_MaxM", 1, &ST_MaxM, true },
        { "ST_NumGeometries", 1, &ST_NumGeometries, true },
        { "ST_SetSRID", 2, &ST_SetSRID, true },
        { "ST_Transform", 2, &ST_Transform, false },
        { "ST_AsText", 1, &ST_AsText, true },
        { "ST_AsEWKT", 1, &ST_AsEWKT, true },
        { "ST_AsBinary", 1, &ST_AsBinary, true },
        { "ST_Azimuth", 2, &ST_Azimuth, false },
        { "ST_Distance", 2, &ST_Distance, false },
    };
    int result = SQLITE_OK;
    for (const FunctionRegistration &function : functions) {
        // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
        // evaluate a call with constant arguments once and accept the function in index
        // expressions. A handler whose result varies must not be registered with it.
        const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | (function.innocuous ? SQLITE_INNOCUOUS : 0);
        // The two null pointers are the step and final callbacks, which only aggregates have.
        // `this` goes along as user data, which none of the handlers reads.
        result = sqlite3_create_function(
            connection, function.name, function.arguments, flags, this, function.handler, nullptr, nullptr);
    }
    return result;
}

ST_GeometryPointer ST_Functions::toGeometry(
    sqlite3_context *context, sqlite3_value *value, const QString &errorText)
{
    // Returns with the context untouched; SQLite gives NULL for a function that sets no result, so
    // NULL in becomes NULL out.
    if (!value || SQLiteUtility::isType(value, SQLITE_NULL))
        return ST_GeometryPointer();
    // The value is taken as bytes whatever its storage type, and the factory decides whether they
    // form a geometry.
    const ST_GeometryPointer geometry = ST_GeometryFactory::create(SQLiteUtility::toByteArray(value));
    // The error is set here, so that a caller need only test for null and return.
    if (!geometry)
        SQLiteUtility::setResultError(context, errorText);
    return geometry;
}

void ST_Functions::setResult(
    sqlite3_context *context, const ST_GeometryPointer &geometry, const char *function)
{
    // Reached, for example, when transformGeometry() finds no valid projection: the statement goes
    // on with NULL instead of failing.
    if (!geometry) {
        SQLiteUtility::setResultNull(context);
        return;
    }
    const QByteArray bytes = geometry->toBinary(m_BinaryFormat);
    // An empty blob would pass for a result and overwrite the stored geometry.
    if (bytes.isEmpty()) {
        SQLiteUtility::setResultError(context, text(function, geometry));
        return;
    }
    SQLiteUtility::setResult(context, bytes);
}

// Two arguments are x, y; three are x, y, SRID; four are x, y, z, SRID; five are x, y, z, m, SRID.
// A member named plainly ST_Point would hide the class that is created here.
void ST_Functions::_ST_Point(sqlite3_context *context, int count, sqlite3_value **values)
{
    if (count < 2) {
        SQLiteUtility::setResultError(
            context, QStringLiteral("Minimum of 2 parameters required for ST_Point."));
        return;
    }
    const double x = SQLiteUtility::toDouble(values[0], ST_Geometry::NaN);
    const double y = SQLiteUtility::toDouble(values[1], ST_Geometry::NaN);
    // With three arguments the third is the SRID, so z is read only from four on, and m only from
    // five on.
    const double z = count >= 4 ? SQLiteUtility::toDouble(values[2], ST_Geometry::NaN) : ST_Geometry::NaN;
    const double m = count >= 5 ? SQLiteUtility::toDouble(values[3], ST_Geometry::NaN) : ST_Geometry::NaN;
    // The SRID is the last argument, at most the fifth: a count of 3 reads values[2], 4 reads
    // values[3], and 5 or more read values[4]. Arguments after the fifth are ignored.
    const int srid = count >= 3 ? SQLiteUtility::toInt(values[qMin(count, 5) - 1], -1) : -1;
    // The values given are written: a point without the flags would lose them in its blob.
    ST_GeometryPointer point(new ST_Point(x, y, z, m, srid));
    // NaN is not finite, so an absent z or m leaves its flag off. ST_Point(1, 2, 3, 4326) gives a
    // point with z = 3 and SRID 4326 that is not measured.
    point->setIs3d(std::isfinite(z));
    point->setIsMeasured(std::isfinite(m));
    setResult(context, point, "ST_Point");
}

void ST_Functions::ST_IsEmpty(sqlite3_context *context, int, sqlite3_value **values)
{
    // NULL counts as empty and answers true. The test must come before toGeometry(), which would
    // leave the result NULL as in the other functions.
    if (SQLiteUtility::isType(values[0], SQLITE_NULL)) {
        SQLiteUtility::setResult(context, true);
        return;
    }
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->isEmpty());
}

void ST_Functions::ST_GeometryType(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->geometryType());
}

void ST_Functions::ST_Dimension(sqlite3_context *context, int, sqlite3_value **values)
{
    // ST_Geometry::dimension() gives -1, not NULL, for kinds without a single dimension, such as
    // collections.
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->dimension());
}

void ST_Functions::ST_SRID(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->srid());
}

void ST_Functions::ST_Is3d(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->is3d());
}

void ST_Functions::ST_IsMeasured(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->isMeasured());
}

// This handler and those down to ST_MaxM differ only in the accessor they pass to valueOf().
// ST_Geometry's own accessors return NaN, so a number comes only from a kind that has its own.
void ST_Functions::ST_X(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::x);
}

void ST_Functions::ST_Y(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::y);
}

void ST_Functions::ST_Z(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::z);
}

void ST_Functions::ST_M(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::m);
}

void ST_Functions::ST_MinX(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::xMin);
}

void ST_Functions::ST_MinY(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::yMin);
}

void ST_Functions::ST_MinZ(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::zMin);
}

void ST_Functions::ST_MinM(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::mMin);
}

void ST_Functions::ST_MaxX(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::xMax);
}

void ST_Functions::ST_MaxY(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::yMax);
}

void ST_Functions::ST_MaxZ(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::zMax);
}

void ST_Functions::ST_MaxM(sqlite3_context *context, int, sqlite3_value **values)
{
    valueOf(context, values, Q_FUNC_INFO, &ST_Geometry::mMax);
}

void ST_Functions::ST_NumGeometries(sqlite3_context *context, int, sqlite3_value **values)
{
    // ST_Geometry counts itself as one part.
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->numGeometries());
}

// Relabels the geometry without reprojecting its coordinates, which is the work of ST_Transform.
// The result is encoded anew in the storage format, whichever form the argument had.
void ST_Functions::ST_SetSRID(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO))) {
        geometry->setSrid(SQLiteUtility::toInt(values[1], 0));
        setResult(context, geometry, "ST_SetSRID");
    }
}

void ST_Functions::ST_Transform(sqlite3_context *context, int, sqlite3_value **values)
{
    const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO));
    if (!geometry)
        return;
    // The storage type of the second argument picks the lookup: a number is an SRID, a text is a
    // projection definition. The text '4326' therefore goes the definition way. NULL and blobs are
    // errors here, not a NULL result.
    switch (sqlite3_value_type(values[1])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // The source projection comes from the geometry's own SRID; if either projection is
        // invalid the result is NULL.
        setResult(context, geometry->transformGeometry(SQLiteUtility::toInt(values[1], -1)), "ST_Transform");
        return;
    case SQLITE_TEXT:
        setResult(context, geometry->transformGeometry(SQLiteUtility::toString(values[1])), "ST_Transform");
        return;
    default:
        SQLiteUtility::setResultError(context, QStringLiteral("Invalid spatial reference argument type"));
        return;
    }
}

// Asks for WKT, which has no SRID prefix; ST_AsEWKT asks for the form that has one.
void ST_Functions::ST_AsText(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->toString(ST_Geometry::WKT));
}

void ST_Functions::ST_AsEWKT(sqlite3_context *context, int, sqlite3_value **values)
{
    if (const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO)))
        SQLiteUtility::setResult(context, geometry->toString(ST_Geometry::EWKT));
}

void ST_Functions::ST_AsBinary(sqlite3_context *context, int, sqlite3_value **values)
{
    const ST_GeometryPointer geometry = toGeometry(context, values[0], signature(Q_FUNC_INFO));
    if (!geometry)
        return;
    // setResult() for geometries would write the storage format, so the WKB is made here, and the
    // test for an empty blob is repeated with it. Plain WKB has no place for the SRID, which is
    // lost in this form.
    const QByteArray bytes = geometry->toBinary(ST_Geometry::WKB);
    if (bytes.isEmpty()) {
        SQLiteUtility::setResultError(context, text("ST_AsBinary", geometry));
        return;
    }
    SQLiteUtility::setResult(context, bytes);
}

// The order of the arguments matters: the azimuth is asked of the first geometry towards the
// second.
void ST_Functions::ST_Azimuth(sqlite3_context *context, int, sqlite3_value **values)
{
    const QString errorText = signature(Q_FUNC_INFO);
    const ST_GeometryPointer from = toGeometry(context, values[0], errorText);
    // Stops before the second argument is decoded, so a NULL first argument gives NULL even if the
    // second is unreadable, and only one error is ever set.
    if (!from)
        return;
    if (const ST_GeometryPointer to = toGeometry(context, values[1], errorText))
        SQLiteUtility::setResult(context, from->azimuth(*to));
}

void ST_Functions::ST_Distance(sqlite3_context *context, int, sqlite3_value **values)
{
    const QString errorText = signature(Q_FUNC_INFO);
    const ST_GeometryPointer from = toGeometry(context, values[0], errorText);
    if (!from)
        return;
    // ST_Geometry's own distance() logs and returns NaN for kinds that do not compute one.
    if (const ST_GeometryPointer to = toGeometry(context, values[1], errorText))
        SQLiteUtility::setResult(context, from->distance(*to));
}
