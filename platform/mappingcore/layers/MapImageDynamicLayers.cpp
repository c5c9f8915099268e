/*
 * Writes drawn sublayers as the JSON array that a map service takes for its dynamic layers. The
 * entries function walks the drawn list and builds one object per leaf sublayer, with the source
 * coming from sourceJson and the renderer from rendererJson, which passes a simple renderer's
 * symbol on to symbolJson. sourceJson and dataSourceJson call each other, so a join whose sides
 * are joins comes out nested. customised stands apart from that path and only compares a sublayer
 * with what the service says of it. No state is kept between calls: each function reads its
 * arguments and returns fresh values.
 */
#include "MapImageDynamicLayers.h"

#include "MapServiceInfoImpl.h"
#include "RendererImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SimpleRendererImpl.h"
#include "SpatialReferenceImpl.h"
#include "SublayerSourceImpl.h"
#include "SymbolImpl.h"
#include "TerrikSublayerImpl.h"

#include <QColor>
#include <QtMath>

namespace QGVImpl {

namespace MapImageDynamicLayers {

namespace {

using namespace Qelvo::TerrikRuntime;

// Channels are written as integers from 0 to 255, alpha last. An invalid QColor reads as opaque
// black, so it is caught first and written as fully transparent instead.
QJsonArray serviceColor(const QColor &color)
{
    if (!color.isValid())
        return QJsonArray { 0, 0, 0, 0 };
    return QJsonArray { color.red(), color.green(), color.blue(), color.alpha() };
}

// The default branch takes the circle and every style without a case of its own, so a style added
// to the enum is written as a circle until it gets a case here.
QString markerStyleName(SimpleMarkerSymbolStyle style)
{
    switch (style) {
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCross:
        return QStringLiteral("esriSMSCross");
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleDiamond:
        return QStringLiteral("esriSMSDiamond");
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleSquare:
        return QStringLiteral("esriSMSSquare");
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleTriangle:
        return QStringLiteral("esriSMSTriangle");
    case SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleX:
        return QStringLiteral("esriSMSX");
    default:
        return QStringLiteral("esriSMSCircle");
    }
}

// The null style needs its own case: through the default it would be written as a solid line, and
// a line meant to be invisible would show.
QString lineStyleName(SimpleLineSymbolStyle style)
{
    switch (style) {
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDash:
        return QStringLiteral("esriSLSDash");
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDashDot:
        return QStringLiteral("esriSLSDashDot");
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDashDotDot:
        return QStringLiteral("esriSLSDashDotDot");
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleDot:
        return QStringLiteral("esriSLSDot");
    case SimpleLineSymbolStyle::SimpleLineSymbolStyleNull:
        return QStringLiteral("esriSLSNull");
    default:
        return QStringLiteral("esriSLSSolid");
    }
}

// As with lines, the null fill has its own case because the default writes a solid fill.
QString fillStyleName(SimpleFillSymbolStyle style)
{
    switch (style) {
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleBackwardDiagonal:
        return QStringLiteral("esriSFSBackwardDiagonal");
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleCross:
        return QStringLiteral("esriSFSCross");
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleDiagonalCross:
        return QStringLiteral("esriSFSDiagonalCross");
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleForwardDiagonal:
        return QStringLiteral("esriSFSForwardDiagonal");
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleHorizontal:
        return QStringLiteral("esriSFSHorizontal");
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleNull:
        return QStringLiteral("esriSFSNull");
    case SimpleFillSymbolStyle::SimpleFillSymbolStyleVertical:
        return QStringLiteral("esriSFSVertical");
    default:
        return QStringLiteral("esriSFSSolid");
    }
}

// A type without a service name gives an empty string, which dataSourceJson takes as the sign to
// leave the geometryType key out.
QString geometryTypeName(GeometryType type)
{
    switch (type) {
    case GeometryType::GeometryTypePoint:
        return QStringLiteral("esriGeometryPoint");
    case GeometryType::GeometryTypeMultipoint:
        return QStringLiteral("esriGeometryMultipoint");
    case GeometryType::GeometryTypePolyline:
        return QStringLiteral("esriGeometryPolyline");
    case GeometryType::GeometryTypePolygon:
        return QStringLiteral("esriGeometryPolygon");
    case GeometryType::GeometryTypeEnvelope:
        return QStringLiteral("esriGeometryEnvelope");
    default:
        return QString();
    }
}

// The data source of a data layer (a join's sides too); a map sublayer source stands for itself.
QJsonObject dataSourceJson(const SublayerSourceImpl &source)
{
    // Each cast gives null unless the source is of that class, so exactly one branch fills the
    // object. Map sublayer sources do not get here, since sourceJson answers them before it calls
    // this function.
    QJsonObject json;
    if (const auto *table = qobject_cast<const TableSublayerSourceImpl *>(&source)) {
        json.insert(QStringLiteral("type"), QStringLiteral("table"));
        json.insert(QStringLiteral("workspaceId"), table->workspaceId());
        json.insert(QStringLiteral("dataSourceName"), table->dataSourceName());
        // Optional members are left out rather than written empty, here and for the query's
        // geometry type and spatial reference below.
        if (!table->geodatabaseVersion().isEmpty())
            json.insert(QStringLiteral("gdbVersion"), table->geodatabaseVersion());
    } else if (const auto *query = qobject_cast<const TableQuerySublayerSourceImpl *>(&source)) {
        json.insert(QStringLiteral("type"), QStringLiteral("queryTable"));
        json.insert(QStringLiteral("workspaceId"), query->workspaceId());
        json.insert(QStringLiteral("query"), query->sqlQuery());
        // The service form takes one text, so the names are joined by bare commas: "A" and "B"
        // become "A,B".
        json.insert(QStringLiteral("oidFields"), query->objectIdFieldNames().join(QLatin1Char(',')));
        const QString geometryType = geometryTypeName(query->geometryType());
        if (!geometryType.isEmpty())
            json.insert(QStringLiteral("geometryType"), geometryType);
        if (query->spatialReference() && !query->spatialReference()->isEmpty())
            json.insert(QStringLiteral("spatialReference"), query->spatialReference()->toJsonObject());
    } else if (const auto *join = qobject_cast<const TableJoinSublayerSourceImpl *>(&source)) {
        json.insert(QStringLiteral("type"), QStringLiteral("joinTable"));
        // Each side goes back through sourceJson, not dataSourceJson, because it needs its own
        // "mapLayer" or "dataLayer" wrapper. A side that is not set leaves its key out. The call
        // works ahead of the definition because the header declares sourceJson.
        if (join->leftSublayerSource())
            json.insert(QStringLiteral("leftTableSource"), sourceJson(*join->leftSublayerSource()));
        if (join->rightSublayerSource())
            json.insert(QStringLiteral("rightTableSource"), sourceJson(*join->rightSublayerSource()));
        json.insert(QStringLiteral("leftTableKey"), join->leftFieldName());
        json.insert(QStringLiteral("rightTableKey"), join->rightFieldName());
        // Left outer is the only type tested for; any other join type is written as an inner join.
        json.insert(QStringLiteral("joinType"),
            join->joinType() == JoinType::JoinTypeLeftOuterJoin ? QStringLiteral("esriLeftOuterJoin")
                                                                : QStringLiteral("esriLeftInnerJoin"));
    } else if (const auto *raster = qobject_cast<const RasterSublayerSourceImpl *>(&source)) {
        json.insert(QStringLiteral("type"), QStringLiteral("raster"));
        json.insert(QStringLiteral("workspaceId"), raster->workspaceId());
        json.insert(QStringLiteral("dataSourceName"), raster->dataSourceName());
    }
    return json;
}

} // namespace

// One difference is enough to answer true. A renderer or source counts by being set at all;
// neither is compared with what the service has.
bool customised(const TerrikSublayerImpl &sublayer)
{
    const auto *mapImage = qobject_cast<const TerrikMapImageSublayerImpl *>(&sublayer);
    const auto info = sublayer.mapServiceSublayerInfo();
    // Without service info there is nothing to compare with, so the scales then count as
    // unchanged. qFuzzyCompare takes its tolerance from the smaller operand, which vanishes at 0,
    // a value scales can have; adding 1 to both sides avoids that. Scales 0 and 0 compare as 1 and
    // 1 and match, while 0 and 50000 compare as 1 and 50001 and differ.
    const bool ownScales = info
        && (!qFuzzyCompare(1.0 + sublayer.minScale(), 1.0 + info->minScale())
            || !qFuzzyCompare(1.0 + sublayer.maxScale(), 1.0 + info->maxScale()));
    // mapImage is null for sublayers of other classes, so it is tested before its source is asked
    // for.
    return !sublayer.definitionExpression().isEmpty() || sublayer.renderer() || sublayer.opacity() < 1.0f
        || (mapImage && mapImage->source()) || ownScales;
}

QJsonObject sourceJson(const SublayerSourceImpl &source)
{
    // A map sublayer source names a layer by id and needs no "dataSource" object; other classes
    // are wrapped as a data layer around what dataSourceJson gives.
    if (const auto *map = qobject_cast<const MapSublayerSourceImpl *>(&source)) {
        QJsonObject json { { QStringLiteral("type"), QStringLiteral("mapLayer") },
            { QStringLiteral("mapLayerId"), double(map->mapSublayerId()) } };
        if (!map->geodatabaseVersion().isEmpty())
            json.insert(QStringLiteral("gdbVersion"), map->geodatabaseVersion());
        return json;
    }
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("dataLayer") },
        { QStringLiteral("dataSource"), dataSourceJson(source) } };
}

