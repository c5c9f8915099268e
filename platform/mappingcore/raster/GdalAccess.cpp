/*
 * Reads rasters and S-57 chart cells through GDAL into RasterContent and ChartContent, and
 * computes pixel functions, pansharpening, mosaics and viewsheds. A raster named by path passes
 * gdalCheckPath, then gdalSetUp, then an open limited to listed drivers and checked side files;
 * gdalReadDataset applies the size limits and copies the cells. Chart cells are checked by
 * EncCatalogReader before the S57 driver opens them, and gdalReadChart copies their objects. A
 * GdalMessages must exist before the GDAL calls whose messages it collects, because the error
 * texts come from it. Calls share only GDAL's global settings and two name tables.
 */
#include "GdalAccess.h"

#include "EncCatalogReader.h"
#include "FileUtility.h"
#include "RasterSideFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUuid>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdal_utils.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <vector>

namespace QGVImpl {

namespace {

// Sets GDAL up once: its drivers, and no folder listing or network for any of them. Side files (.aux.xml)
// are read, but never written: nothing the core does marks a dataset's side information changed.
void gdalSetUp()
{
    // A function-local static is initialised exactly once, even when several threads arrive
    // together; later calls pass straight through. The options are set before GDALAllRegister, so
    // they are in place when the drivers are registered.
    static const bool done = [] {
        CPLSetConfigOption("GDAL_PAM_ENABLED", "YES");
        // No sibling listing on open: the side files GDAL may read are the ones gdalSideFiles names.
        CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR");
        CPLSetConfigOption("CPL_VSIL_CURL_ALLOWED_EXTENSIONS", "none");
        CPLSetConfigOption("GDAL_HTTP_TIMEOUT", "1");
        GDALAllRegister();
        return true;
    }();
    Q_UNUSED(done)
}

// Collects GDAL's messages of one call on this thread instead of printing them.
class GdalMessages
{
public:
    // GDAL keeps its stack of error handlers per thread, so an object of this class must be
    // destroyed on the thread that made it, and in reverse order when nested. A local variable
    // meets both conditions.
    GdalMessages() { CPLPushErrorHandlerEx(&GdalMessages::handler, this); }
    ~GdalMessages() { CPLPopErrorHandler(); }
    // A copy would pop a handler that it never pushed.
    GdalMessages(const GdalMessages &) = delete;
    GdalMessages &operator=(const GdalMessages &) = delete;

    QString text() const { return m_messages.join(QStringLiteral("; ")); }

private:
    static void CPL_STDCALL handler(CPLErr level, CPLErrorNum, const char *message)
    {
        // GDAL calls a plain function, so the object is found again through the pointer given when
        // the handler was pushed.
        auto *self = static_cast<GdalMessages *>(CPLGetErrorHandlerUserData());
        // Keeps the first eight warnings and errors and drops debug messages. The limit stops a
        // broken file that warns for every block from growing the text without end.
        if (self && level >= CE_Warning && message && self->m_messages.size() < 8)
            self->m_messages.append(QString::fromUtf8(message));
    }

