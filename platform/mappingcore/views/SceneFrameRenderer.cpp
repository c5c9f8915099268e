/*
 * Paints one frame of a scene view in software: a ray-cast globe draped with the view's layers,
 * then terrain, graphics, shadows, solid symbols and analyses, mostly in DIPs on a painter scaled
 * to device pixels. The order in paint() matters, because steps leave data for later ones: the
 * background sets m_drape, the terrain fills m_quads, and the graphics step collects m_shadows and
 * m_solids instead of drawing them. Hidden parts are resolved by far-to-near sorting and by small
 * per-DIP depth buffers. These collections are not cleared between paints, so each frame needs a
 * new renderer.
 */
#include "SceneFrameRenderer.h"

#include "AnalysisListImpl.h"
#include "AnalysisOverlayImpl.h"
#include "AnalysisOverlayListImpl.h"
#include "CameraImpl.h"
#include "ErrorImpl.h"
#include "GeometryImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LayerContentImpl.h"
#include "LayerPicture.h"
#include "LineOfSightImpl.h"
#include "LocationDistanceMeasurementImpl.h"
#include "MarkerSceneSymbolImpl.h"
#include "ModelSceneSymbolImpl.h"
#include "SceneGeometry.h"
#include "SceneGraphics.h"
#include "SceneImpl.h"
#include "SceneViewImpl.h"
#include "SpatialReferenceImpl.h"
#include "ViewshedImpl.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>

#include <QPen>
#include <QPointer>
#include <QVector3D>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QGVImpl {

using namespace SceneGeometry;
using namespace SceneGraphics;

