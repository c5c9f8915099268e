#pragma once

#include "CoreEnums.h"

#include <QColor>
#include <QPolygonF>
#include <QVector>

#include <array>
#include <memory>

namespace QGVImpl {

class GeometryImpl;
class GraphicImpl;
class GraphicsOverlayImpl;
class MarkerSceneSymbolImpl;
class SymbolImpl;
struct SceneEye;

// How the graphics of overlays show in a scene view, for its drawing and for its hit tests alike.
namespace SceneGraphics {

// A scene symbol's face turned to the eye, in screen DIPs, with its geocentric unit normal and how squarely
// it faces the eye (0-1).
struct SolidFace
{
    QPolygonF outline;
    // The corners (geocentric) behind the outline.
    QVector<std::array<double, 3>> corners;
    double normal[3];
    double facing;
};

// How the overlay places its graphics on the surface (draped when it says nothing).
Qelvo::TerrikRuntime::SurfacePlacement placement(const GraphicsOverlayImpl &overlay);
// The graphic's geometry in WGS 84; null for a graphic that is not drawn (hidden, no geometry, or one that
// does not project).
std::shared_ptr<GeometryImpl> drawnGeometry(const std::shared_ptr<GraphicImpl> &graphic);
// The graphic's own symbol, else the one its overlay's renderer gives it.
std::shared_ptr<SymbolImpl> symbolOf(
    const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic);

// The symbol a point shows with the camera this far (metres) away: a distance composite gives the symbol of
// its first range holding the distance (a maximum of 0 or less has no upper limit), null when none does.
std::shared_ptr<SymbolImpl> symbolAtDistance(const std::shared_ptr<SymbolImpl> &symbol, double distance);
// The colour a flat symbol draws with and its size (marker size or line width; 10 when it has none).
QColor symbolColour(const std::shared_ptr<SymbolImpl> &symbol, double *size);

// The faces of a scene symbol on a point (lon, lat; p geocentric) that are turned to the eye: the solid in
// metres in the point's east-north-up frame. A model gives its bounding box once loaded, nothing before.
// Every corner of the solid, front or back, goes to every when given.
QVector<SolidFace> solidFaces(const MarkerSceneSymbolImpl &marker, double lon, double lat, const double p[3],
    const SceneEye &eye, QVector<std::array<double, 3>> *every = nullptr);

} // namespace SceneGraphics

} // namespace QGVImpl