    QStringList m_messages;
};

// Lets a unique_ptr own a GDAL dataset handle, so that each early return in the functions below
// closes what was opened.
struct DatasetCloser
{
    void operator()(void *dataset) const
    {
        if (dataset)
            GDALClose(dataset);
    }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// A list of names as GDAL takes it (null-terminated); the names must outlive it.
std::vector<const char *> gdalNameList(const QList<QByteArray> &names)
{
    std::vector<const char *> list;
    for (const QByteArray &name : names)
        list.push_back(name.constData());
    list.push_back(nullptr);
    return list;
}

// Returned by value because gdalNameList only borrows the characters: the caller must hold this
// list in a variable until GDALOpenEx has returned.
QList<QByteArray> gdalAllowedNames()
{
    QList<QByteArray> names;
    for (const QString &driver : GdalAccess::allowedDrivers())
        names.append(driver.toUtf8());
    return names;
}

// A local file that exists: no scheme, no GDAL virtual path, no folder.
bool gdalCheckPath(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("no path");
        return false;
    }
    // GDAL takes more than file names: names under /vsi go to its virtual file systems, and a text
    // starting with "<" can be a whole VRT document. Both are refused before the file system is
    // asked.
    if (path.startsWith(QLatin1String("/vsi")) || path.contains(QLatin1String("://"))
        || path.startsWith(QLatin1Char('<'))) {
        *error = QStringLiteral("only local files can be read: %1").arg(path);
        return false;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("no such file: %1").arg(path);
        return false;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("not a file: %1").arg(path);
        return false;
    }
    return true;
}

// The file names GDAL may read beside a raster: its own, then those of its side files that exist (a fixed
// list of names, each checked first). Never empty, so that GDAL neither lists the folder nor probes for
// other files (overviews, masks). False with the reason when a side file is unfit.
bool gdalSideFiles(const QByteArray &name, QList<QByteArray> *siblings, QString *error)
{
    // "/data/dem.tif" splits into "/data/" and "dem.tif". Without a slash, lastIndexOf gives -1,
    // so the folder is empty and the whole name is kept.
    const QString path = QFile::decodeName(name);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString own = path.mid(slash + 1);
    siblings->append(QFile::encodeName(own));
    for (const QString &side : RasterSideFiles::names(own)) {
        const QByteArray sidePath = QFile::encodeName(folder + side);
        VSIStatBufL stat;
        // Asked through GDAL's file layer and not through QFile, so that names under /vsimem, as
        // readBytes makes them, work too. A side file that is absent or not a regular file is
        // simply skipped.
        if (VSIStatExL(sidePath.constData(), &stat, VSI_STAT_EXISTS_FLAG | VSI_STAT_NATURE_FLAG) != 0
            || !VSI_ISREG(stat.st_mode))
            continue;
        QByteArray bytes;
        VSILFILE *file = VSIFOpenL(sidePath.constData(), "rb");
        if (file) {
            // One byte more than the limit is requested, so that a file over the limit shows up as
            // longer than it instead of looking cut to fit.
            const qint64 limit = RasterSideFiles::maximumBytes(side) + 1;
            bytes.resize(int(limit));
            bytes.resize(int(VSIFReadL(bytes.data(), 1, size_t(limit), file)));
            VSIFCloseL(file);
        }
        QString reason;
        // A side file that exists but cannot be opened fails the whole raster; reading on without
        // it could silently lose, for instance, its placement.
        if (!file)
            reason = QStringLiteral("it cannot be opened");
        else
            RasterSideFiles::check(side, bytes, &reason);
        if (!reason.isEmpty()) {
            *error = QStringLiteral("the side file %1 cannot be used: %2").arg(folder + side, reason);
            return false;
        }
        // Sibling names are given without their folder, as GDAL expects them.
        siblings->append(QFile::encodeName(side));
    }
    return true;
}

// The one door for raster files of any allowed format. Returns null with the reason in error. The
// name lists are kept in local variables because the pointer lists passed to GDALOpenEx refer to
// their characters.
Dataset gdalOpenAllowed(const QByteArray &name, GdalMessages &messages, QString *error)
{
    QList<QByteArray> siblings;
    if (!gdalSideFiles(name, &siblings, error))
        return nullptr;
    const std::vector<const char *> siblingList = gdalNameList(siblings);
    const QList<QByteArray> names = gdalAllowedNames();
    const std::vector<const char *> drivers = gdalNameList(names);
    Dataset dataset(GDALOpenEx(
        name.constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers.data(), nullptr, siblingList.data()));
    if (!dataset) {
        // GDAL's own messages say more than the fixed text, which is used only when GDAL stayed
        // silent.
        const QString detail = messages.text();
        *error = detail.isEmpty() ? QStringLiteral("not a raster this core reads") : detail;
    }
    return dataset;
}

bool gdalReadDataset(GDALDatasetH dataset, RasterContent *content, GdalMessages &messages, QString *error)
{
    const int width = GDALGetRasterXSize(dataset);
    const int height = GDALGetRasterYSize(dataset);
    const int bands = GDALGetRasterCount(dataset);
    if (width <= 0 || height <= 0 || bands <= 0) {
        *error = QStringLiteral("the raster has no cells");
        return false;
    }
    // The product is formed in 64 bits because 70000 x 70000 = 4,900,000,000 does not fit an int.
    // This must come before the bands are sized, as the int product width * height below relies on
    // the limit.
    if (qint64(width) * height > GdalAccess::MaximumCells || bands > GdalAccess::MaximumBands) {
        *error = QStringLiteral("the raster is too large for this core (%1 x %2 cells, %3 bands)")
                     .arg(width)
                     .arg(height)
                     .arg(bands);
        return false;
    }
    // Filled apart and moved into content at the end, so that a failed read leaves the caller's
    // content unchanged.
    RasterContent result;
    result.width = width;
    result.height = height;
    double transform[6];
    if (GDALGetGeoTransform(dataset, transform) == CE_None) {
        for (int i = 0; i < 6; ++i)
            result.geoTransform[size_t(i)] = transform[i];
    }
    const char *wkt = GDALGetProjectionRef(dataset);
    result.wkt = wkt ? QString::fromUtf8(wkt) : QString();
    result.bands.resize(bands);
    for (int b = 0; b < bands; ++b) {
        // GDAL counts bands from 1, the result's list from 0.
        GDALRasterBandH band = GDALGetRasterBand(dataset, b + 1);
        RasterBand &out = result.bands[b];
        int hasNoData = 0;
        const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
        // A no-data value of NaN or infinity is reported as none.
        out.hasNoData = hasNoData != 0 && std::isfinite(noData);
        // Compared as the cells are kept, in single precision.
        out.noData = double(float(noData));
        out.cells.resize(width * height);
        // GDAL converts whatever the file stores to single precision here. Integers above
        // 16,777,216 can lose their last digits: 16,777,217 is read as 16,777,216.
        if (GDALRasterIO(
                band, GF_Read, 0, 0, width, height, out.cells.data(), width, height, GDT_Float32, 0, 0)
            != CE_None) {
            const QString detail = messages.text();
            *error = detail.isEmpty() ? QStringLiteral("the cells cannot be read") : detail;
            return false;
        }
    }
    *content = std::move(result);
    return true;
}

// Copies the vertices of one simple geometry and takes their number off budget, which
// gdalReadChart shares between all objects of a cell. z is set only when the geometry has heights.
QVector<Vertex> gdalChartPath(OGRGeometryH geometry, qint64 *budget)
{
    QVector<Vertex> path;
    const int count = OGR_G_GetPointCount(geometry);
    if (count <= 0 || count > *budget)
        return path;
    *budget -= count;
    const bool hasZ = OGR_G_Is3D(geometry);
    path.reserve(count);
    for (int i = 0; i < count; ++i) {
        Vertex vertex;
        vertex.x = OGR_G_GetX(geometry, i);
        vertex.y = OGR_G_GetY(geometry, i);
        if (hasZ)
            vertex.z = OGR_G_GetZ(geometry, i);
        path.append(vertex);
    }
    return path;
}

// Flattens a chart geometry into parts; false when it is over the vertex budget.
bool gdalChartGeometry(OGRGeometryH geometry, ChartFeature *feature, qint64 *budget, int depth = 0)
{
    // An object without geometry is no failure; it stays a feature with no parts. Geometries
    // nested more than four levels deep are passed over, which bounds the recursion.
    if (!geometry || depth > 4)
        return true;
    // wkbFlatten drops the marks for heights, so a point with z matches wkbPoint as well.
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(geometry));
    // The outermost kind holds: a polygon's rings come back as line strings.
    switch (feature->shape != ChartFeature::NoShape ? wkbUnknown : type) {
    case wkbPoint:
    case wkbMultiPoint:
        feature->shape = ChartFeature::Points;
        break;
    case wkbLineString:
    case wkbMultiLineString:
        feature->shape = ChartFeature::Lines;
        break;
    case wkbPolygon:
    case wkbMultiPolygon:
        feature->shape = ChartFeature::Areas;
        break;
    default:
        break;
    }
    if (type == wkbPoint || type == wkbLineString || type == wkbLinearRing) {
        const QVector<Vertex> path = gdalChartPath(geometry, budget);
        if (path.isEmpty())
            return *budget > 0;
        // All points of one object gather in a single part, while each line or ring becomes its
        // own: a multipoint of three points gives one part with three vertices, a polygon with one
        // hole gives two parts.
        if (type == wkbPoint && !feature->parts.isEmpty())
            feature->parts.first().append(path.first());
        else
            feature->parts.append(path);
        return true;
    }
    const int count = OGR_G_GetGeometryCount(geometry);
    for (int i = 0; i < count; ++i) {
        if (!gdalChartGeometry(OGR_G_GetGeometryRef(geometry, i), feature, budget, depth + 1))
            return false;
    }
    return true;
}

// Each layer of the S57 driver holds one object class, so the layer's name becomes the objectClass
// of its features. With features false only the joined extent of the layers is collected.
bool gdalReadChart(
    GDALDatasetH dataset, ChartContent *content, GdalMessages &messages, QString *error, bool features = true)
{
    // Only attributes named in this table are kept. If GDAL's table is not found the map is empty,
    // and the objects are read without attributes.
    const QHash<QString, QString> attributeNames = GdalAccess::chartAttributes();
    ChartContent result;
    qint64 budget = GdalAccess::MaximumChartVertices;
    const int layers = GDALDatasetGetLayerCount(dataset);
    for (int l = 0; l < layers; ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(dataset, l);
        OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
        if (OGR_FD_GetGeomType(definition) != wkbNone) {
            OGREnvelope extent;
            if (OGR_L_GetExtent(layer, &extent, TRUE) == OGRERR_NONE) {
                // The first extent is taken as it is and later ones widen it; starting from zeros
                // would pull the point 0, 0 into every cell's extent.
                if (!result.hasExtent) {
                    result.xMin = extent.MinX;
                    result.yMin = extent.MinY;
                    result.xMax = extent.MaxX;
                    result.yMax = extent.MaxY;
                    result.hasExtent = true;
                } else {
                    result.xMin = std::min(result.xMin, extent.MinX);
                    result.yMin = std::min(result.yMin, extent.MinY);
                    result.xMax = std::max(result.xMax, extent.MaxX);
                    result.yMax = std::max(result.yMax, extent.MaxY);
                }
            }
        }
        const QString objectClass = QString::fromUtf8(OGR_L_GetName(layer));
        // The cell's metadata records (DSID) are no chart objects.
        if (!features || objectClass == QLatin1String("DSID"))
            continue;
        const int fields = OGR_FD_GetFieldCount(definition);
        QVector<int> wanted;
        QVector<OGRFieldType> types;
        QStringList names;
        // Works out once per layer which fields to keep. The three lists run in parallel: position
        // i holds a field's index, type and name, so no name is looked up per object.
        for (int f = 0; f < fields; ++f) {
            const OGRFieldDefnH field = OGR_FD_GetFieldDefn(definition, f);
            const QString name = QString::fromUtf8(OGR_Fld_GetNameRef(field));
            if (attributeNames.contains(name)) {
                wanted.append(f);
                types.append(OGR_Fld_GetType(field));
                names.append(name);
            }
        }
        // The driver counts each class's objects when it opens the cell. Grown at least twofold, so that a
        // cell of many classes is not copied once per class; never past the object bound.
        const GIntBig count = OGR_L_GetFeatureCount(layer, FALSE);
        // GetFeatureCount may answer -1 when it is not allowed to count the slow way, which the
        // maximum turns into 0.
        const GIntBig needed = result.features.size() + std::max<GIntBig>(count, 0);
        // With 1000 objects in a capacity of 1000, a layer of 10 more needs 1010 but reserves
        // 2000, as far as the object limit allows.
        if (needed > result.features.capacity())
            result.features.reserve(
                int(std::min<GIntBig>(std::max<GIntBig>(needed, 2 * GIntBig(result.features.capacity())),
                    GdalAccess::MaximumChartFeatures)));
        OGR_L_ResetReading(layer);
        // Each feature returned belongs to this loop and must be destroyed on every way out,
        // including the two error returns.
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            if (result.features.size() >= GdalAccess::MaximumChartFeatures) {
                OGR_F_Destroy(feature);
                *error = QStringLiteral("the chart cell has too many objects for this core");
                return false;
            }
            ChartFeature out;
            out.objectClass = objectClass;
            for (int i = 0; i < wanted.size(); ++i) {
                const int f = wanted.at(i);
                // Unset and null attributes are left out, so that a caller can tell a missing
                // value from 0 or an empty text.
                if (!OGR_F_IsFieldSetAndNotNull(feature, f))
                    continue;
                QVariant value;
                switch (types.at(i)) {
                case OFTInteger:
                    value = OGR_F_GetFieldAsInteger(feature, f);
                    break;
                case OFTInteger64:
                    value = qint64(OGR_F_GetFieldAsInteger64(feature, f));
                    break;
                case OFTReal:
                    value = OGR_F_GetFieldAsDouble(feature, f);
                    break;
                // Other kinds, such as lists, are kept in GDAL's text form.
                default:
                    value = QString::fromUtf8(OGR_F_GetFieldAsString(feature, f));
                    break;
                }
                out.attributes.append({ names.at(i), value });
            }
            // The geometry belongs to the feature, so it must be copied into out before the
            // feature is destroyed.
            const bool ok = gdalChartGeometry(OGR_F_GetGeometryRef(feature), &out, &budget);
            OGR_F_Destroy(feature);
            if (!ok) {
                *error = QStringLiteral("the chart cell has too many vertices for this core");
                return false;
            }
            result.features.append(std::move(out));
        }
    }
    Q_UNUSED(messages)
    *content = std::move(result);
    return true;
}