namespace {

// The background is made of square blocks of this many DIPs, one ray each.
constexpr int block = 4;
// Web Mercator's y reaches half the world's width at this latitude, which makes its map a square;
// beyond it the drape has nothing to show.
constexpr double mercatorLatitude = 85.0511287798066;
const QColor space(0, 0, 0);
const QColor skyBlue(135, 190, 235);
const QColor earthColour(122, 150, 104);

// Mixes alpha along with the colours. The clamp on t lets callers pass ratios beyond 1, as
// heightColour() does for high ground.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor heightColour(double h)
{
    static const QColor low(110, 145, 95);
    static const QColor mid(150, 130, 95);
    static const QColor high(235, 235, 235);
    if (h <= 0)
        return low;
    // Half way up this band, at 750 m, the red is (110 + 150) / 2 = 130.
    if (h < 1500)
        return mixed(low, mid, h / 1500.0);
    // 2750 m lies half way between mid and high; from 4000 m up the ratio passes 1 and mixed()
    // holds it at high.
    return mixed(mid, high, (h - 1500) / 2500.0);
}

// Keeps per DIP of a buffer over rect the nearest depth (distance along the line of sight) of a screen
// triangle; 1/depth is what varies linearly on the screen.
void nearestDepths(QVector<float> &buffer, const QRect &rect, const QPointF s[3], const double depth[3])
{
    // A corner at or behind the eye has no usable 1/depth, so the whole triangle is left out. The
    // negated tests catch NaN as well.
    if (!(depth[0] > 0) || !(depth[1] > 0) || !(depth[2] > 0))
        return;
    auto edge = [](const QPointF &a, const QPointF &b, double x, double y) {
        return (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
    };
    const double area = edge(s[0], s[1], s[2].x(), s[2].y());
    // A triangle seen edge-on would divide by almost nothing below. The area keeps its sign, and
    // dividing by it makes the weights positive for either winding.
    if (!(std::abs(area) > 1e-9))
        return;
    // Clipping the bounds to rect is what keeps the buffer index below in range; a triangle wholly
    // outside gives an empty loop.
    const int x0 = qMax(rect.left(), static_cast<int>(std::floor(qMin(s[0].x(), qMin(s[1].x(), s[2].x())))));
    const int x1 = qMin(rect.right(), static_cast<int>(std::ceil(qMax(s[0].x(), qMax(s[1].x(), s[2].x())))));
    const int y0 = qMax(rect.top(), static_cast<int>(std::floor(qMin(s[0].y(), qMin(s[1].y(), s[2].y())))));
    const int y1 = qMin(rect.bottom(), static_cast<int>(std::ceil(qMax(s[0].y(), qMax(s[1].y(), s[2].y())))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double w0 = edge(s[1], s[2], x + 0.5, y + 0.5) / area;
            const double w1 = edge(s[2], s[0], x + 0.5, y + 0.5) / area;
            const double w2 = 1.0 - w0 - w1;
            // The small tolerance keeps samples that fall right on an edge shared by two
            // triangles, which rounding could otherwise drop from both.
            if (w0 < -1e-6 || w1 < -1e-6 || w2 < -1e-6)
                continue;
            // Half way between corners at depths 10 and 30 this gives 1 / (0.05 + 0.0167) = 15,
            // not the 20 a plain average would give.
            const float d = static_cast<float>(1.0 / (w0 / depth[0] + w1 / depth[1] + w2 / depth[2]));
            float &kept = buffer[(y - rect.top()) * rect.width() + (x - rect.left())];
            kept = qMin(kept, d);
        }
    }
}

// The convex hull of screen points (Andrew's monotone chain).
QPolygonF convexHull(QVector<QPointF> points)
{
    // The chain below relies on this order: by x, and by y where x is equal.
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    if (points.size() < 3)
        return QPolygonF(points);
    auto turn = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QVector<QPointF> hull(2 * points.size());
    int k = 0;
    for (int i = 0; i < points.size(); ++i) {
        // Popping on zero as well as on a wrong turn also removes duplicates and points lying
        // along an edge.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain runs back from the point before last, since the last one already ends the
    // lower chain. The limit k + 1 stops it from popping points of the lower chain.
    for (int i = points.size() - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(qMax(0, k - 1));
    return QPolygonF(hull);
}

} // namespace

QPointF SceneFrameRenderer::Drape::mapPoint(double lon, double lat) const
{
    // Brings the longitude within 180 degrees of the centre, so places on both sides of the
    // antimeridian stay neighbours: around 170, a longitude of -175 becomes 185.
    lon = centerLon + std::remainder(lon - centerLon, 360.0);
    if (!mercator)
        return QPointF(lon, lat);
    const double radius = 6378137.0;
    // The clamp keeps the logarithm finite at the poles.
    const double phi = qDegreesToRadians(qBound(-mercatorLatitude, lat, mercatorLatitude));
    return QPointF(radius * qDegreesToRadians(lon), radius * std::log(std::tan(M_PI / 4 + phi / 2)));
}

QPointF SceneFrameRenderer::Drape::texel(double lon, double lat) const
{
    // The result is fractional and may lie outside the image. It counts right and down from the
    // drape's top left corner, so y is turned over.
    const QPointF map = mapPoint(lon, lat);
    return QPointF((map.x() - left) / resolution, (top - map.y()) / resolution);
}

QColor SceneFrameRenderer::Drape::over(const QColor &base, double lon, double lat) const
{
    if (image.isNull() || !std::isfinite(lon) || !std::isfinite(lat))
        return base;
    // mapPoint() clamps the latitude, so without this test the drape's outermost row could be
    // smeared over the polar caps.
    if (mercator && qAbs(lat) > mercatorLatitude)
        return base;
    const QPointF map = mapPoint(lon, lat);
    const int x = static_cast<int>(std::floor((map.x() - left) / resolution));
    const int y = static_cast<int>(std::floor((top - map.y()) / resolution));
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return base;
    const QRgb drawn = image.pixel(x, y);
    const int alpha = qAlpha(drawn);
    if (alpha == 0)
        return base;
    if (alpha == 255)
        return QColor(drawn);
    // The drape is kept as plain ARGB32, whose colours are not premultiplied, so the alpha is
    // applied to them here. The base keeps its own alpha.
    const double a = alpha / 255.0;
    return QColor::fromRgbF(qRed(drawn) / 255.0 * a + base.redF() * (1 - a),
        qGreen(drawn) / 255.0 * a + base.greenF() * (1 - a),
        qBlue(drawn) / 255.0 * a + base.blueF() * (1 - a), base.alphaF());
}

SceneFrameRenderer::SceneFrameRenderer(const SceneViewImpl &view)
    : m_view(view)
    , m_eye(view.eye())
    , m_size(view.sizeInDips())
    , m_ratio(view.devicePixelRatio() > 0 ? view.devicePixelRatio() : 1.0)
    , m_pixels(view.widthInPixels(), view.heightInPixels())
    , m_lit(view.m_sunLighting != SceneViewImpl::LightingMode::LightingModeNoLight)
    , m_shadowed(view.m_sunLighting == SceneViewImpl::LightingMode::LightingModeLightAndShadows)
    , m_ambient(view.m_ambientLightColor.isValid() ? view.m_ambientLightColor : QColor(220, 220, 220))
{
    // The camera's longitude later centres the drape, and its height drives the realistic sky.
    sunDirection(view.m_sunTime, m_sun);
    double cameraLat;
    earth().Reverse(
        m_eye.position[0], m_eye.position[1], m_eye.position[2], cameraLat, m_cameraLon, m_cameraHeight);
}

SceneFrameRenderer::~SceneFrameRenderer() = default;

std::shared_ptr<const QImage> SceneFrameRenderer::paint()
{
    // Callers get null for a view without pixels, since a painter cannot begin on an empty image.
    if (m_pixels.isEmpty())
        return nullptr;
    auto image = std::make_shared<QImage>(m_pixels, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::black);
    // The drawing helpers share this painter, so they work only between here and end(). The scale
    // lets them draw in DIPs: at a ratio of 2, a line one DIP wide covers two pixels.
    m_painter.begin(image.get());
    m_painter.scale(m_ratio, m_ratio);
    paintBackground();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    paintGraticule();
    if (const SceneTerrain *terrain = m_view.m_terrain.get())
        paintTerrain(*terrain);
    paintGraphics();
    paintShadows();
    paintSolids();
    paintAnalyses();
    m_painter.end();
    return image;
}

QColor SceneFrameRenderer::light(const QColor &base, const double normal[3]) const
{
    if (!m_lit)
        return base;
    // The normal has to be of unit length. A face turned from the sun gets the ambient part alone:
    // with the default ambient of 220 that is 0.35 * 220 / 255 = 0.30 of its colour, while one
    // square to the sun reaches 1.05 and is clamped for a white base.
    const double diffuse = qMax(0.0, dot(normal, m_sun));
    return QColor::fromRgbF(qBound(0.0, base.redF() * (0.35 * m_ambient.redF() + 0.75 * diffuse), 1.0),
        qBound(0.0, base.greenF() * (0.35 * m_ambient.greenF() + 0.75 * diffuse), 1.0),
        qBound(0.0, base.blueF() * (0.35 * m_ambient.blueF() + 0.75 * diffuse), 1.0), base.alphaF());
}

// Takes degrees and metres. The two ends are joined by a straight chord, not by a curve over the
// ground, so callers that want to follow the globe cut their lines into short steps.
void SceneFrameRenderer::line(
    double lon1, double lat1, double h1, double lon2, double lat2, double h2, const QPen &pen)
{
    double a[3], b[3];
    toEcef(lon1, lat1, h1, a);
    toEcef(lon2, lat2, h2, b);
    segment(a, b, pen);
}

void SceneFrameRenderer::segment(const double a[3], const double b[3], const QPen &pen)
{
    QPointF sa, sb;
    // One end beyond the horizon is accepted, so a line crossing it is still drawn whole. An end
    // behind the camera drops the whole line, since project() has no screen position for it.
    if (m_eye.beyondHorizon(a) && m_eye.beyondHorizon(b))
        return;
    if (!m_eye.project(a, &sa) || !m_eye.project(b, &sb))
        return;
    m_painter.setPen(pen);
    m_painter.drawLine(sa, sb);
}

// Each vertex holds longitude, latitude and height in x, y and z. Nothing is drawn and false is
// returned when a vertex is behind the camera.
bool SceneFrameRenderer::polygon(const QVector<QVector3D> &ring, const QColor &fill)
{
    QPolygonF shape;
    for (const QVector3D &vertex : ring) {
        double p[3];
        toEcef(vertex.x(), vertex.y(), vertex.z(), p);
        QPointF screen;
        if (!m_eye.project(p, &screen))
            return false;
        shape << screen;
    }
    // A thin outline in the fill's own colour covers the hairline gaps antialiasing leaves between
    // neighbouring shapes.
    m_painter.setPen(QPen(fill, 0.5));
    m_painter.setBrush(fill);
    m_painter.drawPolygon(shape);
    return true;
}

// Has the view's layers drawn into one flat picture that covers the visible ground. The projection
// is chosen first, then the extent of the places in it, then a resolution to suit the view. The
// drape comes back with a null image when there is no ground, no layer or no extent, and callers
// take that as a bare globe.
SceneFrameRenderer::Drape SceneFrameRenderer::drapeOver(
    const QVector<QPointF> &ground, double centerLon) const
{
    using Qelvo::TerrikRuntime::LoadStatus;
    Drape drape;
    drape.centerLon = centerLon;
    if (ground.isEmpty() || m_view.layers().isEmpty())
        return drape;
    // Tiles are not reprojected: Web Mercator layers (the usual basemaps) are drawn in their own system, as
    // they are for a scene tiled in Web Mercator.
    drape.mercator = m_view.m_scene && m_view.m_scene->sceneViewTilingScheme() == 1;
    // The first loaded layer with a spatial reference decides for all; later layers do not change
    // the choice. The loop does nothing when the scene's own tiling scheme has already settled it.
    for (const auto &layer : m_view.layers()) {
        if (drape.mercator)
            break;
        if (!layer || layer->loadStatus() != LoadStatus::LoadStatusLoaded || !layer->spatialReference())
            continue;
        const int wkid = layer->spatialReference()->wkid();
        drape.mercator = wkid == 3857 || wkid == 102100 || wkid == 102113;
        break;
    }
    // The extent starts inside out, so the first place sets all four bounds.
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = xMin;
    double xMax = -xMin;
    double yMax = -xMin;
    for (const QPointF &place : ground) {
        const QPointF map = drape.mapPoint(place.x(), place.y());
        xMin = qMin(xMin, map.x());
        xMax = qMax(xMax, map.x());
        yMin = qMin(yMin, map.y());
        yMax = qMax(yMax, map.y());
    }
    // The places are block centres: a margin covers the blocks' edges.
    const double world = drape.mercator ? 2.0 * M_PI * 6378137.0 : 360.0;
    const double poles = drape.mercator ? world / 2.0 : 90.0;
    // The lower limit gives even a single visible place an extent with some area: world * 1e-6 is
    // about 40 m in Web Mercator and 0.00036 degrees otherwise.
    const double margin = qMax(qMax(xMax - xMin, yMax - yMin) * 0.05, world * 1e-6);
    const double middle = drape.mapPoint(centerLon, 0).x();
    // The extent is held to one turn of the globe around the centre, the same range mapPoint()
    // maps longitudes into.
    xMin = qMax(xMin - margin, middle - world / 2.0);
    xMax = qMin(xMax + margin, middle + world / 2.0);
    yMin = qMax(yMin - margin, -poles);
    yMax = qMin(yMax + margin, poles);
    if (!(xMin < xMax) || !(yMin < yMax))
        return drape;
    // About two texels a DIP, at most 2048 a side.
    const double texels = qMax(1.0, 2.0 * m_size.width() * m_size.height());
    const double width = xMax - xMin;
    const double height = yMax - yMin;
    // For a view of 800 by 600 the budget is 960000 texels. Ground of 4800 by 3200 m then gives
    // sqrt(16) = 4 m a texel, a picture of 1200 by 800. For long thin ground the second term wins
    // and holds the longer side to 2048.
    const double resolution = qMax(std::sqrt(width * height / texels), qMax(width, height) / 2048.0);
    ViewState state;
    state.center = QPointF((xMin + xMax) / 2.0, (yMin + yMax) / 2.0);
    state.resolution = resolution;
    state.pixelSize = QSize(qMax(1, static_cast<int>(std::ceil(width / resolution))),
        qMax(1, static_cast<int>(std::ceil(height / resolution))));
    state.ratio = 1.0;
    state.spatialReference
        = drape.mercator ? SpatialReferenceImpl::webMercator() : SpatialReferenceImpl::wgs84();
    double viewScale = m_view.scale();
    // Without a usable scale one is derived from the texel size at 96 DIPs an inch: 4 m a texel
    // gives 4 * 96 / 0.0254, about 1:15118. Degrees are turned into metres first.
    if (!std::isfinite(viewScale))
        viewScale = resolution * (drape.mercator ? 1.0 : GeoViewImpl::metresPerDegree) * 96.0 / 0.0254;
    // The corner comes from the state that is drawn, not from xMin and yMax, because rounding
    // pixelSize up can make the picture a little larger than the extent.
    drape.left = state.left();
    drape.top = state.top();
    drape.resolution = resolution;
    const QImage drawn = m_view.layersImage(state, viewScale);
    // over() and drapedPixel() apply the alpha themselves, and drapedPixel() reads the scan lines
    // as QRgb, so both depend on this format.
    if (!drawn.isNull())
        drape.image = drawn.convertToFormat(QImage::Format_ARGB32);
    return drape;
}

// The steps depend on each other: the ground hit by the rays sets the drape's extent, and the
// blocks can only be coloured once m_drape is there.
void SceneFrameRenderer::paintBackground()
{
    QVector<QPointF> ground;
    Blocks blocks = groundBlocks(&ground);
    m_drape = drapeOver(ground, m_cameraLon);
    shadeBlocks(blocks);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // One image pixel stands for a block, so smooth scaling blends the blocks' colours. The last
    // column and row may reach past the view's edge, because the counts are rounded up.
    m_painter.drawImage(QRectF(0, 0, blocks.columns * block, blocks.rows * block), blocks.background);
    // The detail pass interpolates between neighbouring blocks and so needs at least two each way.
    if (!m_drape.image.isNull() && blocks.columns > 1 && blocks.rows > 1)
        paintDrapeDetail(blocks);
}

// Casts one ray through the centre of each block. A block whose ray misses the globe keeps NaN as
// its place, and the later steps read that as sky. The ground list receives the hits alone, so the
// sky does not affect the drape's extent.
SceneFrameRenderer::Blocks SceneFrameRenderer::groundBlocks(QVector<QPointF> *ground) const
{
    Blocks blocks;
    // Rounded up so the blocks cover the whole view: 800 DIPs make 200 columns, 801 make 201.
    blocks.columns = qMax(1, static_cast<int>(std::ceil(m_size.width() / block)));
    blocks.rows = qMax(1, static_cast<int>(std::ceil(m_size.height() / block)));
    blocks.places = QVector<QPointF>(blocks.columns * blocks.rows, QPointF(qQNaN(), qQNaN()));
    for (int row = 0; row < blocks.rows; ++row) {
        for (int column = 0; column < blocks.columns; ++column) {
            double direction[3];
            m_eye.ray(QPointF((column + 0.5) * block, (row + 0.5) * block), direction);
            const double t = ellipsoidHit(m_eye.position, direction, 0.0);
            if (t <= 0)
                continue;
            double lat, lon, h;
            earth().Reverse(m_eye.position[0] + t * direction[0], m_eye.position[1] + t * direction[1],
                m_eye.position[2] + t * direction[2], lat, lon, h);
            blocks.places[row * blocks.columns + column] = QPointF(lon, lat);
            ground->append(QPointF(lon, lat));
        }
    }
    return blocks;
}

QColor SceneFrameRenderer::skyColour(const double direction[3]) const
{
    using AtmosphereEffect = SceneViewImpl::AtmosphereEffect;
    const AtmosphereEffect effect = m_view.m_atmosphereEffect;
    if (effect == AtmosphereEffect::AtmosphereEffectNone)
        return space;
    // The glow fades with the height of the ray's closest approach to the earth.
    const double radius = earth().EquatorialRadius();
    const double along = -dot(m_eye.position, direction);
    double closest[3];
    // The clamp takes the eye itself as the closest point for a ray that leads away from the
    // earth; the nearest point of the full line would lie behind the camera.
    for (int k = 0; k < 3; ++k)
        closest[k] = m_eye.position[k] + qMax(0.0, along) * direction[k];
    const double above = std::sqrt(dot(closest, closest)) - radius;
    // The glow falls by a factor of e for each 5 per cent of the radius, about 319 km, so a ray
    // passing 319 km up keeps roughly 37 per cent of the blue.
    QColor colour = mixed(space, skyBlue, std::exp(-qMax(0.0, above) / (radius * 0.05)));
    if (effect == AtmosphereEffect::AtmosphereEffectRealistic)
        colour = mixed(colour, skyBlue, 1.0 - qBound(0.0, m_cameraHeight / 100000.0, 1.0));
    return colour;
}

// Gives each block its colour and, where there is a drape, the texel under its centre and the
// light falling on it. paintDrapeDetail() interpolates those two, so the costly rays are not cast
// again for most pixels.
void SceneFrameRenderer::shadeBlocks(Blocks &blocks) const
{
    blocks.background = QImage(blocks.columns, blocks.rows, QImage::Format_ARGB32);
    blocks.texels = QVector<QPointF>(blocks.columns * blocks.rows, QPointF(qQNaN(), qQNaN()));
    blocks.shades = QVector<std::array<float, 3>>(blocks.columns * blocks.rows);
    for (int row = 0; row < blocks.rows; ++row) {
        for (int column = 0; column < blocks.columns; ++column) {
            const int index = row * blocks.columns + column;
            const QPointF place = blocks.places.at(index);
            QColor colour;
            if (std::isfinite(place.x())) {
                double normal[3];
                double unused[3];
                // Only the up vector is wanted, so both other axes are written into the same spare
                // array.
                enu(place.x(), place.y(), unused, unused, normal);
                colour = light(m_drape.over(earthColour, place.x(), place.y()), normal);
                if (!m_drape.image.isNull()) {
                    blocks.texels[index] = m_drape.texel(place.x(), place.y());
                    // Lighting pure white yields the light itself as a factor for each channel,
                    // which the detail pass multiplies into its own colours. With lighting off all
                    // three are 1.
                    const QColor white = light(Qt::white, normal);
                    blocks.shades[index]
                        = { float(white.redF()), float(white.greenF()), float(white.blueF()) };
                }
            } else {
                double direction[3];
                m_eye.ray(QPointF((column + 0.5) * block, (row + 0.5) * block), direction);
                colour = skyColour(direction);
            }
            blocks.background.setPixel(column, row, colour.rgba());
        }
    }
}

void SceneFrameRenderer::paintDrapeDetail(const Blocks &blocks)
{
    // The drape in full detail: each pixel between four ground blocks takes its texel from theirs.
    const int columns = blocks.columns;
    const int rows = blocks.rows;
    QImage detail(m_pixels, QImage::Format_ARGB32_Premultiplied);
    detail.fill(Qt::transparent);
    for (int py = 0; py < m_pixels.height(); ++py) {
        // Converts the pixel's centre to DIPs and then to blocks; the half is taken off because a
        // block's values belong to its centre. At a ratio of 1, row 7 gives 7.5 / 4 - 0.5 = 1.375,
        // so it lies between block rows 1 and 2 with fv = 0.375.
        const double v = qBound(0.0, (py + 0.5) / m_ratio / block - 0.5, rows - 1.0);
        // Stops one row early so that r0 + 1 still exists; on the last row fv becomes 1 instead.
        const int r0 = qMin(static_cast<int>(v), rows - 2);
        const double fv = v - r0;
        auto *line = reinterpret_cast<QRgb *>(detail.scanLine(py));
        for (int px = 0; px < m_pixels.width(); ++px) {
            const double u = qBound(0.0, (px + 0.5) / m_ratio / block - 0.5, columns - 1.0);
            const int c0 = qMin(static_cast<int>(u), columns - 2);
            const double fu = u - c0;
            // The four blocks around the pixel: top left, top right, bottom left, bottom right.
            const int i00 = r0 * columns + c0;
            const int corners[4] = { i00, i00 + 1, i00 + columns, i00 + columns + 1 };
            int finite = 0;
            for (int index : corners)
                finite += std::isfinite(blocks.texels[index].x());
            // Pure sky stays transparent here, and the smooth background painted before shows
            // through.
            if (finite == 0)
                continue;
            if (finite < 4) {
                line[px] = rimPixel(blocks, QPoint(px, py), corners);
                continue;
            }
            // Blocks on both sides of the drape's seam: left to the blocks' colours.
            const QPointF &t00 = blocks.texels[corners[0]];
            const QPointF &t10 = blocks.texels[corners[1]];
            const QPointF &t01 = blocks.texels[corners[2]];
            const QPointF &t11 = blocks.texels[corners[3]];
            // In an image 1000 texels wide, neighbours at 3 and 997 would average to 500, the far
            // side of the world. Half the width tells such a jump from a normal step.
            const double spread = qMax(qMax(t00.x(), t10.x()), qMax(t01.x(), t11.x()))
                - qMin(qMin(t00.x(), t10.x()), qMin(t01.x(), t11.x()));
            if (spread > m_drape.image.width() / 2.0)
                continue;
            line[px] = drapedPixel(blocks, corners, fu, fv);
        }
    }
    // The image is in device pixels, so its size is divided by the ratio to land one to one on the
    // scaled painter.
    m_painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_pixels) / m_ratio), detail);
}

