/*
 * Loads the metadata of a Bing Maps imagery style, builds the tiling scheme from it and then
 * serves tiles by quadkey. loadContent requests the JSON and readMetadata checks it; only when
 * applyTiling has accepted the resulting levels is the metadata stored. fetchTile depends on that
 * stored state: until it is set, tileUrl returns an empty URL and tiles are marked as having no
 * data.
 */
#include "BingMapsLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace QGVImpl {

namespace {

// Half the side of the square Web Mercator world in metres; the tile origin, the extent and every
// resolution derive from it.
constexpr double bingWorldHalf = 20037508.342789244;
// Bounds the zoom range accepted from the service as well as the level tileUrl takes, which keeps
// the int shift in quadkey within range.
constexpr int bingMaximumLevel = 23;

QString bingStyleName(BingMapsLayerImpl::Style style)
{
    switch (style) {
    case BingMapsLayerImpl::Style::BingMapsLayerStyleHybrid:
        return QStringLiteral("AerialWithLabels");
    case BingMapsLayerImpl::Style::BingMapsLayerStyleRoad:
        return QStringLiteral("Road");
    // Any other style requests Aerial, so a new style needs its own case here.
    default:
        return QStringLiteral("Aerial");
    }
}

// Every load failure gets the same error type, even a missing key; only message and details tell
// them apart.
std::shared_ptr<ErrorImpl> bingError(const QString &message, const QString &details = QString())
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNetworkError, details);
}

} // namespace

BingMapsLayerImpl::BingMapsLayerImpl() = default;

BingMapsLayerImpl::~BingMapsLayerImpl() = default;

// Interleaves the bits of column and row, highest first, into one base 4 digit per level. Level 3,
// row 5 (101), column 3 (011) gives 2, 1, 3, so "213"; level 0 gives an empty string.
QString BingMapsLayerImpl::quadkey(int level, int row, int column)
{
    QString key;
    for (int i = level; i > 0; --i) {
        const int mask = 1 << (i - 1);
        int digit = 0;
        if (column & mask)
            digit += 1;
        if (row & mask)
            digit += 2;
        key.append(QLatin1Char(char('0' + digit)));
    }
    return key;
}

QUrl BingMapsLayerImpl::tileUrl(int level, int row, int column) const
{
    if (!m_hasMetadata || level < 0 || level > bingMaximumLevel || row < 0 || column < 0)
        return QUrl();
    QString url = m_metadata.imageUrl;
    url.replace(QLatin1String("{quadkey}"), quadkey(level, row, column));
    // The sum picks the host, so a given tile keeps the same subdomain while neighbours spread
    // over the list: with four entries, row 3 and column 5 use index 8 % 4 = 0. The sum is made in
    // 64 bits so that it cannot overflow.
    if (!m_metadata.subdomains.isEmpty())
        url.replace(QLatin1String("{subdomain}"),
            m_metadata.subdomains.at(int((qint64(row) + column) % m_metadata.subdomains.size())));
    url.replace(QLatin1String("{culture}"), m_culture);
    return QUrl(url);
}