// The driver applies a cell's updates with it: the same name with the extensions 001, 002, ... while they
// exist (in either case).
QStringList gdalChartFiles(const QString &path)
{
    // The cell itself comes first and is listed even without updates, so a caller checks at least
    // that file.
    QStringList files { path };
    const QFileInfo info(path);
    // Only a base cell, with the suffix 000, draws in updates; an update file opened by itself
    // stands alone.
    if (info.suffix() != QLatin1String("000"))
        return files;
    const QDir folder = info.dir();
    for (int update = 1; update < 1000; ++update) {
        const QString extension = QStringLiteral("%1").arg(update, 3, 10, QLatin1Char('0'));
        // Update 7 of AB1.000 is AB1.007. If that name does not exist, the base name is tried in
        // lower case.
        QString file = folder.filePath(info.completeBaseName() + QLatin1Char('.') + extension);
        if (!QFileInfo::exists(file))
            file = folder.filePath(info.completeBaseName().toLower() + QLatin1Char('.') + extension);
        // The first gap ends the list: with 001 and 003 present, only 001 is added.
        if (!QFileInfo::exists(file))
            break;
        files.append(file);
    }
    return files;
}

// Checked before the driver reads them (see EncCatalogReader::checkCellClasses).
bool gdalCheckChartFiles(const QString &path, QString *error)
{
    // The updates are checked along with the cell, because opening the cell makes the driver read
    // them too. One unfit update refuses the whole cell.
    for (const QString &name : gdalChartFiles(path)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(name, file.errorString());
            return false;
        }
        // The size is compared before anything is read, and readAtMost keeps the same limit should
        // the file grow in between.
        if (file.size() > GdalAccess::MaximumChartCellBytes) {
            *error = QStringLiteral("the chart cell %1 is larger than this core reads").arg(name);
            return false;
        }
        const QByteArray bytes = FileUtility::readAtMost(file, GdalAccess::MaximumChartCellBytes);
        if (!EncCatalogReader::checkCellClasses(bytes, error))
            return false;
    }
    return true;
}