// Decides a pixel whose four blocks are part ground, part sky. The caller has made sure that there
// is at least one of each, so both searches below find a corner.
QRgb SceneFrameRenderer::rimPixel(const Blocks &blocks, const QPoint &pixel, const int corners[4]) const
{
    // At the globe's rim a ray of its own tells ground from sky.
    double direction[3];
    m_eye.ray(QPointF((pixel.x() + 0.5) / m_ratio, (pixel.y() + 0.5) / m_ratio), direction);
    const double hit = ellipsoidHit(m_eye.position, direction, 0.0);
    if (!(hit > 0)) {
        int sky = corners[0];
        // Goes backwards so that the first sky corner in the usual order is the one kept.
        for (int index : { corners[3], corners[2], corners[1], corners[0] }) {
            if (!std::isfinite(blocks.texels[index].x()))
                sky = index;
        }
        // Splits the block's index back into its column and row.
        return blocks.background.pixel(sky % blocks.columns, sky / blocks.columns);
    }
    double lat, lon, h;
    earth().Reverse(m_eye.position[0] + hit * direction[0], m_eye.position[1] + hit * direction[1],
        m_eye.position[2] + hit * direction[2], lat, lon, h);
    // The pixel has a place of its own but no light of its own, so it borrows that of a corner
    // lying on the ground.
    int lit = corners[0];
    for (int k = 0; k < 4; ++k) {
        if (std::isfinite(blocks.texels[corners[k]].x()))
            lit = corners[k];
    }
    const QColor colour = m_drape.over(earthColour, lon, lat);
    const auto &shade = blocks.shades[lit];
    return qRgb(qBound(0, qRound(colour.red() * shade[0]), 255),
        qBound(0, qRound(colour.green() * shade[1]), 255), qBound(0, qRound(colour.blue() * shade[2]), 255));
}