// The three simple symbol classes are written by hand because the service names their styles and
// colours in its own way; other classes use their own serialisation at the end.
QJsonObject symbolJson(const SymbolImpl &symbol)
{
    if (const auto *line = qobject_cast<const SimpleLineSymbolImpl *>(&symbol)) {
        return QJsonObject { { QStringLiteral("type"), QStringLiteral("esriSLS") },
            { QStringLiteral("style"), lineStyleName(line->style()) },
            { QStringLiteral("color"), serviceColor(line->color()) },
            { QStringLiteral("width"), double(line->width()) } };
    }
    if (const auto *marker = qobject_cast<const SimpleMarkerSymbolImpl *>(&symbol)) {
        QJsonObject json { { QStringLiteral("type"), QStringLiteral("esriSMS") },
            { QStringLiteral("style"), markerStyleName(marker->style()) },
            { QStringLiteral("color"), serviceColor(marker->color()) },
            { QStringLiteral("size"), double(marker->size()) },
            { QStringLiteral("angle"), double(marker->angle()) } };
        // The outline is a symbol too, so it goes through this function again and nests in the
        // form of its own class. Without an outline the key is absent, not null.
        if (marker->outline())
            json.insert(QStringLiteral("outline"), symbolJson(*marker->outline()));
        return json;
    }
    if (const auto *fill = qobject_cast<const SimpleFillSymbolImpl *>(&symbol)) {
        QJsonObject json { { QStringLiteral("type"), QStringLiteral("esriSFS") },
            { QStringLiteral("style"), fillStyleName(fill->style()) },
            { QStringLiteral("color"), serviceColor(fill->color()) } };
        if (fill->outline())
            json.insert(QStringLiteral("outline"), symbolJson(*fill->outline()));
        return json;
    }
    return symbol.toJsonObject();
}

