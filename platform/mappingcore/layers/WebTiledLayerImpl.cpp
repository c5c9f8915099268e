/*
 * Builds tile URLs by filling a template with a tile's level, row and column, and leaves the
 * fetching to the base class. The constructor sets the fixed Web Mercator tiling and extent;
 * loading then checks the template against the sub-domains before the base class continues. The
 * OpenStreetMap layer is the same machinery with its template, sub-domains and attribution set
 * beforehand.
 */
#include "WebTiledLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"

namespace QGVImpl {

namespace {

// Half the width of the Web Mercator world in metres. The resolution below follows from it: 2 *
// 20037508.34 / 256 pixels = 156543.03, so the two must change together.
constexpr double webTiledHalfWorld = 20037508.342789244;
constexpr double webTiledTopResolution = 156543.03392804097;
// The level is a shift count on a 32-bit unsigned value, so this must not exceed 32.
constexpr int webTiledLevels = 24;

// Each call builds a new tile info, so layers do not share one that a setter could change.
std::shared_ptr<TileInfoImpl> webMercatorTiling()
{
    const auto mercator = SpatialReferenceImpl::webMercator();
    auto tileInfo = std::make_shared<TileInfoImpl>();
    tileInfo->setTileWidth(256);
    tileInfo->setTileHeight(256);
    tileInfo->setDpi(96);
    tileInfo->setSpatialReference(mercator);
    // The upper left corner of the world: smallest x, largest y.
    tileInfo->setOrigin(std::make_shared<PointImpl>(-webTiledHalfWorld, webTiledHalfWorld, mercator));
    QList<std::shared_ptr<LevelOfDetailImpl>> levels;
    for (int level = 0; level < webTiledLevels; ++level) {
        // Each level halves the resolution: 156543.03 at level 0, 78271.52 at level 1. The scale
        // at level 0 is about 591657528.
        const double resolution = webTiledTopResolution / double(1u << level);
        // 96 DIPs to the inch, 0.0254 metres to the inch.
        levels.append(std::make_shared<LevelOfDetailImpl>(level, resolution, resolution * 96.0 / 0.0254));
    }
    tileInfo->setLevelsOfDetail(levels);
    return tileInfo;
}

} // namespace

WebTiledLayerImpl::WebTiledLayerImpl()
{
    setTileInfo(webMercatorTiling());
    setFullExtent(std::make_shared<EnvelopeImpl>(-webTiledHalfWorld, -webTiledHalfWorld, webTiledHalfWorld,
        webTiledHalfWorld, SpatialReferenceImpl::webMercator()));
}

WebTiledLayerImpl::~WebTiledLayerImpl() = default;

// Placeholders are replaced by name wherever they stand, so their order in the template is free.
// "{subDomain}" stays in the text when there are no sub-domains, which is why loadContent refuses
// that pair.
QString WebTiledLayerImpl::tileUrl(int level, int row, int column) const
{
    QString url = m_templateUrl;
    url.replace(QLatin1String("{level}"), QString::number(level));
    url.replace(QLatin1String("{row}"), QString::number(row));
    url.replace(QLatin1String("{col}"), QString::number(column));
    if (!m_subDomains.isEmpty()) {
        // The sum is taken in 64 bits so that two large ints cannot overflow. Row 5 and column 3
        // with three sub-domains give 8 % 3 = 2, the third one. A remainder takes the sign of the
        // sum, so -1 is lifted to 2. A tile keeps its sub-domain from one request to the next.
        const qint64 turn = (qint64(row) + column) % m_subDomains.size();
        url.replace(
            QLatin1String("{subDomain}"), m_subDomains.at(int(turn < 0 ? turn + m_subDomains.size() : turn)));
    }
    return url;
}

void WebTiledLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    fetchTileUrl(key, QUrl(tileUrl(key->level(), key->row(), key->column())));
}

void WebTiledLayerImpl::loadContent(const LoadDone &done)
{
    // The first problem found is the one reported. Either this method calls done with it and
    // returns, or the base class receives done; doing both would report the load twice.
    QString problem;
    if (m_templateUrl.isEmpty())
        problem = QStringLiteral("The web tiled layer has no template URL.");
    else if (!m_templateUrl.contains(QLatin1String("{level}"))
        || !m_templateUrl.contains(QLatin1String("{row}")) || !m_templateUrl.contains(QLatin1String("{col}")))
        problem = QStringLiteral("The template URL needs {level}, {row} and {col}: %1").arg(m_templateUrl);
    else if (m_templateUrl.contains(QLatin1String("{subDomain}")) && m_subDomains.isEmpty())
        problem = QStringLiteral("The template URL names {subDomain} but the layer has no sub-domains: %1")
                      .arg(m_templateUrl);
    if (!problem.isEmpty()) {
        done(std::make_shared<ErrorImpl>(
            problem, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    ServiceImageTiledLayerImpl::loadContent(done);
}

OpenStreetMapLayerImpl::OpenStreetMapLayerImpl()
{
    // The standard template names {subDomain}, so it would fail to load without the sub-domains
    // set next.
    setTemplateUrl(QString::fromLatin1(StandardTemplate));
    setSubDomains({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    setAttribution(QStringLiteral("© OpenStreetMap contributors"));
}

OpenStreetMapLayerImpl::~OpenStreetMapLayerImpl() = default;

} // namespace QGVImpl