// Only the S57 driver is offered, so a file of another format fails here even if GDAL could read
// it. No sibling list is passed, unlike for rasters.
Dataset gdalOpenChart(const QByteArray &name, GdalMessages &messages, QString *error)
{
    const char *const drivers[] = { "S57", nullptr };
    Dataset dataset(
        GDALOpenEx(name.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    if (!dataset) {
        const QString detail = messages.text();
        *error = detail.isEmpty() ? QStringLiteral("not an S-57 chart cell") : detail;
    }
    return dataset;
}

// Acronym -> name from one of GDAL's S-57 tables ("Code","Name","Acronym",...).
QHash<QString, QString> gdalChartTable(const char *file)
{
    // The drivers and settings are put in place before GDAL is asked for its data folder. A table
    // that cannot be found or opened gives an empty result, not an error.
    gdalSetUp();
    QHash<QString, QString> table;
    const char *path = CPLFindFile("gdal", file);
    QFile csv(path ? QString::fromUtf8(path) : QString());
    if (!path || !csv.open(QIODevice::ReadOnly))
        return table;
    // The first line holds the column titles.
    csv.readLine();
    while (!csv.atEnd()) {
        // Quoted columns may hold commas ("Beacon, cardinal").
        const QByteArray line = csv.readLine();
        // A comma splits only outside quotes, and the quote marks themselves are dropped:
        // 7,"Beacon, cardinal",BCNCAR becomes three columns and is stored as BCNCAR with the name
        // Beacon, cardinal.
        QList<QByteArray> columns { QByteArray() };
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                columns.append(QByteArray());
            else
                columns.last().append(c);
        }
        // Lines with fewer than three columns, such as a blank last line, are passed over. If an
        // acronym comes twice, the later line replaces the earlier.
        if (columns.size() >= 3)
            table.insert(QString::fromUtf8(columns.at(2).trimmed()), QString::fromUtf8(columns.at(1)));
    }
    return table;
}

// Escapes the angle brackets, the ampersand and the double quote. That is enough for element text
// and for attributes in double quotes, so the XML built below must not put values in single
// quotes.
QString gdalXmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// VRT is not in the list, so a VRT file given as input does not open, and with it none of the
// files it might name. The function reader opens its own VRT text with a separate driver list.
QStringList GdalAccess::allowedDrivers()
{
    return { QStringLiteral("GTiff"), QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("GIF"),
        QStringLiteral("BMP"), QStringLiteral("AAIGrid"), QStringLiteral("HFA"), QStringLiteral("GPKG"),
        QStringLiteral("S57") };
}

QStringList GdalAccess::pixelFunctions()
{
    // GDAL 3.6's built-in pixel functions that work on real numbers.
    return { QStringLiteral("sum"), QStringLiteral("diff"), QStringLiteral("mul"), QStringLiteral("div"),
        QStringLiteral("inv"), QStringLiteral("sqrt"), QStringLiteral("log10"), QStringLiteral("dB"),
        QStringLiteral("dB2amp"), QStringLiteral("dB2pow"), QStringLiteral("pow"), QStringLiteral("mod"),
        QStringLiteral("scale"), QStringLiteral("replace_nodata") };
}

bool GdalAccess::read(const QString &path, RasterContent *content, QString *error)
{
    if (!gdalCheckPath(path, error))
        return false;
    gdalSetUp();
    GdalMessages messages;
    Dataset dataset = gdalOpenAllowed(QFile::encodeName(path), messages, error);
    return dataset && gdalReadDataset(dataset.get(), content, messages, error);
}

// Opens one tile table of a GeoPackage. A package can hold several, and the TABLE option selects
// which one GDAL presents as the raster.
bool GdalAccess::readGeoPackageTable(
    const QString &path, const QString &table, RasterContent *content, QString *error)
{
    if (!gdalCheckPath(path, error))
        return false;
    if (table.isEmpty()) {
        *error = QStringLiteral("no tile table");
        return false;
    }
    gdalSetUp();
    GdalMessages messages;
    QList<QByteArray> siblings;
    if (!gdalSideFiles(QFile::encodeName(path), &siblings, error))
        return false;
    const std::vector<const char *> siblingList = gdalNameList(siblings);
    // Kept in a variable because the options array holds only a pointer to its characters.
    const QByteArray option = QByteArrayLiteral("TABLE=") + table.toUtf8();
    const char *const drivers[] = { "GPKG", nullptr };
    const char *const options[] = { option.constData(), nullptr };
    Dataset dataset(GDALOpenEx(QFile::encodeName(path).constData(), GDAL_OF_RASTER | GDAL_OF_READONLY,
        drivers, options, siblingList.data()));
    if (!dataset) {
        const QString detail = messages.text();
        *error = detail.isEmpty() ? QStringLiteral("not a GeoPackage tile table: %1").arg(table) : detail;
        return false;
    }
    return gdalReadDataset(dataset.get(), content, messages, error);
}

// Applies a pixel function by describing it in a VRT text with one derived band, whose cells GDAL
// computes while gdalReadDataset reads them. The first input sets the size, placement and
// projection; the others must have the same size. Band 1 of each input is used, in the order
// given, which matters for functions such as diff and div.
bool GdalAccess::read(const RasterFunctionCall &call, RasterContent *content, QString *error)
{
    // The function's name is written into the XML without escaping, so it must be one of this list
    // before the text is built.
    if (!pixelFunctions().contains(call.function)) {
        *error = QStringLiteral("Raster function not supported by this core: %1").arg(call.function);
        return false;
    }
    if (call.inputs.isEmpty()) {
        *error = QStringLiteral("the raster function has no input raster");
        return false;
    }
    gdalSetUp();
    GdalMessages messages;
    // Every input must pass the same door as a raster of its own before the VRT may name it.
    int width = 0;
    int height = 0;
    std::array<double, 6> transform {};
    QString wkt;
    QStringList sources;
    // Each dataset is opened here only to check and measure it and is closed again at the end of
    // its round; the VRT later opens the files by name.
    for (const QString &input : call.inputs) {
        if (!gdalCheckPath(input, error))
            return false;
        Dataset dataset = gdalOpenAllowed(QFile::encodeName(input), messages, error);
        if (!dataset)
            return false;
        const char *driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset.get()));
        const int w = GDALGetRasterXSize(dataset.get());
        const int h = GDALGetRasterYSize(dataset.get());
        if (sources.isEmpty()) {
            width = w;
            height = h;
            double t[6];
            // Without a placement of its own, the raster gets cells of size 1 with rows running
            // downwards: column 2, row 3 starts at x = 2, y = -3.
            if (GDALGetGeoTransform(dataset.get(), t) == CE_None)
                std::copy(t, t + 6, transform.begin());
            else
                transform = { { 0, 1, 0, 0, 0, -1 } };
            const char *projection = GDALGetProjectionRef(dataset.get());
            wkt = projection ? QString::fromUtf8(projection) : QString();
        } else if (w != width || h != height) {
            *error = QStringLiteral("the raster function's inputs differ in size");
            return false;
        }
        if (qint64(w) * h > MaximumCells) {
            *error = QStringLiteral("the raster is too large for this core (%1 x %2 cells)").arg(w).arg(h);
            return false;
        }
        // Each input passed the checks above; the source also names the driver that opened it here.
        sources.append(QStringLiteral("<SimpleSource><SourceFilename relativeToVRT=\"0\">%1</SourceFilename>"
                                      "<OpenOptions><OOI key=\"@DRIVER\">%2</OOI></OpenOptions>"
                                      "<SourceBand>1</SourceBand></SimpleSource>")
                           .arg(gdalXmlEscaped(input), QString::fromUtf8(driver)));
    }
    QString arguments;
    for (const auto &argument : call.arguments) {
        // Attribute names are XML names: anything else is left out rather than written broken.
        static const QRegularExpression xmlName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (xmlName.match(argument.first).hasMatch())
            arguments += QStringLiteral(" %1=\"%2\"").arg(argument.first, gdalXmlEscaped(argument.second));
    }
    QString geoTransform;
    // Seventeen significant digits are enough to read back the same double.
    for (double value : transform)
        geoTransform
            += (geoTransform.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(value, 'g', 17);
    // The texts are put in by one arg call with several values, which replaces all their places in
    // a single pass. A "%6" that happens to stand in a path or projection is therefore left as it
    // is, which a chain of single calls would not ensure.
    const QString vrt
        = QStringLiteral("<VRTDataset rasterXSize=\"%1\" rasterYSize=\"%2\">"
                         "<SRS>%3</SRS><GeoTransform>%4</GeoTransform>"
                         "<VRTRasterBand dataType=\"Float32\" band=\"1\" subClass=\"VRTDerivedRasterBand\">"
                         "<PixelFunctionType>%5</PixelFunctionType>%6%7</VRTRasterBand></VRTDataset>")
              .arg(width)
              .arg(height)
              .arg(gdalXmlEscaped(wkt), geoTransform, call.function,
                  arguments.isEmpty() ? QString()
                                      : QStringLiteral("<PixelFunctionArguments%1/>").arg(arguments),
                  sources.join(QString()));
    const char *vrtDriver[] = { "VRT", nullptr };
    // The VRT driver reads the document from the name itself, so no file is written. The temporary
    // byte array lives until GDALOpenEx returns.
    Dataset dataset(
        GDALOpenEx(vrt.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY, vrtDriver, nullptr, nullptr));
    if (!dataset) {
        const QString detail = messages.text();
        *error = detail.isEmpty() ? QStringLiteral("the raster function cannot be applied") : detail;
        return false;
    }
    return gdalReadDataset(dataset.get(), content, messages, error);
}