QRgb SceneFrameRenderer::drapedPixel(const Blocks &blocks, const int corners[4], double fu, double fv) const
{
    const QPointF &t00 = blocks.texels[corners[0]];
    const QPointF &t10 = blocks.texels[corners[1]];
    const QPointF &t01 = blocks.texels[corners[2]];
    const QPointF &t11 = blocks.texels[corners[3]];
    // Interpolates the position in the drape, not the colours of the corners, which is what brings
    // back detail finer than a block.
    const QPointF t = (t00 * (1 - fu) + t10 * fu) * (1 - fv) + (t01 * (1 - fu) + t11 * fu) * fv;
    const int x = static_cast<int>(std::floor(t.x()));
    const int y = static_cast<int>(std::floor(t.y()));
    const QRgb earthRgb = earthColour.rgb();
    QRgb drawn = earthRgb;
    if (x >= 0 && y >= 0 && x < m_drape.image.width() && y < m_drape.image.height()) {
        const QRgb texel = reinterpret_cast<const QRgb *>(m_drape.image.constScanLine(y))[x];
        const int a = qAlpha(texel);
        // Plain alpha blending over the bare earth: a red of 255 at alpha 128 over 122 gives (255
        // * 128 + 122 * 127) / 255 = 188. Positions outside the drape keep the earth's colour.
        drawn = qRgb((qRed(texel) * a + qRed(earthRgb) * (255 - a)) / 255,
            (qGreen(texel) * a + qGreen(earthRgb) * (255 - a)) / 255,
            (qBlue(texel) * a + qBlue(earthRgb) * (255 - a)) / 255);
    }
    const auto &s00 = blocks.shades[corners[0]];
    const auto &s10 = blocks.shades[corners[1]];
    const auto &s01 = blocks.shades[corners[2]];
    const auto &s11 = blocks.shades[corners[3]];
    // The light is interpolated in the same way, so shading changes smoothly and shows no block
    // edges.
    float shade[3];
    for (int k = 0; k < 3; ++k)
        shade[k]
            = float((s00[k] * (1 - fu) + s10[k] * fu) * (1 - fv) + (s01[k] * (1 - fu) + s11[k] * fu) * fv);
    return qRgb(qBound(0, qRound(qRed(drawn) * shade[0]), 255),
        qBound(0, qRound(qGreen(drawn) * shade[1]), 255), qBound(0, qRound(qBlue(drawn) * shade[2]), 255));
}

