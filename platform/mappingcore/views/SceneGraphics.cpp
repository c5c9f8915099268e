/*
 * Works out what a graphic shows in a scene view: its geometry in degrees, the symbol that applies
 * at a given camera distance, and, for scene symbols, the faces seen on the screen. A caller first
 * takes the drawn geometry and the symbol, narrows the symbol by distance for points, and then
 * asks for either solid faces or a flat colour and size. Solids start as convex shapes in a unit
 * box, are scaled, turned and set in the point's east-north-up frame, and are then culled and
 * projected through the eye. The functions keep no state between calls.
 */
#include "SceneGraphics.h"

#include "DistanceCompositeSceneSymbolImpl.h"
#include "FillSymbolImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LayerScenePropertiesImpl.h"
#include "LineSymbolImpl.h"
#include "MarkerSceneSymbolImpl.h"
#include "ModelSceneSymbolImpl.h"
#include "RendererImpl.h"
#include "SceneEye.h"
#include "SceneGeometry.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"

#include <QVector3D>
#include <QtMath>

#include <cmath>

namespace QGVImpl {

namespace SceneGraphics {

using namespace SceneGeometry;

namespace {

// Unwraps nested composites by calling itself on the chosen range's symbol. A symbol that is no
// composite, null included, comes back as it is at any depth.
std::shared_ptr<SymbolImpl> symbolAtDepth(
    const std::shared_ptr<SymbolImpl> &symbol, double distance, int depth)
{
    auto composite = std::dynamic_pointer_cast<DistanceCompositeSceneSymbolImpl>(symbol);
    if (!composite)
        return symbol;
    // Composites are opened at depths 0 to 8; one met at depth 9 gives null, which also ends the
    // recursion when a composite contains itself.
    if (depth > 8)
        return nullptr;
    for (const auto &range : composite->ranges()->elements()) {
        if (!range || !range->symbol())
            continue;
        // Both limits are inclusive and the first match decides: with ranges 0-100 and 100-500, a
        // distance of 100 takes the first. If the chosen symbol is itself a composite that gives
        // null, the later ranges are not tried.
        if (distance >= range->minDistance()
            && (range->maxDistance() <= 0 || distance <= range->maxDistance()))
            return symbolAtDepth(range->symbol(), distance, depth + 1);
    }
    return nullptr;
}

// A closed convex shape in a unit box (x east, y north, z up, each -0.5 to 0.5); faces wind counter-clockwise
// seen from outside.
using SceneShape = QVector<QVector<QVector3D>>;

// Builds the faces in the winding that solidFaces relies on to tell front from back, so a new
// style must list its corners counter-clockwise from outside and stay convex.
SceneShape sceneShape(Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle style)
{
    using Style = Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle;
    SceneShape faces;
    const int sides = 24;
    // A point on the circle at step k; k = sides comes round to step 0 again, so k + 1 needs no
    // wrapping in the loops.
    auto around = [&](int k, float z, float r = 0.5f) {
        const double a = 2 * M_PI * k / sides;
        return QVector3D(float(r * std::cos(a)), float(r * std::sin(a)), z);
    };
    switch (style) {
    case Style::SimpleMarkerSceneSymbolStyleCube: {
        const float h = 0.5f;
        const QVector3D c[8] = { { -h, -h, -h }, { h, -h, -h }, { h, h, -h }, { -h, h, -h }, { -h, -h, h },
            { h, -h, h }, { h, h, h }, { -h, h, h } };
        faces = { { c[0], c[3], c[2], c[1] }, { c[4], c[5], c[6], c[7] }, { c[0], c[1], c[5], c[4] },
            { c[1], c[2], c[6], c[5] }, { c[2], c[3], c[7], c[6] }, { c[3], c[0], c[4], c[7] } };
        break;
    }
    case Style::SimpleMarkerSceneSymbolStyleCylinder:
    case Style::SimpleMarkerSceneSymbolStyleCone: {
        const bool cone = style == Style::SimpleMarkerSceneSymbolStyleCone;
        QVector<QVector3D> bottom, top;
        for (int k = 0; k < sides; ++k) {
            // Prepending reverses the ring, so that the bottom winds counter-clockwise when seen
            // from below, while the top keeps the rising order.
            bottom.prepend(around(k, -0.5f));
            top << around(k, 0.5f);
            if (cone)
                faces << QVector<QVector3D> { around(k, -0.5f), around(k + 1, -0.5f), QVector3D(0, 0, 0.5f) };
            else
                faces << QVector<QVector3D> { around(k, -0.5f), around(k + 1, -0.5f), around(k + 1, 0.5f),
                    around(k, 0.5f) };
        }
        faces << bottom;
        if (!cone)
            faces << top;
        break;
    }
    case Style::SimpleMarkerSceneSymbolStyleDiamond: {
        const QVector3D ring[4] = { { 0.5f, 0, 0 }, { 0, 0.5f, 0 }, { -0.5f, 0, 0 }, { 0, -0.5f, 0 } };
        for (int k = 0; k < 4; ++k) {
            faces << QVector<QVector3D> { ring[k], ring[(k + 1) % 4], QVector3D(0, 0, 0.5f) };
            // The lower half takes each ring edge the other way round, which turns its normal
            // downwards and out.
            faces << QVector<QVector3D> { ring[(k + 1) % 4], ring[k], QVector3D(0, 0, -0.5f) };
        }
        break;
    }
    case Style::SimpleMarkerSceneSymbolStyleTetrahedron: {
        QVector3D base[3];
        for (int k = 0; k < 3; ++k) {
            // Starting at a quarter turn puts the first base corner due north at (0, 0.5); the
            // other two lie at about (-0.43, -0.25) and (0.43, -0.25), so the shape does not fill
            // its box.
            const double a = M_PI / 2 + 2 * M_PI * k / 3;
            base[k] = QVector3D(float(0.5 * std::cos(a)), float(0.5 * std::sin(a)), -0.5f);
        }
        faces << QVector<QVector3D> { base[2], base[1], base[0] };
        for (int k = 0; k < 3; ++k)
            faces << QVector<QVector3D> { base[k], base[(k + 1) % 3], QVector3D(0, 0, 0.5f) };
        break;
    }
    // Any style without a case of its own lands here too.
    default: {
        // A sphere in bands of latitude.
        const int bands = 12;
        // Twelve bands of 24 give 288 quads. In the first and last band one edge shrinks to the
        // pole, so those quads are triangles in effect.
        for (int b = 0; b < bands; ++b) {
            const double a0 = -M_PI / 2 + M_PI * b / bands;
            const double a1 = -M_PI / 2 + M_PI * (b + 1) / bands;
            const float r0 = float(0.5 * std::cos(a0)), r1 = float(0.5 * std::cos(a1));
            const float z0 = float(0.5 * std::sin(a0)), z1 = float(0.5 * std::sin(a1));
            for (int k = 0; k < sides; ++k)
                faces << QVector<QVector3D> { around(k, z0, r0), around(k + 1, z0, r0), around(k + 1, z1, r1),
                    around(k, z1, r1) };
        }
        break;
    }
    }
    return faces;
}

// Geocentric offsets of a scene symbol's shape: its unit box scaled to width, depth and height, moved so
// the anchor sits on the point, turned by roll, pitch and heading, in the point's east-north-up frame.
struct SceneSymbolPlacement
{
    double origin[3];
    double east[3], north[3], up[3];
    QVector3D size;
    double lift = 0.0; // the box centre above the point, in metres along the turned up axis
    double heading = 0.0, pitch = 0.0, roll = 0.0;