bool GdalAccess::pansharpen(const QString &panchromatic, const QString &multispectral,
    const QList<int> &bands, const QList<double> &weights, RasterContent *content, QString *error)
{
    if (!gdalCheckPath(panchromatic, error) || !gdalCheckPath(multispectral, error))
        return false;
    gdalSetUp();
    GdalMessages messages;
    // pan and spectral are declared before sharpened and so are closed after it; the pansharpened
    // dataset reads from their bands until then.
    Dataset pan = gdalOpenAllowed(QFile::encodeName(panchromatic), messages, error);
    if (!pan)
        return false;
    Dataset spectral = gdalOpenAllowed(QFile::encodeName(multispectral), messages, error);
    if (!spectral)
        return false;
    const int count = GDALGetRasterCount(spectral.get());
    if (GDALGetRasterCount(pan.get()) < 1 || bands.isEmpty()) {
        *error = QStringLiteral("nothing to pansharpen");
        return false;
    }
    // The result takes the size of the panchromatic raster, so that is the one to measure before
    // any work is done.
    if (qint64(GDALGetRasterXSize(pan.get())) * GDALGetRasterYSize(pan.get()) > MaximumCells) {
        *error = QStringLiteral("the panchromatic raster is too large for this core");
        return false;
    }
    std::vector<GDALRasterBandH> inputs;
    QString spectralBands;
    for (int i = 0; i < bands.size(); ++i) {
        // Bands are counted from 0 in the argument and from 1 in GDAL.
        if (bands.at(i) < 0 || bands.at(i) >= count) {
            *error = QStringLiteral("the raster has no band %1").arg(bands.at(i));
            return false;
        }
        inputs.push_back(GDALGetRasterBand(spectral.get(), bands.at(i) + 1));
        // The order of bands sets the order of the output: bands 2, 0 make output band 1 from the
        // raster's third band and output band 2 from its first.
        spectralBands += QStringLiteral("<SpectralBand dstBand=\"%1\"/>").arg(i + 1);
    }
    QStringList weightTexts;
    for (int i = 0; i < bands.size(); ++i) {
        // A missing weight counts as an equal share, so four bands without weights get 0.25 each.
        // NaN and infinity become 0, because neither belongs in the weights text.
        const double weight = weights.value(i, 1.0 / bands.size());
        weightTexts.append(QString::number(std::isfinite(weight) ? weight : 0.0, 'g', 17));
    }
    const QString xml
        = QStringLiteral("<VRTDataset subClass=\"VRTPansharpenedDataset\"><PansharpeningOptions>"
                         "<Algorithm>WeightedBrovey</Algorithm><AlgorithmOptions><Weights>%1"
                         "</Weights></AlgorithmOptions>%2</PansharpeningOptions></VRTDataset>")
              .arg(weightTexts.join(QLatin1Char(',')), spectralBands);
    Dataset sharpened(GDALCreatePansharpenedVRT(
        xml.toUtf8().constData(), GDALGetRasterBand(pan.get(), 1), int(inputs.size()), inputs.data()));
    if (!sharpened) {
        const QString detail = messages.text();
        *error = detail.isEmpty() ? QStringLiteral("the rasters cannot be pansharpened") : detail;
        return false;
    }
    return gdalReadDataset(sharpened.get(), content, messages, error);
}