// Writes *metadata only on success and *error only on failure. The messages made here for bad
// metadata start with "The Bing Maps metadata", and loadContent tells them from the service's own
// by that prefix, so keep it when adding one.
bool BingMapsLayerImpl::readMetadata(const QByteArray &json, Metadata *metadata, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (!document.isObject()) {
        *error = QStringLiteral("The Bing Maps metadata is no JSON object: %1").arg(parse.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonArray details = root.value(QLatin1String("errorDetails")).toArray();
    // Checked before the resource, so that the service's own reason wins over a complaint about a
    // missing imageUrl.
    if (!details.isEmpty()) {
        QStringList texts;
        for (const QJsonValue &detail : details) {
            if (!detail.toString().trimmed().isEmpty())
                texts.append(detail.toString().trimmed());
        }
        // Details that say nothing still refuse, with a reason of our own.
        *error = texts.isEmpty() ? QStringLiteral("The Bing Maps service refused the request")
                                 : texts.join(QLatin1Char(' '));
        return false;
    }
    // A missing step yields an undefined value, which toArray or toObject turns into an empty one;
    // an absent resource therefore ends at the imageUrl check below.
    const QJsonObject resource = root.value(QLatin1String("resourceSets"))
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value(QLatin1String("resources"))
                                     .toArray()
                                     .at(0)
                                     .toObject();
    Metadata result;
    result.imageUrl = resource.value(QLatin1String("imageUrl")).toString();
    const QUrl parsed(result.imageUrl);
    if (result.imageUrl.isEmpty() || !result.imageUrl.contains(QLatin1String("{quadkey}"))
        || (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http"))) {
        *error = QStringLiteral("The Bing Maps metadata gives no usable imageUrl");
        return false;
    }
    for (const QJsonValue &subdomain : resource.value(QLatin1String("imageUrlSubdomains")).toArray()) {
        if (subdomain.isString() && result.subdomains.size() < 64)
            result.subdomains.append(subdomain.toString());
    }
    // A template without the placeholder needs no subdomains; one with it could never become a
    // real host name.
    if (result.imageUrl.contains(QLatin1String("{subdomain}")) && result.subdomains.isEmpty()) {
        *error = QStringLiteral("The Bing Maps metadata gives no imageUrlSubdomains");
        return false;
    }
    // The defaults apply when a level is absent or is not an integer; the range check then covers
    // given and default values alike.
    result.zoomMin = resource.value(QLatin1String("zoomMin")).toInt(1);
    result.zoomMax = resource.value(QLatin1String("zoomMax")).toInt(21);
    if (result.zoomMin < 0 || result.zoomMax > bingMaximumLevel || result.zoomMin > result.zoomMax) {
        *error = QStringLiteral("The Bing Maps metadata gives unusable zoom levels (%1 to %2)")
                     .arg(result.zoomMin)
                     .arg(result.zoomMax);
        return false;
    }
    *metadata = result;
    return true;
}

// Each path calls done once, with null for success. Without a key it is called before this method
// returns.
void BingMapsLayerImpl::loadContent(const LoadDone &done)
{
    if (m_key.isEmpty()) {
        done(bingError(QStringLiteral("A Bing Maps key is required")));
        return;
    }
    const QByteArray endpoint = qgetenv("PALLORA_BING_METADATA_URL");
    QString base = endpoint.isEmpty() ? QStringLiteral("https://dev.virtualearth.net/REST/v1")
                                      : QString::fromUtf8(endpoint);
    // Trailing slashes go, since the path appended next brings its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/Imagery/Metadata/") + bingStyleName(m_style));
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery expects encoded text and leaves a plus sign as it is,
    // which a server may read as a space.
    query.addQueryItem(QStringLiteral("key"), QString::fromUtf8(QUrl::toPercentEncoding(m_key)));
    query.addQueryItem(QStringLiteral("culture"), QString::fromUtf8(QUrl::toPercentEncoding(m_culture)));
    query.addQueryItem(QStringLiteral("uriScheme"), QStringLiteral("https"));
    url.setQuery(query);
    ServiceRequest::get(this, url, this, 1024 * 1024, [this, done](const ServiceRequest::Answer &answer) {
        Metadata metadata;
        QString error;
        // The body is read before the request's status is looked at, because a failed answer can
        // still carry errorDetails that say more than the status.
        if (!readMetadata(answer.body, &metadata, &error)) {
            // An HTTP error with the service's details fails with those; else with the request's reason.
            const bool fromService = !error.startsWith(QLatin1String("The Bing Maps metadata"));
            if (!answer.ok() && !fromService)
                error = answer.error;
            done(bingError(error, answer.ok() ? QString() : answer.error));
            return;
        }
        // Even well-formed metadata is refused if the request itself failed.
        if (!answer.ok()) {
            done(bingError(answer.error));
            return;
        }
        auto tileInfo = std::make_shared<TileInfoImpl>();
        tileInfo->setTileWidth(256);
        tileInfo->setTileHeight(256);
        tileInfo->setDpi(96);
        tileInfo->setSpatialReference(SpatialReferenceImpl::webMercator());
        tileInfo->setOrigin(
            std::make_shared<PointImpl>(-bingWorldHalf, bingWorldHalf, SpatialReferenceImpl::webMercator()));
        QList<std::shared_ptr<LevelOfDetailImpl>> levels;
        for (int level = metadata.zoomMin; level <= metadata.zoomMax; ++level) {
            // The world is one 256 pixel tile at level 0, about 156543.03 metres per pixel, and
            // each level halves that: level 1 has about 78271.52. The scale at level 0 comes to
            // about 591658711.
            const double resolution = 2 * bingWorldHalf / 256 / double(qint64(1) << level);
            // 96 dots per inch, 0.0254 metres to the inch.
            levels.append(std::make_shared<LevelOfDetailImpl>(level, resolution, resolution * 96 / 0.0254));
        }
        tileInfo->setLevelsOfDetail(levels);
        const auto extent = std::make_shared<EnvelopeImpl>(-bingWorldHalf, -bingWorldHalf, bingWorldHalf,
            bingWorldHalf, SpatialReferenceImpl::webMercator());
        QString reason;
        if (!applyTiling(tileInfo, extent, &reason)) {
            done(bingError(QStringLiteral("Failed to load Bing Maps metadata"), reason));
            return;
        }
        // Stored only after the tiling was accepted, and before done, so that a tile asked for
        // from within done already gets a URL.
        m_metadata = metadata;
        m_hasMetadata = true;
        done(nullptr);
    });
}

void BingMapsLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    const QUrl url = tileUrl(key->level(), key->row(), key->column());
    // An empty URL means no metadata yet or a key out of range; the tile is then settled without a
    // request.
    if (url.isEmpty())
        setNoDataTile(key);
    else
        fetchTileUrl(key, url);
}

} // namespace QGVImpl