    void place(const QVector3D &unit, double out[3]) const
    {
        // The lift goes in before the turns, so the solid turns about its anchor and not its
        // centre. With height 10 and lift 5, the bottom (unit z -0.5) gives z = 0 and stays on the
        // point at every angle.
        double x = unit.x() * size.x(), y = unit.y() * size.y(), z = unit.z() * size.z() + lift;
        // Roll about north, pitch about east, heading clockwise about up.
        const double r = qDegreesToRadians(roll), p = qDegreesToRadians(pitch),
                     h = qDegreesToRadians(heading);
        // A positive roll tips the top to the east, a positive pitch raises the north end, and a
        // heading of 90 turns north to east. Changing the order of the three turns changes the
        // result.
        double x1 = x * std::cos(r) + z * std::sin(r), z1 = -x * std::sin(r) + z * std::cos(r);
        double y2 = y * std::cos(p) - z1 * std::sin(p), z2 = y * std::sin(p) + z1 * std::cos(p);
        double x3 = x1 * std::cos(h) + y2 * std::sin(h), y3 = -x1 * std::sin(h) + y2 * std::cos(h);
        for (int k = 0; k < 3; ++k)
            out[k] = origin[k] + x3 * east[k] + y3 * north[k] + z2 * up[k];
    }
};

} // namespace

Qelvo::TerrikRuntime::SurfacePlacement placement(const GraphicsOverlayImpl &overlay)
{
    return overlay.sceneProperties() ? overlay.sceneProperties()->surfacePlacement()
                                     : Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementDraped;
}

std::shared_ptr<GeometryImpl> drawnGeometry(const std::shared_ptr<GraphicImpl> &graphic)
{
    if (!graphic || !graphic->isVisible() || !graphic->geometry() || graphic->geometry()->isEmpty())
        return nullptr;
    std::shared_ptr<GeometryImpl> geometry = graphic->geometry();
    const auto sr = geometry->spatialReference();
    // Coordinates without a spatial reference are taken as degrees already. The projection may
    // fail or leave nothing, hence the second check for empty.
    if (sr && !sr->isEmpty() && sr->wkid() != 4326) {
        geometry = GeometryEngineImpl::instance()->project(geometry, SpatialReferenceImpl::wgs84());
        if (!geometry || geometry->isEmpty())
            return nullptr;
    }
    return geometry;
}

std::shared_ptr<SymbolImpl> symbolOf(
    const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic)
{
    std::shared_ptr<SymbolImpl> symbol = graphic->symbol();
    // The graphic's own symbol wins over the renderer. The result is still null when neither gives
    // one, and callers have to cope with that.
    if (!symbol && overlay.renderer())
        symbol = overlay.renderer()->symbolForGraphic(graphic);
    return symbol;
}

std::shared_ptr<SymbolImpl> symbolAtDistance(const std::shared_ptr<SymbolImpl> &symbol, double distance)
{
    return symbolAtDepth(symbol, distance, 0);
}

// Size must not be null, and whatever the caller put in it is replaced by 10 at the start. Scene
// symbols and fills leave it at 10; a null or unknown symbol gives red.
QColor symbolColour(const std::shared_ptr<SymbolImpl> &symbol, double *size)
{
    *size = 10.0;
    if (auto marker = std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(symbol)) {
        *size = marker->size();
        return marker->color();
    }
    if (auto marker = std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(symbol))
        return marker->color();
    if (auto line = std::dynamic_pointer_cast<LineSymbolImpl>(symbol)) {
        *size = line->width();
        return line->color();
    }
    if (auto fill = std::dynamic_pointer_cast<FillSymbolImpl>(symbol))
        return fill->color();
    return QColor(255, 0, 0);
}

// Each face is placed, given a normal, dropped if it does not face the eye, and projected. Since
// the solids are convex, the faces left do not hide one another and need no sorting.
QVector<SolidFace> solidFaces(const MarkerSceneSymbolImpl &marker, double lon, double lat, const double p[3],
    const SceneEye &eye, QVector<std::array<double, 3>> *every)
{
    QVector<SolidFace> faces;
    SceneSymbolPlacement placement;
    SceneShape shape;
    // Absolute sizes matter beyond the drawing: one negative size would mirror the shape, reverse
    // its winding and turn the normals inwards.
    placement.size
        = QVector3D(float(qAbs(marker.width())), float(qAbs(marker.depth())), float(qAbs(marker.height())));
    if (auto model = qobject_cast<const ModelSceneSymbolImpl *>(&marker)) {
        if (model->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
            return faces;
        shape = sceneShape(
            Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCube);
        const ModelFileInfo info = model->model();
        const double extent = info.maximum.y() - info.minimum.y();
        // Models are y-up: the origin sits where the file puts it within the height.
        if (info.hasBounds && extent > 0)
            placement.lift = (info.minimum.y() + info.maximum.y()) / 2.0 / extent * placement.size.z();
    } else if (auto simple = qobject_cast<const SimpleMarkerSceneSymbolImpl *>(&marker)) {
        shape = sceneShape(simple->style());
    }
    if (shape.isEmpty() || placement.size.x() <= 0 || placement.size.y() <= 0 || placement.size.z() <= 0)
        return faces;
    // Bottom, top and centre replace the lift worked out from the model's bounds; any other anchor
    // keeps it, or 0 for a simple marker.
    switch (marker.anchorPosition()) {
    case Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionBottom:
        placement.lift = placement.size.z() / 2.0;
        break;
    case Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionTop:
        placement.lift = -placement.size.z() / 2.0;
        break;
    case Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionCenter:
        placement.lift = 0.0;
        break;
    default:
        break;
    }
    for (int k = 0; k < 3; ++k)
        placement.origin[k] = p[k];
    enu(lon, lat, placement.east, placement.north, placement.up);
    placement.heading = marker.heading();
    placement.pitch = marker.pitch();
    placement.roll = marker.roll();
    for (const auto &face : qAsConst(shape)) {
        QVector<std::array<double, 3>> corners;
        double centre[3] = { 0, 0, 0 };
        for (const QVector3D &unit : face) {
            std::array<double, 3> c;
            placement.place(unit, c.data());
            corners << c;
            // Collected before any face is dropped, so corners shared by several faces appear
            // several times.
            if (every)
                every->append(c);
            for (int k = 0; k < 3; ++k)
                centre[k] += c[k] / face.size();
        }
        // Newell's normal, sound for faces with a repeated corner (the sphere's poles).
        SolidFace solid;
        double *normal = solid.normal;
        normal[0] = normal[1] = normal[2] = 0.0;
        for (int i = 0; i < corners.size(); ++i) {
            const auto &a = corners[i];
            const auto &b = corners[(i + 1) % corners.size()];
            normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
            normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
            normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
        }
        // A face without area has no direction and cannot be tested against the eye.
        if (dot(normal, normal) <= 0)
            continue;
        normalize(normal);
        double toFace[3]
            = { centre[0] - eye.position[0], centre[1] - eye.position[1], centre[2] - eye.position[2] };
        // The vector runs from the eye to the face, so a front face gives a negative product; zero
        // is a face seen edge on. Only the sign counts here, so the vector is made unit length
        // later.
        if (dot(normal, toFace) >= 0)
            continue;
        for (const auto &c : qAsConst(corners)) {
            QPointF screen;
            if (!eye.project(c.data(), &screen))
                break;
            solid.outline << screen;
        }
        // The loop above stops at the first corner that does not project. A short outline
        // therefore means the whole face is dropped, not clipped.
        if (solid.outline.size() != corners.size())
            continue;
        normalize(toFace);
        // The cosine between the normal and the line back to the eye: 1 when seen head on, 0.5 at
        // 60 degrees.
        solid.facing = -dot(normal, toFace);
        solid.corners = corners;
        faces << solid;
    }
    return faces;
}

} // namespace SceneGraphics

} // namespace QGVImpl