// Fills a mosaic item from the raster's header alone, without reading cells. The extent is
// reprojected when both the raster and the target have a reference, and item is written only on
// success.
bool GdalAccess::describe(
    const QString &path, const QString &targetWkt, int targetWkid, MosaicItem *item, QString *error)
{
    if (!gdalCheckPath(path, error))
        return false;
    gdalSetUp();
    GdalMessages messages;
    Dataset dataset = gdalOpenAllowed(QFile::encodeName(path), messages, error);
    if (!dataset)
        return false;
    const int width = GDALGetRasterXSize(dataset.get());
    const int height = GDALGetRasterYSize(dataset.get());
    double t[6] = { 0, 1, 0, 0, 0, -1 };
    if (GDALGetGeoTransform(dataset.get(), t) != CE_None || width <= 0 || height <= 0) {
        *error = QStringLiteral("the raster has no placement");
        return false;
    }
    // t[2] and t[4] are the rotation terms. The extent below is worked out from the origin and
    // cell sizes alone, which holds only when both are 0.
    if (t[2] != 0 || t[4] != 0) {
        *error = QStringLiteral("rotated rasters cannot join a mosaic");
        return false;
    }
    MosaicItem result;
    result.path = path;
    result.bands = GDALGetRasterCount(dataset.get());
    // The cell sizes stay in the raster's own units, even when the extent is reprojected below.
    result.cellX = std::abs(t[1]);
    result.cellY = std::abs(t[5]);
    // Cell heights are usually negative: with t[3] = 100, 50 rows and t[5] = -2, the rows run from
    // 100 down to 0. Taking the smaller and the larger end covers both directions.
    double xMin = std::min(t[0], t[0] + width * t[1]);
    double xMax = std::max(t[0], t[0] + width * t[1]);
    double yMin = std::min(t[3], t[3] + height * t[5]);
    double yMax = std::max(t[3], t[3] + height * t[5]);
    const char *own = GDALGetProjectionRef(dataset.get());
    // A raster without a projection, or a call without a target, keeps its own coordinates. A
    // positive targetWkid takes precedence over targetWkt.
    if (own && *own && (targetWkid > 0 || !targetWkt.isEmpty())) {
        OGRSpatialReferenceH source = OSRNewSpatialReference(own);
        OGRSpatialReferenceH target = OSRNewSpatialReference(nullptr);
        const bool targetOk = targetWkid > 0
            ? OSRImportFromEPSG(target, targetWkid) == OGRERR_NONE
            : OSRSetFromUserInput(target, targetWkt.toUtf8().constData()) == OGRERR_NONE;
        bool ok = false;
        if (source && targetOk) {
            // Puts x, or longitude, first in both systems, to match the order of the geotransform.
            // Some systems, EPSG 4326 among them, are defined latitude first, and without this the
            // axes would be swapped. It must be set before the transformation is created.
            OSRSetAxisMappingStrategy(source, OAMS_TRADITIONAL_GIS_ORDER);
            OSRSetAxisMappingStrategy(target, OAMS_TRADITIONAL_GIS_ORDER);
            OGRCoordinateTransformationH transform = OCTNewCoordinateTransformation(source, target);
            if (transform) {
                double a = 0, b = 0, c = 0, d = 0;
                // Straight edges can bend when reprojected, so 21 points along each edge are
                // transformed as well as the corners, and the bounds enclose them all.
                ok = OCTTransformBounds(transform, xMin, yMin, xMax, yMax, &a, &b, &c, &d, 21) != 0;
                if (ok) {
                    xMin = a;
                    yMin = b;
                    xMax = c;
                    yMax = d;
                }
                OCTDestroyCoordinateTransformation(transform);
            }
        }
        // Released before ok is looked at, so that the failing path frees them too.
        OSRDestroySpatialReference(source);
        OSRDestroySpatialReference(target);
        if (!ok) {
            const QString detail = messages.text();
            *error = detail.isEmpty() ? QStringLiteral("the extent cannot be reprojected") : detail;
            return false;
        }
    }
    result.xMin = xMin;
    result.yMin = yMin;
    result.xMax = xMax;
    result.yMax = yMax;
    *item = result;
    return true;
}