void SceneFrameRenderer::paintGraticule()
{
    // Every 15 degrees, on a globe without layers.
    if (!m_drape.image.isNull())
        return;
    const QPen graticule(QColor(255, 255, 255, 70), 1.0);
    for (int lon = -180; lon < 180; lon += 15) {
        // Two-degree steps keep the chords close to the curved surface; at the middle of a step
        // they sink about a kilometre below it.
        for (int lat = -90; lat < 90; lat += 2)
            line(lon, lat, 0, lon, lat + 2, 0, graticule);
    }
    // The poles are left out, where a parallel shrinks to a point.
    for (int lat = -75; lat <= 75; lat += 15) {
        for (int lon = -180; lon < 180; lon += 2)
            line(lon, lat, 0, lon + 2, lat, 0, graticule);
    }
}

void SceneFrameRenderer::paintTerrain(const SceneTerrain &terrain)
{
    // The surface's heights, far to near.
    for (const auto &mesh : terrain.meshes)
        addMeshQuads(terrain, mesh);
    // Nearer quads are painted over farther ones. The list is kept after painting, because
    // behindMesh() and groundDepths() build their depths from it.
    std::sort(m_quads.begin(), m_quads.end(), [](const Quad &a, const Quad &b) { return a.depth > b.depth; });
    // Antialiased edges would let the background show between neighbouring quads; the one DIP pen
    // in the quad's own colour closes what gaps are left.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Quad &quad : qAsConst(m_quads)) {
        m_painter.setPen(QPen(quad.colour, 1.0));
        m_painter.setBrush(quad.colour);
        m_painter.drawPolygon(quad.shape);
    }
    m_painter.setRenderHint(QPainter::Antialiasing, true);
}

