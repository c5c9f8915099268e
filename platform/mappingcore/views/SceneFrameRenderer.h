#pragma once

#include "SceneEye.h"
#include "SceneTerrain.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QPolygonF>
#include <QVector>

#include <array>
#include <memory>

class QPen;
class QVector3D;

namespace QGVImpl {

class GraphicImpl;
class GraphicsOverlayImpl;
class LineOfSightImpl;
class LocationDistanceMeasurementImpl;
class MarkerSceneSymbolImpl;
class SceneViewImpl;
class SymbolImpl;
class ViewshedImpl;
struct Vertex;

// The software renderer of a scene view: one frame, painted on the GUI thread into an image that the render
// thread only copies. In order: the sky and the ellipsoid with the layers draped over the ground, the
// graticule of a globe without layers, the surface's mesh far to near, the graphics overlays, the shadows and
// solids of scene symbols, the analysis overlays. SceneViewImpl describes what each looks like.
class SceneFrameRenderer
{
public:
    explicit SceneFrameRenderer(const SceneViewImpl &view);
    ~SceneFrameRenderer();

    // Null for a view without pixels.
    std::shared_ptr<const QImage> paint();

private:
    // The layers' 2D drawing over the ground the camera sees, in longitude and latitude or Web Mercator (as
    // the layers draw), sampled by geographic position. Longitudes are taken around centerLon.
    struct Drape
    {
        QImage image;
        bool mercator = false;
        double centerLon = 0.0;
        double left = 0.0;
        double top = 0.0;
        double resolution = 1.0;

        QPointF mapPoint(double lon, double lat) const;
        // Where a position falls in the image, in its pixels; outside the image for one it does not hold.
        QPointF texel(double lon, double lat) const;
        // The drawing over the colour; the colour where nothing is drawn.
        QColor over(const QColor &base, double lon, double lat) const;
    };
    // The background in blocks of DIPs, one ray each: where the ray meets the ellipsoid (NaN: the sky), and
    // for the drape's detail between block centres, where each centre falls in the drape's image and how
    // the light scales colours there.
    struct Blocks
    {
        int columns = 0;
        int rows = 0;
        QVector<QPointF> places;
        QVector<QPointF> texels;
        QVector<std::array<float, 3>> shades;
        QImage background;
    };
    // A cell of the surface's mesh on the screen.
    struct Quad
    {
        double depth;
        QPolygonF shape;
        QColor colour;
        double depths[4];
    };
    // A scene symbol's faces on the screen, with the depth of each corner of each face's outline.
    struct Solid
    {
        double depth;
        QVector<QPair<QPolygonF, QColor>> faces;
        QVector<QVector<double>> depths;
    };

    QColor light(const QColor &base, const double normal[3]) const;
    void line(double lon1, double lat1, double h1, double lon2, double lat2, double h2, const QPen &pen);
    void segment(const double a[3], const double b[3], const QPen &pen);
    bool polygon(const QVector<QVector3D> &ring, const QColor &fill);

    Drape drapeOver(const QVector<QPointF> &ground, double centerLon) const;
    void paintBackground();
    Blocks groundBlocks(QVector<QPointF> *ground) const;
    QColor skyColour(const double direction[3]) const;
    void shadeBlocks(Blocks &blocks) const;
    void paintDrapeDetail(const Blocks &blocks);
    QRgb rimPixel(const Blocks &blocks, const QPoint &pixel, const int corners[4]) const;
    QRgb drapedPixel(const Blocks &blocks, const int corners[4], double fu, double fv) const;
    void paintGraticule();

    void paintTerrain(const SceneTerrain &terrain);
    void addMeshQuads(const SceneTerrain &terrain, const SceneTerrain::Mesh &mesh);
    static void quadDepths(QVector<float> &buffer, const QRect &rect, const Quad &quad);
    // Whether the surface's mesh comes nearer than a depth at a screen point.
    bool behindMesh(const QPointF &screen, double depth);

    void paintGraphics();
    void paintGraphic(const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic,
        const QColor &viewSelection);
    void paintPoint(const std::shared_ptr<SymbolImpl> &symbol, const Vertex &vertex, double height,
        const QColor &selection);
    void addSolid(
        MarkerSceneSymbolImpl &marker, const Vertex &vertex, const double p[3], const QColor &selection);
    void castShadow(const QVector<std::array<double, 3>> &corners, const Vertex &vertex);
    void paintShadows();
    void paintSolids();
    QVector<float> groundDepths(const QRect &box) const;

    void paintAnalyses();
    void paintLineOfSight(const LineOfSightImpl &sight);
    void paintMeasurement(const LocationDistanceMeasurementImpl &measurement);
    void paintViewshed(const ViewshedImpl &viewshed);

    const SceneViewImpl &m_view;
    const SceneEye m_eye;
    const QSizeF m_size;
    const double m_ratio;
    const QSize m_pixels;
    const bool m_lit;
    const bool m_shadowed;
    double m_sun[3];
    QColor m_ambient;
    // Where the camera is, geodetic.
    double m_cameraLon = 0.0;
    double m_cameraHeight = 0.0;

    QPainter m_painter;
    Drape m_drape;
    QVector<Quad> m_quads;
    // The mesh's depths per DIP, made on first use.
    QVector<float> m_meshDepths;
    // Scene symbols are solids in metres, drawn after the graphics far to near, their shadows below them.
    QVector<Solid> m_solids;
    QVector<QPolygonF> m_shadows;
};

} // namespace QGVImpl
