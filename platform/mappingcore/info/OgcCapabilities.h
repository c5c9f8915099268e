#pragma once

#include "CoreEnums.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QObject;

namespace QGVImpl {

// What an OGC capabilities document says, as plain values: read on any thread (a worker of the core), made
// into description objects on the owner's thread.

// A bounding box as the document gives it: x and y in the order of its reference.
struct OgcBox
{
    bool valid = false;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// A bounding box of a WMS layer in one of its references.
struct WmsBoundingBox
{
    int spatialReference = 0;
    OgcBox box;
};

// Inheritance as WMS 1.3.0 has it: styles, references and bounding boxes add to the parent's (a box
// replaces the parent's of the same reference), the attributes, the geographic box, the scale
// denominators and the time dimension are the parent's unless the layer states its own.
struct WmsLayerCapabilities
{
    QString name;
    QString title;
    QString abstract;
    QStringList keywords;
    // Own and inherited, parents' first.
    QStringList styles;
    bool queryable = false;
    bool opaque = false;
    int fixedWidth = 0;
    int fixedHeight = 0;
    // EPSG codes, own and inherited, each once; CRS:84 is 4326.
    QVector<int> spatialReferences;
    // Longitudes and latitudes (WGS 84), own or inherited.
    OgcBox extent;
    // Boxes in the layer's EPSG references (corners as written), own and inherited.
    QVector<WmsBoundingBox> boundingBoxes;
    // The scale range the layer is drawn in (1.3.0); 0 where it states none.
    double minScaleDenominator = 0;
    double maxScaleDenominator = 0;
    // The values of the time dimension as written (1.3.0: Dimension name="time"; 1.1.x: Extent
    // name="time"), own or inherited; empty without one.
    QString timeExtent;
    QVector<WmsLayerCapabilities> sublayers;
};

struct WmsCapabilities
{
    Qelvo::TerrikRuntime::WmsVersion version = Qelvo::TerrikRuntime::WmsVersion::WmsVersionV130;
    QString name;
    QString title;
    QString abstract;
    QStringList keywords;
    QVector<Qelvo::TerrikRuntime::MapServiceImageFormat> imageFormats;
    // GetFeatureInfo's formats as written, each once, in order.
    QStringList featureInfoFormats;
    QVector<WmsLayerCapabilities> layers;
};

struct WmtsTileMatrixCapabilities
{
    QString id;
    double scaleDenominator = 0;
    // The grid's top left corner as written, in the reference's axis order.
    bool hasTopLeftCorner = false;
    double topLeftFirst = 0;
    double topLeftSecond = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int matrixWidth = 0;
    int matrixHeight = 0;
};

// A REST template of a layer's tiles ({TileMatrixSet}, {TileMatrix}, {TileRow}, {TileCol}, {Style}).
struct WmtsResourceUrl
{
    Qelvo::TerrikRuntime::TileImageFormat format
        = Qelvo::TerrikRuntime::TileImageFormat::TileImageFormatUnknown;
    QString urlTemplate;
};

struct WmtsTileMatrixSetCapabilities
{
    QString id;
    QString title;
    QString abstract;
    QStringList keywords;
    // The EPSG code of the supported reference, 0 for none this core reads.
    int spatialReference = 0;
    // The reference's axes are longitude and latitude whatever its code says (CRS84).
    bool longitudeFirst = false;
    QString wellKnownScaleSet;
    // Corners as written, in the reference's axis order.
    OgcBox boundingBox;
    QVector<WmtsTileMatrixCapabilities> tileMatrices;
};

struct WmtsLayerCapabilities
{
    QString id;
    QString title;
    QString abstract;
    QStringList keywords;
    QStringList styles;
    QVector<Qelvo::TerrikRuntime::TileImageFormat> imageFormats;
    QStringList tileMatrixSetIds;
    QVector<WmtsResourceUrl> resourceUrls;
};

struct WmtsCapabilities
{
    QString title;
    QString abstract;
    QStringList keywords;
    QString version;
    QVector<WmtsLayerCapabilities> layers;
    QVector<WmtsTileMatrixSetCapabilities> tileMatrixSets;
};

// Reads WMS (1.1.0, 1.1.1, 1.3.0) and WMTS (1.0.0) capabilities with QXmlStreamReader, by local element
// names. Rules:
// - WMS: the version the root states (WMS_Capabilities: 1.3.0; WMT_MS_Capabilities: 1.1.0 or else 1.1.1).
//   A ServiceExceptionReport fails with its exceptions' texts; any other root fails. The service's Name,
//   Title, Abstract and keywords; GetMap's formats that are image/png, png8, png24, png32, jpeg (or jpg),
//   gif, tiff or bmp, each once, in order, others left out; GetFeatureInfo's formats (at most 64). Each
//   Layer's Name, Title, Abstract, keywords, Style names, the queryable, opaque, fixedWidth and fixedHeight
//   attributes, CRS (1.3.0) or SRS (1.1.x, also several in one element), EX_GeographicBoundingBox (1.3.0) or
//   LatLonBoundingBox (1.1.x), BoundingBox, Min/MaxScaleDenominator (1.3.0) and the time dimension, inherited
//   as WmsLayerCapabilities says. "EPSG:n" and "CRS:84" give references; other references are skipped.
// - WMTS: ServiceIdentification's Title, Abstract, Keywords and ServiceTypeVersion; each Contents Layer's
//   Identifier, Title, Abstract, Keywords, Style identifiers, Formats (image/png, png8, png24, png32, jpeg or
//   jpg, others left out) and TileMatrixSetLink names; each TileMatrixSet's Identifier, Title, Abstract,
//   Keywords, SupportedCRS ("urn:ogc:def:crs:EPSG:<version>:n", "EPSG:n", or CRS84), WellKnownScaleSet,
//   BoundingBox corners and each TileMatrix's Identifier, ScaleDenominator, TopLeftCorner, TileWidth,
//   TileHeight, MatrixWidth and MatrixHeight; a layer's ResourceURL templates of resourceType "tile".
// - Limits: at most maxBytes of document and maxDepth nested layers; Qt's entity expansion limit holds, as
//   does XmlEntityBound's total (checked before reading), and external entities are never fetched
//   (QXmlStreamReader reads them as nothing).
// Failures answer false with a sentence in error.
class OgcCapabilities
{
public:
    static constexpr int maxBytes = 64 * 1024 * 1024;
    static constexpr int maxDepth = 64;

    OgcCapabilities() = delete;

    static bool readWms(const QByteArray &document, WmsCapabilities *capabilities, QString *error);
    static bool readWmts(const QByteArray &document, WmtsCapabilities *capabilities, QString *error);

    // As readWms() and readWmts(), on a worker of the core, as queries run (a legal document of 600,000
    // layers takes seconds): done gets the capabilities, or the error when it is not empty, on owner's
    // thread; nothing once owner is gone.
    template<typename Capabilities>
    using ReadDone = std::function<void(Capabilities &capabilities, const QString &error)>;
    static void readWmsLater(QObject *owner, const QByteArray &document, ReadDone<WmsCapabilities> done);
    static void readWmtsLater(QObject *owner, const QByteArray &document, ReadDone<WmtsCapabilities> done);

    // "EPSG:n", "urn:ogc:def:crs:EPSG::n" (with or without a version), "CRS:84" and the CRS84 URNs (4326,
    // longitude first); 0 for anything else.
    static int epsgCode(const QString &text, bool *longitudeFirst = nullptr);
};

} // namespace QGVImpl