// Turns each cell of the mesh grid into a projected, coloured quad. A cell is skipped when a
// sample is missing, a corner is behind the camera, its first corner is beyond the horizon or it
// lies off the screen.
void SceneFrameRenderer::addMeshQuads(const SceneTerrain &terrain, const SceneTerrain::Mesh &mesh)
{
    auto sample = [&](int column, int row, double out[3], double *h) {
        // Samples are stored row by row with three values each: longitude, latitude and height.
        const int index = (row * mesh.columns + column) * 3;
        *h = mesh.samples[index + 2];
        if (!std::isfinite(*h) || !std::isfinite(mesh.samples[index]))
            return false;
        toEcef(mesh.samples[index], mesh.samples[index + 1], *h, out);
        return true;
    };
    for (int row = 0; row + 1 < mesh.rows; ++row) {
        for (int column = 0; column + 1 < mesh.columns; ++column) {
            double corners[4][3];
            double heights[4];
            // Goes round the cell, so the points form a proper ring and corners 0 and 2 are
            // opposite each other. quadDepths() relies on this order.
            const int offsets[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
            bool ok = true;
            QPolygonF shape;
            for (int k = 0; k < 4 && ok; ++k) {
                QPointF screen;
                ok = sample(column + offsets[k][0], row + offsets[k][1], corners[k], &heights[k])
                    && m_eye.project(corners[k], &screen);
                shape << screen;
            }
            if (!ok || m_eye.beyondHorizon(corners[0]))
                continue;
            if (!shape.boundingRect().intersects(QRectF(QPointF(0, 0), m_size)))
                continue;
            // The cross product of the two diagonals gives one normal even when the four corners
            // are not in a plane.
            double a[3], b[3], normal[3], middle[3];
            for (int k = 0; k < 3; ++k) {
                a[k] = corners[2][k] - corners[0][k];
                b[k] = corners[3][k] - corners[1][k];
                middle[k] = (corners[0][k] + corners[2][k]) / 2.0 - m_eye.position[k];
            }
            cross(a, b, normal);
            normalize(normal);
            // The normal is turned towards the eye, so the shading does not depend on the order of
            // the mesh's rows.
            if (dot(normal, middle) > 0) {
                for (double &value : normal)
                    value = -value;
            }
            // The exaggeration is divided out again so that the colours follow the real height: a
            // mean of 3000 at an exaggeration of 2 is coloured as 1500 m. Zero counts as no
            // exaggeration.
            const double h = (heights[0] + heights[1] + heights[2] + heights[3]) / 4.0
                / (terrain.exaggeration != 0 ? terrain.exaggeration : 1.0);
            const int centre = (row * mesh.columns + column) * 3;
            const int opposite = ((row + 1) * mesh.columns + column + 1) * 3;
            const QColor ground
                = m_drape.over(heightColour(h), (mesh.samples[centre] + mesh.samples[opposite]) / 2.0,
                    (mesh.samples[centre + 1] + mesh.samples[opposite + 1]) / 2.0);
            // The first value is the straight distance to the eye and serves the sorting; the four
            // at the end are depths along the line of sight, as the depth buffers need them.
            m_quads.append(Quad { std::sqrt(dot(middle, middle)), shape, light(ground, normal),
                { m_eye.depthOf(corners[0]), m_eye.depthOf(corners[1]), m_eye.depthOf(corners[2]),
                    m_eye.depthOf(corners[3]) } });
        }
    }
}

// Splits the quad along its diagonal from corner 0 to corner 2. It only ever lowers depths in the
// buffer, so quads may come in any order.
void SceneFrameRenderer::quadDepths(QVector<float> &buffer, const QRect &rect, const Quad &quad)
{
    const QPointF first[3] = { quad.shape[0], quad.shape[1], quad.shape[2] };
    const double firstDepths[3] = { quad.depths[0], quad.depths[1], quad.depths[2] };
    nearestDepths(buffer, rect, first, firstDepths);
    const QPointF second[3] = { quad.shape[0], quad.shape[2], quad.shape[3] };
    const double secondDepths[3] = { quad.depths[0], quad.depths[2], quad.depths[3] };
    nearestDepths(buffer, rect, second, secondDepths);
}

bool SceneFrameRenderer::behindMesh(const QPointF &screen, double depth)
{
    const QRect screenRect(QPoint(0, 0), m_size.toSize());
    if (m_quads.isEmpty() || !screenRect.contains(screen.toPoint()))
        return false;
    // Built at the first call and reused for the rest of the frame, so the terrain has to be
    // complete before the first marker is tested.
    if (m_meshDepths.isEmpty()) {
        m_meshDepths.fill(std::numeric_limits<float>::infinity(), screenRect.width() * screenRect.height());
        for (const Quad &quad : qAsConst(m_quads))
            quadDepths(m_meshDepths, screenRect, quad);
    }
    const QPoint at = screen.toPoint();
    // The slack of 0.1 per cent and a metre keeps markers on the ground from being swallowed by
    // it. For a marker at 10000 m, mesh at 9980 gives 9991 and hides it, mesh at 9995 gives 10006
    // and does not. Where there is no mesh the infinity hides nothing.
    return m_meshDepths[at.y() * screenRect.width() + at.x()] * 1.001f + 1.0f < depth;
}

void SceneFrameRenderer::paintGraphics()
{
    const auto selectionProperties = m_view.selectionProperties();
    const QColor viewSelection = selectionProperties ? selectionProperties->color() : QColor();
    for (const auto &overlay : m_view.graphicsOverlays()->elements()) {
        if (!overlay || !overlay->isVisible())
            continue;
        QList<std::shared_ptr<GraphicImpl>> graphics = overlay->graphics()->elements();
        // A stable sort, so graphics with the same z-index keep the order they have in the
        // overlay.
        std::stable_sort(graphics.begin(), graphics.end(),
            [](const std::shared_ptr<GraphicImpl> &a, const std::shared_ptr<GraphicImpl> &b) {
                return a && b && a->zIndex() < b->zIndex();
            });
        for (const auto &graphic : qAsConst(graphics))
            paintGraphic(*overlay, graphic, viewSelection);
    }
}

void SceneFrameRenderer::paintGraphic(const GraphicsOverlayImpl &overlay,
    const std::shared_ptr<GraphicImpl> &graphic, const QColor &viewSelection)
{
    const std::shared_ptr<GeometryImpl> geometry = drawnGeometry(graphic);
    if (!geometry)
        return;
    const auto surfacePlacement = placement(overlay);
    auto heightAt = [&](const Vertex &vertex) { return m_view.placedHeight(surfacePlacement, vertex); };
    const std::shared_ptr<SymbolImpl> symbol = symbolOf(overlay, graphic);
    // An invalid colour means not selected, and the code below tests for that. For a selected
    // graphic the view's own selection colour goes before the overlay's.
    const QColor selection = !graphic->isSelected() ? QColor()
        : viewSelection.isValid()                   ? viewSelection
                                                    : overlay.selectionColor();
    double size = 10.0;
    QColor colour = symbolColour(symbol, &size);
    if (selection.isValid())
        colour = selection;
    const GeometryModel &model = geometry->model();
    // The dimension picks the drawing: 0 for points, 1 for lines, 2 for areas. Each vertex gets
    // its height from the overlay's surface placement.
    if (model.dimension() == 0) {
        for (const auto &part : model.parts()) {
            for (const Vertex &vertex : part)
                paintPoint(symbol, vertex, heightAt(vertex), selection);
        }
    } else if (model.dimension() == 1) {
        const QPen pen(colour, qMax(1.0, size), Qt::SolidLine, Qt::RoundCap);
        for (const auto &part : model.parts()) {
            for (int i = 0; i + 1 < part.size(); ++i) {
                line(part[i].x, part[i].y, heightAt(part[i]), part[i + 1].x, part[i + 1].y,
                    heightAt(part[i + 1]), pen);
            }
        }
    } else if (model.dimension() == 2) {
        // Areas let the ground show through: an opaque colour is filled at 70 per cent, one that
        // is already translucent in proportion.
        QColor fill = colour;
        fill.setAlphaF(fill.alphaF() * 0.7);
        for (const auto &part : model.parts()) {
            QVector<QVector3D> ring;
            for (const Vertex &vertex : part)
                ring << QVector3D(float(vertex.x), float(vertex.y), float(heightAt(vertex)));
            polygon(ring, fill);
        }
    }
}

void SceneFrameRenderer::paintPoint(
    const std::shared_ptr<SymbolImpl> &symbol, const Vertex &vertex, double height, const QColor &selection)
{
    double p[3];
    toEcef(vertex.x, vertex.y, height, p);
    if (m_eye.beyondHorizon(p))
        return;
    const double away[3] = { p[0] - m_eye.position[0], p[1] - m_eye.position[1], p[2] - m_eye.position[2] };
    const std::shared_ptr<SymbolImpl> shown = symbolAtDistance(symbol, std::sqrt(dot(away, away)));
    // A symbol that has nothing to show at this distance hides the point, whereas a graphic
    // without a symbol goes on to the default marker.
    if (symbol && !shown)
        return;
    // Scene symbols are only collected here; paintSolids() hides their covered parts per DIP, so
    // they need no behindMesh() test.
    if (auto marker = std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(shown)) {
        addSolid(*marker, vertex, p, selection);
        return;
    }
    QPointF screen;
    // A flat marker is hidden or shown as a whole, judged by its centre.
    if (!m_eye.project(p, &screen) || behindMesh(screen, m_eye.depthOf(p)))
        return;
    double markerSize = 10.0;
    QColor markerColour = symbolColour(shown, &markerSize);
    if (selection.isValid())
        markerColour = selection;
    m_painter.setPen(QPen(Qt::black, 1.0));
    m_painter.setBrush(markerColour);
    m_painter.drawEllipse(screen, markerSize / 2.0, markerSize / 2.0);
}

void SceneFrameRenderer::addSolid(
    MarkerSceneSymbolImpl &marker, const Vertex &vertex, const double p[3], const QColor &selection)
{
    if (auto model = qobject_cast<ModelSceneSymbolImpl *>(&marker)) {
        // The view starts the load, and draws once it is done.
        if (model->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded) {
            // requestFrame() changes the view, hence the cast. The guarded pointer covers a view
            // that is gone by the time the model is done. Connecting only while the model is not
            // loaded keeps later frames from starting the load again.
            QPointer<SceneViewImpl> self(const_cast<SceneViewImpl *>(&m_view));
            QObject::connect(model, &ModelSceneSymbolImpl::doneLoading, &m_view,
                [self](const std::shared_ptr<ErrorImpl> &) {
                    if (self)
                        self->requestFrame();
                });
            model->load();
        }
    }
    const QColor colour = selection.isValid() ? selection : marker.color();
    Solid solid;
    const double away[3] = { p[0] - m_eye.position[0], p[1] - m_eye.position[1], p[2] - m_eye.position[2] };
    // The squared distance is enough, since it is used for sorting alone.
    solid.depth = dot(away, away);
    QVector<std::array<double, 3>> every;
    const auto faces = solidFaces(marker, vertex.x, vertex.y, p, m_eye, &every);
    // The corners collected in every are needed only for the shadow, which is worked out here but
    // painted before all solids.
    if (m_shadowed && !every.isEmpty())
        castShadow(every, vertex);
    for (const SolidFace &face : faces) {
        QColor shade;
        if (m_lit) {
            shade = light(colour, face.normal);
        } else {
            // Without the sun, faces turned from the eye darken a little so the shape reads.
            const double f = 0.6 + 0.4 * face.facing;
            shade = QColor::fromRgbF(
                colour.redF() * f, colour.greenF() * f, colour.blueF() * f, colour.alphaF());
        }
        solid.faces << qMakePair(face.outline, shade);
        // The depths follow the order of the face's corners, and paintSolids() reads them with the
        // same index as the outline's points, so the two lists have to match.
        QVector<double> depths;
        for (const auto &corner : face.corners)
            depths << m_eye.depthOf(corner.data());
        solid.depths << depths;
    }
    if (!solid.faces.isEmpty())
        m_solids << solid;
}

// Slides each corner along the sun's rays to the level plane through the ground under the point,
// and keeps the outline of the results. The shadow is dropped whole if one corner lands behind the
// camera.
void SceneFrameRenderer::castShadow(const QVector<std::array<double, 3>> &corners, const Vertex &vertex)
{
    // Along the sun's rays onto the level ground under the point, while the sun is up there.
    double east[3], north[3], up[3];
    enu(vertex.x, vertex.y, east, north, up);
    const double sunUp = dot(m_sun, up);
    // This asks for the sun to stand about 0.6 degrees above the horizon. Lower down the division
    // by sunUp would stretch shadows without end.
    if (!(sunUp > 0.01))
        return;
    double ground[3];
    toEcef(vertex.x, vertex.y, m_view.groundHeight(vertex.x, vertex.y), ground);
    QVector<QPointF> cast;
    for (const auto &corner : corners) {
        const double lift = (corner[0] - ground[0]) * up[0] + (corner[1] - ground[1]) * up[1]
            + (corner[2] - ground[2]) * up[2];
        // With the sun 30 degrees up, sunUp is 0.5, so a corner 10 m above the plane moves 20 m
        // along the ray. Corners below the plane stay where they are.
        const double t = qMax(0.0, lift) / sunUp;
        const double at[3] = { corner[0] - m_sun[0] * t, corner[1] - m_sun[1] * t, corner[2] - m_sun[2] * t };
        QPointF screen;
        if (!m_eye.project(at, &screen))
            return;
        cast << screen;
    }
    if (cast.size() >= 3)
        m_shadows << convexHull(cast);
}

void SceneFrameRenderer::paintShadows()
{
    // The saved state brings back the pen and brush afterwards. The brush is translucent, so
    // overlapping shadows grow darker.
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(0, 0, 0, 90));
    for (const QPolygonF &shadow : qAsConst(m_shadows))
        m_painter.drawPolygon(shadow);
    m_painter.restore();
}

