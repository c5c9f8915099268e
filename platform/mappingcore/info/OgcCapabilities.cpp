/*
 * Turns the bytes of a WMS or WMTS capabilities document into plain value structs, or into a
 * failure with a sentence saying why. Both readers first apply the size, emptiness and entity
 * checks, then choose by the root element, then descend with helpers that share one forward-only
 * QXmlStreamReader. Each helper starts on its element's start tag and must leave the reader on the
 * matching end tag. A branch that fails to consume its child would make the enclosing loop end too
 * early or take grandchildren for children. WMS needs a second pass, in which values pass down the
 * finished layer tree. The later variants run the same readers on a worker and hand the result to
 * a callback.
 */
#include "OgcCapabilities.h"

#include "TaskWatcherImpl.h"
#include "XmlEntityBound.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::MapServiceImageFormat;
using Qelvo::TerrikRuntime::TileImageFormat;
using Qelvo::TerrikRuntime::WmsVersion;

namespace {

// name() leaves out the namespace prefix, so ows:Title and a plain Title both match "Title".
bool ogcIs(const QXmlStreamReader &xml, const char *name)
{
    return xml.name() == QLatin1String(name);
}

// The element's own text; child elements are skipped.
QString ogcText(QXmlStreamReader &xml)
{
    // Reading the text moves the reader to the element's end tag, so a caller must not call
    // skipCurrentElement() after it: that would skip the rest of the parent. It must also read any
    // attributes it needs beforehand.
    return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

// The Keyword children of a KeywordList (WMS) or ows:Keywords (WMTS).
QStringList ogcKeywords(QXmlStreamReader &xml)
{
    QStringList keywords;
    while (xml.readNextStartElement()) {
        if (ogcIs(xml, "Keyword")) {
            const QString keyword = ogcText(xml);
            // Empty keywords are dropped, but repeated ones stay, unlike styles, which the layer
            // readers keep once.
            if (!keyword.isEmpty())
                keywords.append(keyword);
        } else {
            xml.skipCurrentElement();
        }
    }
    return keywords;
}

// An attribute the element does not state keeps the value inherited.
bool ogcFlag(const QXmlStreamReader &xml, const char *attribute, bool inherited)
{
    if (!xml.attributes().hasAttribute(QLatin1String(attribute)))
        return inherited;
    // A stated value wins even when it is false: queryable="0" below a queryable parent gives
    // false, and so does a word that is neither "1" nor "true".
    const QString value = xml.attributes().value(QLatin1String(attribute)).toString().trimmed();
    return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Three cases: a missing attribute gives the inherited value, a positive number gives itself,
// anything else gives 0. So fixedWidth="0" below a parent with 256 undoes the parent's 256 instead
// of inheriting it.
int ogcNumber(const QXmlStreamReader &xml, const char *attribute, int inherited)
{
    if (!xml.attributes().hasAttribute(QLatin1String(attribute)))
        return inherited;
    bool ok = false;
    const int value = xml.attributes().value(QLatin1String(attribute)).toString().trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

// One box per reference: a later one for the same reference replaces the earlier.
void ogcPutBox(QVector<WmsBoundingBox> *boxes, const WmsBoundingBox &box)
{
    // The replacement happens in the old box's slot, so the order of references stays as it was
    // first seen. With boxes for 4326 and 3857, a new 3857 box overwrites the second entry and the
    // list keeps its two entries.
    auto same = std::find_if(boxes->begin(), boxes->end(),
        [&box](const WmsBoundingBox &other) { return other.spatialReference == box.spatialReference; });
    if (same != boxes->end())
        *same = box;
    else
        boxes->append(box);
}

// A positive finite number, else 0 (none).
double ogcScale(QXmlStreamReader &xml)
{
    bool ok = false;
    const double value = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : 0;
}

// Takes epsgCode()'s answer directly: its 0 for an unknown reference is dropped here, so callers
// need no test of their own.
void ogcAppendOnce(QVector<int> *codes, int code)
{
    if (code > 0 && !codes->contains(code))
        codes->append(code);
}

// The whole string must match after trimming and lowering the case. "IMAGE/PNG" is found, while
// "image/png; mode=8bit" gives Unknown, which the caller leaves out of its list.
MapServiceImageFormat ogcMapImageFormat(const QString &mime)
{
    const QString format = mime.trimmed().toLower();
    if (format == QLatin1String("image/png"))
        return MapServiceImageFormat::MapServiceImageFormatPNG;
    if (format == QLatin1String("image/png8"))
        return MapServiceImageFormat::MapServiceImageFormatPNG8;
    if (format == QLatin1String("image/png24"))
        return MapServiceImageFormat::MapServiceImageFormatPNG24;
    if (format == QLatin1String("image/png32"))
        return MapServiceImageFormat::MapServiceImageFormatPNG32;
    // Both spellings give one value, so a service that lists both ends up with a single JPG entry
    // after the caller's duplicate test.
    if (format == QLatin1String("image/jpeg") || format == QLatin1String("image/jpg"))
        return MapServiceImageFormat::MapServiceImageFormatJPG;
    if (format == QLatin1String("image/gif"))
        return MapServiceImageFormat::MapServiceImageFormatGIF;
    if (format == QLatin1String("image/tiff"))
        return MapServiceImageFormat::MapServiceImageFormatTIFF;
    if (format == QLatin1String("image/bmp"))
        return MapServiceImageFormat::MapServiceImageFormatBMP;
    return MapServiceImageFormat::MapServiceImageFormatUnknown;
}

// Tiles know fewer formats than map images: GIF, TIFF and BMP give Unknown here.
TileImageFormat ogcTileImageFormat(const QString &mime)
{
    const QString format = mime.trimmed().toLower();
    if (format == QLatin1String("image/png"))
        return TileImageFormat::TileImageFormatPNG;
    if (format == QLatin1String("image/png8"))
        return TileImageFormat::TileImageFormatPNG8;
    if (format == QLatin1String("image/png24"))
        return TileImageFormat::TileImageFormatPNG24;
    if (format == QLatin1String("image/png32"))
        return TileImageFormat::TileImageFormatPNG32;
    if (format == QLatin1String("image/jpeg") || format == QLatin1String("image/jpg"))
        return TileImageFormat::TileImageFormatJPG;
    return TileImageFormat::TileImageFormatUnknown;
}

// Must be called while the reader still stands at its error, since the text and the line number
// come from its current state.
QString ogcReadFailure(const QXmlStreamReader &xml)
{
    return QStringLiteral("The capabilities cannot be read: %1 (line %2)")
        .arg(xml.errorString())
        .arg(xml.lineNumber());
}

QString ogcDepthFailure()
{
    return QStringLiteral("The capabilities nest layers more than %1 deep").arg(OgcCapabilities::maxDepth);
}

QString ogcSizeFailure()
{
    // maxBytes is 64 * 1024 * 1024, so the division gives the 64 shown in the sentence.
    return QStringLiteral("The capabilities are larger than %1 MiB")
        .arg(OgcCapabilities::maxBytes / (1024 * 1024));
}

// The texts of an exception report's exceptions (WMS ServiceException, OWS ExceptionText), one a line.
QString ogcExceptions(QXmlStreamReader &xml)
{
    // Expects the reader on the report's root start tag, which is why depth begins at 1. In an OWS
    // report, Exception raises it to 2, its end tag brings it back to 1, and the root's end tag
    // makes it 0 and ends the loop.
    QStringList texts;
    int depth = 1;
    // atEnd() is also true after a parse error, so a report that is cut off still yields the texts
    // gathered so far.
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (ogcIs(xml, "ServiceException") || ogcIs(xml, "ExceptionText")) {
                // This call consumes the exception's end tag, so depth must not be raised for it.
                // Child elements are included, which keeps text that the service wrapped in
                // further markup.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                if (!text.isEmpty())
                    texts.append(text);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return texts.isEmpty() ? QStringLiteral("The service answered with an exception report")
                           : texts.join(QLatin1Char('\n'));
}

// A Layer's own values and its sublayers. Its attributes fall back on its parent's at once (they come
// first); what else it inherits comes after the whole tree is read.
bool ogcReadWmsLayer(QXmlStreamReader &xml, WmsVersion version, int depth, WmsLayerCapabilities *layer,
    const WmsLayerCapabilities *parent, QString *error)
{
    // The top layer has depth 1, so 64 nested layers pass and the 65th fails. The limit bounds
    // this recursion and that of ogcInherit(), which walks the same tree afterwards.
    if (depth > OgcCapabilities::maxDepth) {
        *error = ogcDepthFailure();
        return false;
    }
    // The attributes belong to the current start tag, so they must be read before the loop below
    // moves the reader on. The parent's own four values are already settled at this point, since
    // they were read before its children.
    layer->queryable = ogcFlag(xml, "queryable", parent && parent->queryable);
    layer->opaque = ogcFlag(xml, "opaque", parent && parent->opaque);
    layer->fixedWidth = ogcNumber(xml, "fixedWidth", parent ? parent->fixedWidth : 0);
    layer->fixedHeight = ogcNumber(xml, "fixedHeight", parent ? parent->fixedHeight : 0);
    const bool v130 = version == WmsVersion::WmsVersionV130;
    while (xml.readNextStartElement()) {
        if (ogcIs(xml, "Name")) {
            layer->name = ogcText(xml);
        } else if (ogcIs(xml, "Title")) {
            layer->title = ogcText(xml);
        } else if (ogcIs(xml, "Abstract")) {
            layer->abstract = ogcText(xml);
        } else if (ogcIs(xml, "KeywordList")) {
            layer->keywords = ogcKeywords(xml);
        } else if (ogcIs(xml, "Style")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "Name")) {
                    const QString style = ogcText(xml);
                    // Only the style's own Name counts; what else a Style holds, such as a legend
                    // with its own elements, is skipped whole and cannot be mistaken for it.
                    if (!style.isEmpty() && !layer->styles.contains(style))
                        layer->styles.append(style);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (ogcIs(xml, v130 ? "CRS" : "SRS")) {
            // 1.1.0 allowed several codes in one element.
            for (const QString &code : ogcText(xml).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                ogcAppendOnce(&layer->spatialReferences, OgcCapabilities::epsgCode(code));
        } else if (v130 && ogcIs(xml, "EX_GeographicBoundingBox")) {
            // The names are in the order west, south, east, north, which matches xMin, yMin, xMax,
            // yMax in OgcBox, so bounds can be copied by index.
            double bounds[4] = {};
            int found = 0;
            const char *names[4]
                = { "westBoundLongitude", "southBoundLatitude", "eastBoundLongitude", "northBoundLatitude" };
            while (xml.readNextStartElement()) {
                bool known = false;
                for (int i = 0; i < 4; ++i) {
                    if (ogcIs(xml, names[i])) {
                        bool ok = false;
                        bounds[i] = ogcText(xml).toDouble(&ok);
                        // Each readable bound sets its own bit: west 1, south 2, east 4, north 8.
                        // A text that is no number sets none.
                        found |= ok ? 1 << i : 0;
                        known = true;
                    }
                }
                if (!known)
                    xml.skipCurrentElement();
            }
            // 15 is 1 + 2 + 4 + 8, all four bounds. With one missing, the sum is lower, extent
            // stays invalid and ogcInherit() gives the layer its parent's box instead of a partial
            // one.
            if (found == 15)
                layer->extent = { true, bounds[0], bounds[1], bounds[2], bounds[3] };
        } else if (!v130 && ogcIs(xml, "LatLonBoundingBox")) {
            const auto attributes = xml.attributes();
            bool ok[4] = {};
            const double xMin = attributes.value(QLatin1String("minx")).toDouble(&ok[0]);
            const double yMin = attributes.value(QLatin1String("miny")).toDouble(&ok[1]);
            const double xMax = attributes.value(QLatin1String("maxx")).toDouble(&ok[2]);
            const double yMax = attributes.value(QLatin1String("maxy")).toDouble(&ok[3]);
            if (ok[0] && ok[1] && ok[2] && ok[3])
                layer->extent = { true, xMin, yMin, xMax, yMax };
            // The values sit in attributes, so nothing has moved the reader yet; this step takes
            // it to the end tag.
            xml.skipCurrentElement();
        } else if (ogcIs(xml, "BoundingBox")) {
            const auto attributes = xml.attributes();
            WmsBoundingBox box;
            box.spatialReference
                = OgcCapabilities::epsgCode(attributes.value(QLatin1String(v130 ? "CRS" : "SRS")).toString());
            bool ok[4] = {};
            box.box = { true, attributes.value(QLatin1String("minx")).toDouble(&ok[0]),
                attributes.value(QLatin1String("miny")).toDouble(&ok[1]),
                attributes.value(QLatin1String("maxx")).toDouble(&ok[2]),
                attributes.value(QLatin1String("maxy")).toDouble(&ok[3]) };
            // A box in a reference that epsgCode() does not know, or with an unreadable corner, is
            // left out, because boxes are looked up and merged by their code.
            if (box.spatialReference > 0 && ok[0] && ok[1] && ok[2] && ok[3])
                ogcPutBox(&layer->boundingBoxes, box);
            xml.skipCurrentElement();
        } else if (v130 && ogcIs(xml, "MinScaleDenominator")) {
            layer->minScaleDenominator = ogcScale(xml);
        } else if (v130 && ogcIs(xml, "MaxScaleDenominator")) {
            // Other dimensions, such as elevation, fail the name test and fall through to the
            // final skip. In 1.1.x the values stand in Extent, so a Dimension element there is
            // skipped too.
            layer->maxScaleDenominator = ogcScale(xml);
        } else if (ogcIs(xml, v130 ? "Dimension" : "Extent")
            && xml.attributes()
                    .value(QLatin1String("name"))
                    .compare(QLatin1String("time"), Qt::CaseInsensitive)
                == 0) {
            layer->timeExtent = ogcText(xml).trimmed();
        } else if (ogcIs(xml, "Layer")) {
            // The sublayer is filled completely before it is moved into the list, so its whole
            // subtree is not copied at each level. It gets this layer as its parent for the
            // attributes only.
            WmsLayerCapabilities sublayer;
            if (!ogcReadWmsLayer(xml, version, depth + 1, &sublayer, layer, error))
                return false;
            layer->sublayers.append(std::move(sublayer));
        } else {
            xml.skipCurrentElement();
        }
    }
    // The loop ends in the same way at the layer's end tag and at a parse error; only hasError()
    // tells them apart. On a parse error, error stays empty and readWms() writes the sentence.
    return !xml.hasError();
}

// Styles, references and boxes add to the parent's; an extent, scale or time, when missing, is the
// parent's.
void ogcInherit(WmsLayerCapabilities *layer, const WmsLayerCapabilities *parent)
{
    // A top layer has no parent and keeps what it read. For others, the parent's lists go first
    // and the layer's own entries are added: parent styles a, b and own styles b, c give a, b, c.
    if (parent) {
        QStringList styles = parent->styles;
        for (const QString &style : qAsConst(layer->styles)) {
            if (!styles.contains(style))
                styles.append(style);
        }
        layer->styles = styles;
        QVector<int> codes = parent->spatialReferences;
        for (int code : qAsConst(layer->spatialReferences))
            ogcAppendOnce(&codes, code);
        layer->spatialReferences = codes;
        // The test is whether the layer gave a complete box of its own; the parent's is taken
        // whole, never corner by corner.
        if (!layer->extent.valid)
            layer->extent = parent->extent;
        if (layer->timeExtent.isEmpty())
            layer->timeExtent = parent->timeExtent;
        // Starting from the parent's boxes lets ogcPutBox() replace the one with the same
        // reference by the layer's own. Starting from the layer's would let the parent's win.
        QVector<WmsBoundingBox> boxes = parent->boundingBoxes;
        for (const WmsBoundingBox &box : qAsConst(layer->boundingBoxes))
            ogcPutBox(&boxes, box);
        layer->boundingBoxes = boxes;
        if (layer->minScaleDenominator == 0)
            layer->minScaleDenominator = parent->minScaleDenominator;
        if (layer->maxScaleDenominator == 0)
            layer->maxScaleDenominator = parent->maxScaleDenominator;
    }
    // Must come after the merge above: the layer now holds its ancestors' values too, so one step
    // to each sublayer carries them down the whole tree.
    for (auto &sublayer : layer->sublayers)
        ogcInherit(&sublayer, layer);
}

// Needs capabilities->version to be set already, since it decides which element names the layers
// are read by. When a layer fails, it returns at once and readWms() throws away what was gathered.
void ogcReadWmsCapability(QXmlStreamReader &xml, WmsCapabilities *capabilities, QString *error)
{
    while (xml.readNextStartElement()) {
        if (ogcIs(xml, "Request")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "GetFeatureInfo")) {
                    while (xml.readNextStartElement()) {
                        if (!ogcIs(xml, "Format")) {
                            xml.skipCurrentElement();
                            continue;
                        }
                        const QString format = ogcText(xml).trimmed();
                        // After 64 different formats the rest are still read, to keep the reader
                        // in step, but no longer stored.
                        if (!format.isEmpty() && !capabilities->featureInfoFormats.contains(format)
                            && capabilities->featureInfoFormats.size() < 64)
                            capabilities->featureInfoFormats.append(format);
                    }
                    // The inner loop has already reached the end tag of GetFeatureInfo, so a skip
                    // here would lose the requests after it.
                    continue;
                }
                if (!ogcIs(xml, "GetMap")) {
                    xml.skipCurrentElement();
                    continue;
                }
                while (xml.readNextStartElement()) {
                    if (!ogcIs(xml, "Format")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    const auto format = ogcMapImageFormat(ogcText(xml));
                    if (format != MapServiceImageFormat::MapServiceImageFormatUnknown
                        && !capabilities->imageFormats.contains(format))
                        capabilities->imageFormats.append(format);
                }
            }
        } else if (ogcIs(xml, "Layer")) {
            WmsLayerCapabilities layer;
            if (!ogcReadWmsLayer(xml, capabilities->version, 1, &layer, nullptr, error))
                return;
            capabilities->layers.append(std::move(layer));
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Writes to box only when both corners are readable; otherwise box keeps its earlier value and the
// answer is false.
bool ogcReadBoundingBox(QXmlStreamReader &xml, OgcBox *box)
{
    double corners[4] = {};
    int found = 0;
    while (xml.readNextStartElement()) {
        const bool lower = ogcIs(xml, "LowerCorner");
        if (!lower && !ogcIs(xml, "UpperCorner")) {
            xml.skipCurrentElement();
            continue;
        }
        // A corner is two numbers in one text. A LowerCorner of "-180 -90" fills corners 0 and 1,
        // an UpperCorner of "180 90" fills corners 2 and 3. value() gives an empty string for a
        // missing index, so a short text fails the checks below.
        const QStringList numbers = ogcText(xml).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok[2] = {};
        const double first = numbers.value(0).toDouble(&ok[0]);
        const double second = numbers.value(1).toDouble(&ok[1]);
        if (numbers.size() == 2 && ok[0] && ok[1]) {
            corners[lower ? 0 : 2] = first;
            corners[lower ? 1 : 3] = second;
            found |= lower ? 1 : 2;
        }
    }
    // 3 is the lower corner's bit 1 plus the upper corner's bit 2; a corner given twice does not
    // stand in for the other.
    if (found != 3)
        return false;
    *box = { true, corners[0], corners[1], corners[2], corners[3] };
    return true;
}

void ogcReadTileMatrixSet(QXmlStreamReader &xml, WmtsTileMatrixSetCapabilities *set)
{
    while (xml.readNextStartElement()) {
        if (ogcIs(xml, "Identifier")) {
            set->id = ogcText(xml);
        } else if (ogcIs(xml, "Title")) {
            set->title = ogcText(xml);
        } else if (ogcIs(xml, "Abstract")) {
            set->abstract = ogcText(xml);
        } else if (ogcIs(xml, "Keywords")) {
            set->keywords = ogcKeywords(xml);
        } else if (ogcIs(xml, "SupportedCRS")) {
            // Besides the code, this records the axis order, because CRS84 and EPSG:4326 both give
            // 4326 while their coordinates are written in opposite order.
            set->spatialReference = OgcCapabilities::epsgCode(ogcText(xml), &set->longitudeFirst);
        } else if (ogcIs(xml, "WellKnownScaleSet")) {
            set->wellKnownScaleSet = ogcText(xml);
        } else if (ogcIs(xml, "BoundingBox")) {
            ogcReadBoundingBox(xml, &set->boundingBox);
        } else if (ogcIs(xml, "TileMatrix")) {
            WmtsTileMatrixCapabilities matrix;
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "Identifier")) {
                    matrix.id = ogcText(xml);
                } else if (ogcIs(xml, "ScaleDenominator")) {
                    // A text that is no number gives 0, the same as a missing element; this holds
                    // for the tile and matrix sizes below as well.
                    matrix.scaleDenominator = ogcText(xml).toDouble();
                } else if (ogcIs(xml, "TopLeftCorner")) {
                    const QStringList numbers = ogcText(xml).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    bool ok[2] = {};
                    matrix.topLeftFirst = numbers.value(0).toDouble(&ok[0]);
                    matrix.topLeftSecond = numbers.value(1).toDouble(&ok[1]);
                    // The numbers alone cannot show failure, since 0 is a valid corner, hence the
                    // separate flag. "90 -180" gives first 90, second -180 and true.
                    matrix.hasTopLeftCorner = numbers.size() == 2 && ok[0] && ok[1];
                } else if (ogcIs(xml, "TileWidth")) {
                    matrix.tileWidth = ogcText(xml).toInt();
                } else if (ogcIs(xml, "TileHeight")) {
                    matrix.tileHeight = ogcText(xml).toInt();
                } else if (ogcIs(xml, "MatrixWidth")) {
                    matrix.matrixWidth = ogcText(xml).toInt();
                } else if (ogcIs(xml, "MatrixHeight")) {
                    matrix.matrixHeight = ogcText(xml).toInt();
                } else {
                    xml.skipCurrentElement();
                }
            }
            // A matrix is kept even when it lacks some values, so users of the list must check the
            // ones they need.
            set->tileMatrices.append(matrix);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void ogcReadWmtsLayer(QXmlStreamReader &xml, WmtsLayerCapabilities *layer)
{
    while (xml.readNextStartElement()) {
        if (ogcIs(xml, "Identifier")) {
            layer->id = ogcText(xml);
        } else if (ogcIs(xml, "Title")) {
            layer->title = ogcText(xml);
        } else if (ogcIs(xml, "Abstract")) {
            layer->abstract = ogcText(xml);
        } else if (ogcIs(xml, "Keywords")) {
            layer->keywords = ogcKeywords(xml);
        } else if (ogcIs(xml, "Style")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "Identifier")) {
                    const QString style = ogcText(xml);
                    if (!style.isEmpty() && !layer->styles.contains(style))
                        layer->styles.append(style);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (ogcIs(xml, "Format")) {
            const auto format = ogcTileImageFormat(ogcText(xml));
            // An unknown format is dropped here, while a ResourceURL below keeps its template even
            // when its format is Unknown.
            if (format != TileImageFormat::TileImageFormatUnknown && !layer->imageFormats.contains(format))
                layer->imageFormats.append(format);
        } else if (ogcIs(xml, "ResourceURL")) {
            const auto attributes = xml.attributes();
            WmtsResourceUrl resource;
            resource.format = ogcTileImageFormat(attributes.value(QLatin1String("format")).toString());
            resource.urlTemplate = attributes.value(QLatin1String("template")).toString();
            // Templates for other resource types, such as FeatureInfo, and empty ones are left
            // out.
            if (attributes.value(QLatin1String("resourceType")) == QLatin1String("tile")
                && !resource.urlTemplate.isEmpty())
                layer->resourceUrls.append(resource);
            xml.skipCurrentElement();
        } else if (ogcIs(xml, "TileMatrixSetLink")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "TileMatrixSet")) {
                    // Inside a link, TileMatrixSet holds just an identifier, unlike the full
                    // definition under Contents. The id is not looked up here, as the definitions
                    // may come later in the document.
                    const QString id = ogcText(xml);
                    if (!id.isEmpty() && !layer->tileMatrixSetIds.contains(id))
                        layer->tileMatrixSetIds.append(id);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Entities that would expand beyond the total bound refuse the document before it is read.
bool ogcEntitiesBounded(const QByteArray &document, QString *error)
{
    // The check answers with an empty string when it has nothing to refuse, otherwise with the
    // reason, which goes into the error sentence.
    const QString refusal = XmlEntityBound::check(document);
    if (refusal.isEmpty())
        return true;
    *error = QStringLiteral("The capabilities cannot be read: %1").arg(refusal);
    return false;
}

} // namespace

bool OgcCapabilities::readWms(const QByteArray &document, WmsCapabilities *capabilities, QString *error)
{
    *capabilities = WmsCapabilities();
    // The size test comes first, before the steps that go through the whole document.
    if (document.size() > maxBytes) {
        *error = ogcSizeFailure();
        return false;
    }
    if (document.trimmed().isEmpty()) {
        *error = QStringLiteral("The capabilities document is empty");
        return false;
    }
    if (!ogcEntitiesBounded(document, error))
        return false;
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement()) {
        *error = xml.hasError() ? ogcReadFailure(xml) : QStringLiteral("The capabilities document is empty");
        return false;
    }
    if (ogcIs(xml, "ServiceExceptionReport")) {
        *error = ogcExceptions(xml);
        return false;
    }
    if (ogcIs(xml, "WMS_Capabilities")) {
        capabilities->version = WmsVersion::WmsVersionV130;
    } else if (ogcIs(xml, "WMT_MS_Capabilities")) {
        capabilities->version = xml.attributes().value(QLatin1String("version")) == QLatin1String("1.1.0")
            ? WmsVersion::WmsVersionV110
            : WmsVersion::WmsVersionV111;
    } else {
        *error = QStringLiteral("The answer is no WMS capabilities document: its root element is %1")
                     .arg(xml.name().toString());
        return false;
    }
    // From here error also controls the loop, so a text left by the caller must be cleared or
    // nothing would be read. A depth failure deeper down sets it and stops the loop before the
    // next element.
    error->clear();
    while (error->isEmpty() && xml.readNextStartElement()) {
        if (ogcIs(xml, "Service")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "Name"))
                    capabilities->name = ogcText(xml);
                else if (ogcIs(xml, "Title"))
                    capabilities->title = ogcText(xml);
                else if (ogcIs(xml, "Abstract"))
                    capabilities->abstract = ogcText(xml);
                else if (ogcIs(xml, "KeywordList"))
                    capabilities->keywords = ogcKeywords(xml);
                else
                    xml.skipCurrentElement();
            }
        } else if (ogcIs(xml, "Capability")) {
            // The version was taken from the root above, before this call needs it.
            ogcReadWmsCapability(xml, capabilities, error);
        } else {
            xml.skipCurrentElement();
        }
    }
    // A sentence already set by a layer is kept; a parse error, which the helpers report only
    // through the reader, gets its own here.
    if (error->isEmpty() && xml.hasError())
        *error = ogcReadFailure(xml);
    if (!error->isEmpty()) {
        *capabilities = WmsCapabilities();
        return false;
    }
    // Done after reading because a parent's Style or BoundingBox may follow its nested Layer
    // elements; merging while reading would miss those.
    for (auto &layer : capabilities->layers)
        ogcInherit(&layer, nullptr);
    return true;
}

bool OgcCapabilities::readWmts(const QByteArray &document, WmtsCapabilities *capabilities, QString *error)
{
    *capabilities = WmtsCapabilities();
    if (document.size() > maxBytes) {
        *error = ogcSizeFailure();
        return false;
    }
    if (document.trimmed().isEmpty()) {
        *error = QStringLiteral("The capabilities document is empty");
        return false;
    }
    if (!ogcEntitiesBounded(document, error))
        return false;
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement()) {
        *error = xml.hasError() ? ogcReadFailure(xml) : QStringLiteral("The capabilities document is empty");
        return false;
    }
    if (ogcIs(xml, "ExceptionReport")) {
        *error = ogcExceptions(xml);
        return false;
    }
    // The WMTS version is not tested here; the root needs just this name, and ServiceTypeVersion
    // is stored as written.
    if (!ogcIs(xml, "Capabilities")) {
        *error = QStringLiteral("The answer is no WMTS capabilities document: its root element is %1")
                     .arg(xml.name().toString());
        return false;
    }
    while (xml.readNextStartElement()) {
        if (ogcIs(xml, "ServiceIdentification")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "Title"))
                    capabilities->title = ogcText(xml);
                else if (ogcIs(xml, "Abstract"))
                    capabilities->abstract = ogcText(xml);
                else if (ogcIs(xml, "Keywords"))
                    capabilities->keywords = ogcKeywords(xml);
                else if (ogcIs(xml, "ServiceTypeVersion"))
                    capabilities->version = ogcText(xml);
                else
                    xml.skipCurrentElement();
            }
        } else if (ogcIs(xml, "Contents")) {
            while (xml.readNextStartElement()) {
                if (ogcIs(xml, "Layer")) {
                    WmtsLayerCapabilities layer;
                    ogcReadWmtsLayer(xml, &layer);
                    capabilities->layers.append(layer);
                } else if (ogcIs(xml, "TileMatrixSet")) {
                    WmtsTileMatrixSetCapabilities set;
                    ogcReadTileMatrixSet(xml, &set);
                    capabilities->tileMatrixSets.append(set);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // The helpers return normally when the XML breaks off, so this one test catches errors at any
    // depth. The half-read result is dropped.
    if (xml.hasError()) {
        *error = ogcReadFailure(xml);
        *capabilities = WmtsCapabilities();
        return false;
    }
    // Cleared on success, because callers such as readLater() pass error on as the sign of
    // failure.
    error->clear();
    return true;
}

int OgcCapabilities::epsgCode(const QString &text, bool *longitudeFirst)
{
    const QString code = text.trimmed();
    if (longitudeFirst)
        *longitudeFirst = false;
    // Tested before the EPSG forms, as "CRS:84" also has two parts.
    // "urn:ogc:def:crs:OGC:1.3:CRS84" matches by its ending, so its version does not matter.
    if (code.compare(QLatin1String("CRS:84"), Qt::CaseInsensitive) == 0
        || code.endsWith(QLatin1String(":CRS84"), Qt::CaseInsensitive)
        || code.endsWith(QLatin1String("/CRS84"), Qt::CaseInsensitive)) {
        if (longitudeFirst)
            *longitudeFirst = true;
        return 4326;
    }
    QString number;
    // Three forms are taken: "EPSG:3857" by its second part, "urn:ogc:def:crs:EPSG:6.18:3857" or
    // the same with an empty version by its last part, and the URL by what follows the last slash.
    // Another form, such as "AUTO2:42001", leaves number empty, toInt() fails and the answer is 0.
    const QStringList parts = code.split(QLatin1Char(':'));
    if (parts.size() == 2 && parts.at(0).compare(QLatin1String("EPSG"), Qt::CaseInsensitive) == 0)
        number = parts.at(1);
    else if (code.startsWith(QLatin1String("urn:ogc:def:crs:EPSG:"), Qt::CaseInsensitive))
        number = parts.last();
    else if (code.startsWith(QLatin1String("http://www.opengis.net/def/crs/EPSG/"), Qt::CaseInsensitive))
        number = code.section(QLatin1Char('/'), -1);
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

namespace {

// Carries both outputs of a read as one value from the worker to the callback.
template<typename Capabilities>
struct ReadResult
{
    Capabilities capabilities;
    QString error;
};

template<typename Capabilities, typename Read>
void readLater(
    QObject *owner, const QByteArray &document, Read read, OgcCapabilities::ReadDone<Capabilities> done)
{
    TaskWatcherImpl::startWork<ReadResult<Capabilities>>(
        owner,
        [document, read](const TaskCancel &) {
            // The document is captured by value, so the caller's array may go away before the work
            // starts.
            ReadResult<Capabilities> result;
            // done has no success flag and tells failure by a nonempty error, so a failed read
            // must never arrive with an empty one.
            if (!read(document, &result.capabilities, &result.error) && result.error.isEmpty())
                result.error = QStringLiteral("The capabilities cannot be read");
            return result;
        },
        [done = std::move(done)](
            const QUuid &, ReadResult<Capabilities> &result) { done(result.capabilities, result.error); });
}

} // namespace

// Passes readWms() itself to the worker, so limits, inheritance and error sentences are those of a
// direct call.
void OgcCapabilities::readWmsLater(QObject *owner, const QByteArray &document, ReadDone<WmsCapabilities> done)
{
    readLater<WmsCapabilities>(owner, document, &OgcCapabilities::readWms, std::move(done));
}

// A failed read reaches done as empty capabilities together with the error, so done should look at
// the error first.
void OgcCapabilities::readWmtsLater(
    QObject *owner, const QByteArray &document, ReadDone<WmtsCapabilities> done)
{
    readLater<WmtsCapabilities>(owner, document, &OgcCapabilities::readWmts, std::move(done));
}

} // namespace QGVImpl