QJsonObject rendererJson(const RendererImpl &renderer)
{
    // Only a simple renderer is taken apart here. Any other is serialised whole by its own
    // toJsonObject and does not pass through symbolJson.
    const auto *simple = qobject_cast<const SimpleRendererImpl *>(&renderer);
    if (!simple)
        return renderer.toJsonObject();
    QJsonObject json { { QStringLiteral("type"), QStringLiteral("simple") },
        { QStringLiteral("label"), simple->label() },
        { QStringLiteral("description"), simple->description() } };
    if (simple->symbol())
        json.insert(QStringLiteral("symbol"), symbolJson(*simple->symbol()));
    return json;
}

// The output keeps the order of the list it is given, so the caller must have put the sublayers in
// drawing order already.
QJsonArray entries(const QList<std::shared_ptr<TerrikSublayerImpl>> &drawn)
{
    QJsonArray array;
    for (const auto &sublayer : drawn) {
        // Null pointers are skipped, and so is a sublayer with children. The list object from
        // sublayers() is dereferenced without a test, so it must exist even for a leaf.
        if (!sublayer || !sublayer->sublayers()->elements().isEmpty())
            continue;
        const auto *mapImage = qobject_cast<const TerrikMapImageSublayerImpl *>(sublayer.get());
        QJsonObject entry { { QStringLiteral("id"), double(sublayer->id()) } };
        // The entry's id stays the sublayer's own whichever source it draws from. Without a source
        // of its own, the entry points at the service layer of the same id: sublayer 3 gets
        // {"type": "mapLayer", "mapLayerId": 3}.
        if (mapImage && mapImage->source()) {
            entry.insert(QStringLiteral("source"), sourceJson(*mapImage->source()));
        } else {
            entry.insert(QStringLiteral("source"),
                QJsonObject { { QStringLiteral("type"), QStringLiteral("mapLayer") },
                    { QStringLiteral("mapLayerId"), double(sublayer->id()) } });
        }
        if (!sublayer->definitionExpression().isEmpty())
            entry.insert(QStringLiteral("definitionExpression"), sublayer->definitionExpression());
        // The scales are written for each entry, also where they equal the service's, so the
        // request states the full range itself.
        entry.insert(QStringLiteral("minScale"), sublayer->minScale());
        entry.insert(QStringLiteral("maxScale"), sublayer->maxScale());
        // Opacity from 0 to 1 becomes transparency in whole percent, reversed: 0.75 gives 25. It
        // is bounded first so that the result stays within 0 to 100. Rounding matters because a
        // float 0.8 yields slightly less than 20, which plain truncation would turn into 19.
        QJsonObject drawing { { QStringLiteral("transparency"),
                                  qRound((1.0 - qBound(0.0f, sublayer->opacity(), 1.0f)) * 100.0) },
            { QStringLiteral("scaleSymbols"), sublayer->scaleSymbols() },
            { QStringLiteral("showLabels"), sublayer->labelsEnabled() } };
        // Without a renderer the key stays away, and drawingInfo carries just the three settings
        // above.
        if (sublayer->renderer())
            drawing.insert(QStringLiteral("renderer"), rendererJson(*sublayer->renderer()));
        entry.insert(QStringLiteral("drawingInfo"), drawing);
        array.append(entry);
    }
    return array;
}

} // namespace MapImageDynamicLayers

} // namespace QGVImpl