void SceneFrameRenderer::paintSolids()
{
    // Far solids come first, so nearer ones are painted over them.
    std::stable_sort(
        m_solids.begin(), m_solids.end(), [](const Solid &a, const Solid &b) { return a.depth > b.depth; });
    QRectF reach;
    for (const Solid &solid : qAsConst(m_solids)) {
        for (const auto &face : solid.faces)
            reach |= face.first.boundingRect();
    }
    // The extra DIP on each side leaves room for outlines and rounding. Limiting the box to the
    // screen bounds the size of the buffers below.
    const QRect box = reach.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), m_size.toSize());
    if (box.isEmpty())
        return;
    // Solids are drawn on a layer of their own; where the ground (the ellipsoid or the surface's mesh) comes
    // nearer than the nearest solid, the layer is cut away.
    const QVector<float> ground = groundDepths(box);
    QVector<float> nearest(ground.size(), std::numeric_limits<float>::infinity());
    for (const Solid &solid : qAsConst(m_solids)) {
        for (int f = 0; f < solid.faces.size(); ++f) {
            const QPolygonF &outline = solid.faces[f].first;
            const QVector<double> &depths = solid.depths[f];
            // Cuts the face into a fan of triangles around its first point, which fits convex
            // outlines. An outline of four points gives 0-1-2 and 0-2-3.
            for (int k = 1; k + 1 < outline.size(); ++k) {
                const QPointF triangle[3] = { outline[0], outline[k], outline[k + 1] };
                const double triangleDepths[3] = { depths[0], depths[k], depths[k + 1] };
                nearestDepths(nearest, box, triangle, triangleDepths);
            }
        }
    }
    // The mask has one pixel per DIP, like the depth buffers, and is stretched to the layer's
    // device pixels at the end.
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    for (int y = 0; y < box.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            const int index = y * box.width() + x;
            // A solid standing on the ground meets it at its foot: a little slack keeps the foot.
            if (std::isfinite(nearest[index]) && nearest[index] <= ground[index] * 1.001f + 1.0f)
                line[x] = 0xffffffff;
        }
    }
    QImage layer(box.size() * m_ratio, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer is drawn as an image below.
        QPainter solidPainter(&layer);
        solidPainter.setRenderHint(QPainter::Antialiasing, true);
        solidPainter.scale(m_ratio, m_ratio);
        // Puts the box's corner at the layer's origin, since the outlines are in view coordinates.
        solidPainter.translate(-box.topLeft());
        for (const Solid &solid : qAsConst(m_solids)) {
            for (const auto &face : solid.faces) {
                solidPainter.setPen(QPen(face.second, 0.5));
                solidPainter.setBrush(face.second);
                solidPainter.drawPolygon(face.first);
            }
        }
        solidPainter.resetTransform();
        // This mode keeps what the layer already holds only where the mask is opaque. The
        // transform is reset first because the mask is laid over the layer in device pixels.
        solidPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        solidPainter.drawImage(QRectF(QPointF(0, 0), QSizeF(layer.size())), mask);
    }
    m_painter.drawImage(QRectF(box), layer);
}

QVector<float> SceneFrameRenderer::groundDepths(const QRect &box) const
{
    // The depth of the ellipsoid per DIP of the box, and of the mesh where it comes nearer.
    QVector<float> ground(box.width() * box.height(), std::numeric_limits<float>::infinity());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            double direction[3];
            m_eye.ray(QPointF(x + 0.5, y + 0.5), direction);
            const double t = ellipsoidHit(m_eye.position, direction, 0.0);
            // The hit is a distance along the ray, and the solids' depths run along the line of
            // sight, so it is projected onto forward: 1000 m along a ray 60 degrees off the axis
            // is a depth of 500. Sky keeps infinity and hides nothing.
            if (t > 0)
                ground[(y - box.top()) * box.width() + (x - box.left())]
                    = static_cast<float>(t * dot(direction, m_eye.forward));
        }
    }
    for (const Quad &quad : qAsConst(m_quads)) {
        if (!quad.shape.boundingRect().intersects(QRectF(box)))
            continue;
        // Lowers the depth where the mesh is nearer than the ellipsoid and leaves it alone
        // elsewhere.
        quadDepths(ground, box, quad);
    }
    return ground;
}