bool GdalAccess::readMosaic(const QStringList &files, RasterContent *content, QString *error)
{
    if (files.isEmpty()) {
        *error = QStringLiteral("the mosaic dataset has no rasters");
        return false;
    }
    gdalSetUp();
    GdalMessages messages;
    // opened owns the datasets and handles only points to them. Both are declared before vrt, so
    // the sources are still open when the mosaic is closed.
    std::vector<Dataset> opened;
    std::vector<GDALDatasetH> handles;
    // The order of files matters: where rasters overlap, GDAL's VRT shows the later one on top. A
    // single file that fails the checks fails the whole mosaic.
    for (const QString &file : files) {
        if (!gdalCheckPath(file, error))
            return false;
        Dataset dataset = gdalOpenAllowed(QFile::encodeName(file), messages, error);
        if (!dataset)
            return false;
        handles.push_back(dataset.get());
        opened.push_back(std::move(dataset));
    }
    GDALBuildVRTOptions *options = GDALBuildVRTOptionsNew(nullptr, nullptr);
    int usageError = 0;
    // The empty target name keeps the mosaic in memory. The size limits are applied to the joined
    // raster by gdalReadDataset, so small files lying far apart can still be refused.
    Dataset vrt(GDALBuildVRT("", int(handles.size()), handles.data(), nullptr, options, &usageError));
    GDALBuildVRTOptionsFree(options);
    if (!vrt) {
        const QString detail = messages.text();
        *error = detail.isEmpty() ? QStringLiteral("the mosaic cannot be built") : detail;
        return false;
    }
    return gdalReadDataset(vrt.get(), content, messages, error);
}

bool GdalAccess::readBytes(const QByteArray &bytes, RasterContent *content, QString *error)
{
    // The name has no extension, so the format has to be told from the bytes.
    return readBytes(QStringLiteral("raster"), bytes, {}, content, error);
}

// Presents the bytes to GDAL as files in memory, so that the same open and the same side file
// checks apply as for a raster on disk.
bool GdalAccess::readBytes(const QString &fileName, const QByteArray &bytes,
    const QList<QPair<QString, QByteArray>> &sideFiles, RasterContent *content, QString *error)
{
    gdalSetUp();
    GdalMessages messages;
    // A fresh folder name for each call keeps parallel calls, and files of the same name, apart.
    const QByteArray folder
        = "/vsimem/pallora-raster-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '/';
    QList<QPair<QString, QByteArray>> files { { fileName, bytes } };
    files += sideFiles;
    QList<QByteArray> written;
    bool ok = true;
    for (const auto &file : qAsConst(files)) {
        // A slash would place the file outside this call's folder, where gdalSideFiles would not
        // look for it.
        if (file.first.isEmpty() || file.first.contains(QLatin1Char('/'))) {
            *error = QStringLiteral("no file name: %1").arg(file.first);
            ok = false;
            break;
        }
        const QByteArray name = folder + file.first.toUtf8();
        // With FALSE GDAL does not take over the memory: the bytes stay owned by files, which must
        // live until the names are unlinked. The const_cast only suits the signature, since the
        // dataset is opened for reading.
        VSILFILE *memory = VSIFileFromMemBuffer(name.constData(),
            reinterpret_cast<GByte *>(const_cast<char *>(file.second.constData())),
            vsi_l_offset(file.second.size()), FALSE);
        if (!memory) {
            *error = QStringLiteral("no memory file");
            ok = false;
            break;
        }
        // Closes the handle only; the memory file remains under its name until VSIUnlink.
        VSIFCloseL(memory);
        written.append(name);
    }
    if (ok) {
        // Declared inside this block so that the dataset is closed before its files are unlinked
        // below.
        Dataset dataset = gdalOpenAllowed(folder + fileName.toUtf8(), messages, error);
        ok = dataset && gdalReadDataset(dataset.get(), content, messages, error);
    }
    // Runs after a failure as well and removes just the files that were actually made.
    for (const QByteArray &name : qAsConst(written))
        VSIUnlink(name.constData());
    return ok;
}

bool GdalAccess::viewshed(const RasterBand &band, int width, int height,
    const std::array<double, 6> &geoTransform, double observerX, double observerY, double observerHeight,
    double maxDistance, QVector<quint8> *cells, QString *error)
{
    // GDALRasterIO below takes width x height values from the cells without knowing their number,
    // so the count must match exactly.
    if (width <= 0 || height <= 0 || band.cells.size() != qint64(width) * height) {
        *error = QStringLiteral("no heights to look over");
        return false;
    }
    gdalSetUp();
    GdalMessages messages;
    GDALDriverH memory = GDALGetDriverByName("MEM");
    // The heights are copied into a memory raster because the viewshed works on a GDAL band. If
    // the driver is missing, the null handle leads to the same error as a failed creation.
    Dataset heights(memory ? GDALCreate(memory, "", width, height, 1, GDT_Float32, nullptr) : nullptr);
    if (!heights) {
        *error = QStringLiteral("no memory raster: %1").arg(messages.text());
        return false;
    }
    double transform[6];
    std::copy(geoTransform.begin(), geoTransform.end(), transform);
    GDALSetGeoTransform(heights.get(), transform);
    GDALRasterBandH input = GDALGetRasterBand(heights.get(), 1);
    // Without this, cells lacking data would be taken as real heights, often far below the ground.
    if (band.hasNoData)
        GDALSetRasterNoDataValue(input, band.noData);
    // GF_Write only reads from the buffer, so casting away const leaves the band unchanged.
    if (GDALRasterIO(input, GF_Write, 0, 0, width, height, const_cast<float *>(band.cells.constData()), width,
            height, GDT_Float32, 0, 0)
        != CE_None) {
        *error = QStringLiteral("the heights cannot be written: %1").arg(messages.text());
        return false;
    }
    // The target height is 0, so points on the ground itself are judged. Cells seen get 255, cells
    // hidden 0, and cells out of range or without data 1. The 0.0 before GVM_Edge is the curvature
    // coefficient, which leaves the earth's curvature out.
    Dataset result(GDALViewshedGenerate(input, "MEM", "", nullptr, observerX, observerY, observerHeight, 0.0,
        255.0, 0.0, 1.0, 1.0, 0.0, GVM_Edge, maxDistance, nullptr, nullptr, GVOT_NORMAL, nullptr));
    if (!result) {
        *error = QStringLiteral("GDAL computes no viewshed: %1").arg(messages.text());
        return false;
    }
    const int resultWidth = GDALGetRasterXSize(result.get());
    const int resultHeight = GDALGetRasterYSize(result.get());
    double resultTransform[6];
    if (GDALGetGeoTransform(result.get(), resultTransform) != CE_None) {
        *error = QStringLiteral("GDAL's viewshed has no placement");
        return false;
    }
    QVector<quint8> window(resultWidth * resultHeight);
    if (resultWidth > 0 && resultHeight > 0
        && GDALRasterIO(GDALGetRasterBand(result.get(), 1), GF_Read, 0, 0, resultWidth, resultHeight,
               window.data(), resultWidth, resultHeight, GDT_Byte, 0, 0)
            != CE_None) {
        *error = QStringLiteral("GDAL's viewshed cannot be read: %1").arg(messages.text());
        return false;
    }
    // The result covers only the window within range: put it back on the whole band.
    const int left = int(std::lround((resultTransform[0] - transform[0]) / transform[1]));
    // The offset is counted in cells and rounded to absorb floating-point noise: a band top at
    // 5000, a result top at 4700 and a cell height of -10 give row 30.
    const int top = int(std::lround((resultTransform[3] - transform[3]) / transform[5]));
    // The value for out of range above, so that cells outside the window read like those beyond
    // the distance inside it.
    cells->fill(1, width * height);
    for (int row = 0; row < resultHeight; ++row) {
        for (int column = 0; column < resultWidth; ++column) {
            const int x = left + column;
            const int y = top + row;
            // The rounded offsets may put a border cell of the window just off the band; such
            // cells are dropped.
            if (x >= 0 && x < width && y >= 0 && y < height)
                (*cells)[y * width + x] = window.at(row * resultWidth + column);
        }
    }
    return true;
}

bool GdalAccess::readChartCell(const QString &path, ChartContent *content, QString *error)
{
    // The order matters: the path is checked before its files are read, and the cell and its
    // updates are checked before the driver sees them.
    if (!gdalCheckPath(path, error) || !gdalCheckChartFiles(path, error))
        return false;
    gdalSetUp();
    GdalMessages messages;
    Dataset dataset = gdalOpenChart(QFile::encodeName(path), messages, error);
    return dataset && gdalReadChart(dataset.get(), content, messages, error);
}

bool GdalAccess::readChartCellExtent(const QString &path, ChartContent *content, QString *error)
{
    if (!gdalCheckPath(path, error) || !gdalCheckChartFiles(path, error))
        return false;
    gdalSetUp();
    GdalMessages messages;
    Dataset dataset = gdalOpenChart(QFile::encodeName(path), messages, error);
    // The last argument leaves the objects out, so content gets the extent but no features.
    return dataset && gdalReadChart(dataset.get(), content, messages, error, false);
}

// Reads a cell held in memory through a memory file. The fresh name has no update files beside it,
// so the cell is read as it stands.
bool GdalAccess::readChartCellBytes(const QByteArray &bytes, ChartContent *content, QString *error)
{
    if (!EncCatalogReader::checkCellClasses(bytes, error))
        return false;
    gdalSetUp();
    GdalMessages messages;
    const QByteArray name
        = "/vsimem/pallora-chart-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + ".000";
    // GDAL uses the caller's bytes in place and does not free them, so they must remain unchanged
    // until the name is unlinked.
    VSILFILE *file = VSIFileFromMemBuffer(name.constData(),
        reinterpret_cast<GByte *>(const_cast<char *>(bytes.constData())), vsi_l_offset(bytes.size()), FALSE);
    if (!file) {
        *error = QStringLiteral("no memory file");
        return false;
    }
    VSIFCloseL(file);
    bool ok = false;
    {
        // This block closes the dataset before VSIUnlink removes the file it reads from.
        Dataset dataset = gdalOpenChart(name, messages, error);
        ok = dataset && gdalReadChart(dataset.get(), content, messages, error);
    }
    VSIUnlink(name.constData());
    return ok;
}

QHash<QString, QString> GdalAccess::chartObjectClasses()
{
    // Loaded at the first call and kept for the life of the process, so an empty table is not
    // tried again. The returned hash shares its data until a caller changes its copy.
    static const QHash<QString, QString> table = gdalChartTable("s57objectclasses.csv");
    return table;
}

QHash<QString, QString> GdalAccess::chartAttributes()
{
    // Kept in the same way. gdalReadChart asks for it once per cell, so the file is not parsed for
    // every cell.
    static const QHash<QString, QString> table = gdalChartTable("s57attributes.csv");
    return table;
}

} // namespace QGVImpl