void SceneFrameRenderer::paintAnalyses()
{
    for (const auto &overlay : m_view.m_analysisOverlays->elements()) {
        if (!overlay || !overlay->visible())
            continue;
        for (const auto &analysis : overlay->analyses()->elements()) {
            if (!analysis || !analysis->visible())
                continue;
            // Other kinds of analysis fall through and draw nothing. Since this step comes last
            // and has no test against the terrain, the analyses appear on top of it.
            if (auto sight = std::dynamic_pointer_cast<LineOfSightImpl>(analysis))
                paintLineOfSight(*sight);
            else if (auto measurement = std::dynamic_pointer_cast<LocationDistanceMeasurementImpl>(analysis))
                paintMeasurement(*measurement);
            else if (auto viewshed = std::dynamic_pointer_cast<ViewshedImpl>(analysis))
                paintViewshed(*viewshed);
        }
    }
}

void SceneFrameRenderer::paintLineOfSight(const LineOfSightImpl &sight)
{
    LineOfSightImpl::Position observer, target;
    if (!sight.ends(&observer, &target))
        return;
    double a[3], b[3], c[3];
    toEcef(observer.lon, observer.lat, observer.z, a);
    toEcef(target.lon, target.lat, target.z, b);
    // An obstruction at 0.25 of a 1000 m sight paints the first 250 m as visible and the rest as
    // obstructed. At 1 there is no second part.
    const double f = qBound(0.0, sight.obstructionFraction(), 1.0);
    for (int k = 0; k < 3; ++k)
        c[k] = a[k] + (b[k] - a[k]) * f;
    const double width = qMax(1.0f, LineOfSightImpl::lineWidth());
    segment(a, c, QPen(LineOfSightImpl::visibleColor(), width, Qt::SolidLine, Qt::RoundCap));
    if (f < 1.0)
        segment(c, b, QPen(LineOfSightImpl::obstructedColor(), width, Qt::SolidLine, Qt::RoundCap));
}

void SceneFrameRenderer::paintMeasurement(const LocationDistanceMeasurementImpl &measurement)
{
    double lon1, lat1, z1, lon2, lat2, z2;
    if (!CameraImpl::toWgs84(measurement.startLocation(), lon1, lat1, z1)
        || !CameraImpl::toWgs84(measurement.endLocation(), lon2, lat2, z2))
        return;
    const QColor colour(255, 215, 0);
    line(lon1, lat1, z1, lon2, lat2, z2, QPen(colour, 2.0));
    // The legs: up or down at the lower end, then level to the higher one.
    if (z1 > z2) {
        std::swap(lon1, lon2);
        std::swap(lat1, lat2);
        std::swap(z1, z2);
    }
    const QPen leg(colour, 1.5, Qt::DashLine);
    line(lon1, lat1, z1, lon1, lat1, z2, leg);
    // The level leg is cut into 16 pieces so that it follows the earth's curve at height z2, where
    // a single chord would dip below it.
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
        const double s = double(i) / steps, e = double(i + 1) / steps;
        line(lon1 + (lon2 - lon1) * s, lat1 + (lat2 - lat1) * s, z2, lon1 + (lon2 - lon1) * e,
            lat1 + (lat2 - lat1) * e, z2, leg);
    }
}

void SceneFrameRenderer::paintViewshed(const ViewshedImpl &viewshed)
{
    ViewshedImpl::Observer observer;
    if (!viewshed.observer(&observer))
        return;
    // Bounds the square painted around the observer, so a very small or huge distance still gives
    // usable cells.
    const double reach = qBound(1.0, viewshed.maxDistance(), 50000.0);
    if (viewshed.isComputed()) {
        // The square is two reaches wide: a reach of 4800 m gives cells of 9600 / 48 = 200 m.
        const int cells = 48;
        const double dLat = reach / GeoViewImpl::metresPerDegree;
        // Degrees of longitude shrink away from the equator, so at latitude 60 dLon is twice dLat.
        // The lower limit avoids dividing by zero at the poles.
        const double dLon = dLat / qMax(0.01, std::cos(qDegreesToRadians(observer.lat)));
        auto at = [&](double lon, double lat) {
            // The cells float a metre above the ground they follow.
            return QVector3D(float(lon), float(lat), float(m_view.groundHeight(lon, lat) + 1.0));
        };
        for (int row = 0; row < cells; ++row) {
            for (int column = 0; column < cells; ++column) {
                const double lon0 = observer.lon - dLon + 2 * dLon * column / cells;
                const double lat0 = observer.lat - dLat + 2 * dLat * row / cells;
                const double lon1 = lon0 + 2 * dLon / cells, lat1 = lat0 + 2 * dLat / cells;
                // One sample at the cell's centre decides for the whole cell: negative leaves it
                // out, 0 is visible, anything above is obstructed.
                const int state = viewshed.stateAt((lon0 + lon1) / 2, (lat0 + lat1) / 2);
                if (state < 0)
                    continue;
                QColor colour = state == 0 ? ViewshedImpl::visibleColor() : ViewshedImpl::obstructedColor();
                // An opaque colour is made half transparent so the ground stays readable; one that
                // is already translucent is kept.
                if (colour.alpha() == 255)
                    colour.setAlpha(128);
                polygon({ at(lon0, lat0), at(lon1, lat0), at(lon1, lat1), at(lon0, lat1) }, colour);
            }
        }
    }
    // The outline does not depend on the computed result, so it also appears before the viewshed
    // is computed.
    if (!viewshed.frustumOutlineVisible())
        return;
    const GeographicLib::LocalCartesian frame(observer.lat, observer.lon, observer.z);
    double apex[3];
    toEcef(observer.lon, observer.lat, observer.z, apex);
    double corners[4][3];
    const double hs[2] = { -viewshed.horizontalAngle() / 2, viewshed.horizontalAngle() / 2 };
    const double ps[2] = { -viewshed.verticalAngle() / 2, viewshed.verticalAngle() / 2 };
    for (int k = 0; k < 4; ++k) {
        // The two index tests take the corners round the far rectangle in turn, so that neighbours
        // in the array can be joined by an edge below.
        const double h = qDegreesToRadians(observer.heading + hs[k == 1 || k == 2]);
        const double p = qDegreesToRadians(observer.pitch + ps[k >= 2]);
        double lat, lon, z;
        // The frame's axes are east, north and up at the observer. As for the camera, a pitch of 0
        // points straight down and 90 is level, and each corner ends up at the distance reach.
        frame.Reverse(reach * std::sin(p) * std::sin(h), reach * std::sin(p) * std::cos(h),
            -reach * std::cos(p), lat, lon, z);
        toEcef(lon, lat, z, corners[k]);
    }
    const QPen outline(ViewshedImpl::frustumOutlineColor(), 1.0);
    // Draws four edges from the observer and four that close the far side; the modulo joins the
    // last corner to the first.
    for (int k = 0; k < 4; ++k) {
        segment(apex, corners[k], outline);
        segment(corners[k], corners[(k + 1) % 4], outline);
    }
}

} // namespace QGVImpl
