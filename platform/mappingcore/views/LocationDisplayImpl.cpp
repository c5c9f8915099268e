/*
 * Follows the device's position and heading and draws them on a map view through an overlay of
 * three graphics. A fix enters at positionUpdated, which stores it, projects it into the view's
 * spatial reference, redraws, starts the ping and pans; a compass reading takes a shorter path
 * that changes only the heading. The location and accuracy graphics are derived anew from the
 * members in refreshGraphics, so the setters here that affect them end by calling it. Nothing is
 * drawn until the display is started and a location has been projected.
 */
#include "LocationDisplayImpl.h"

#include "GeoViewImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryModel.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"

#include <QCompass>
#include <QGeoPositionInfoSource>
#include <QtMath>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle;

namespace {

// Each call makes its own outline, so changing the outline of one default symbol leaves the others
// as they are.
std::shared_ptr<SimpleMarkerSymbolImpl> locationMarker(
    SimpleMarkerSymbolStyle style, const QColor &color, float size)
{
    auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
    marker->setStyle(style);
    marker->setColor(color);
    marker->setSize(size);
    auto outline = std::make_shared<SimpleLineSymbolImpl>();
    outline->setColor(Qt::white);
    outline->setWidth(2.0f);
    marker->setOutline(outline);
    return marker;
}

const QColor locationBlue(0x00, 0x79, 0xc1);

} // namespace

LocationImpl::LocationImpl(const std::shared_ptr<PointImpl> &position, double course,
    double horizontalAccuracy, double velocity, bool lastKnown)
    : m_position(position)
    , m_course(course)
    , m_horizontalAccuracy(horizontalAccuracy)
    , m_velocity(velocity)
    , m_lastKnown(lastKnown)
{ }

LocationImpl::~LocationImpl() = default;

LocationDisplayImpl::LocationDisplayImpl(GeoViewImpl *view)
    : m_view(view)
    , m_overlay(GraphicsOverlayImpl::create())
    , m_accuracyGraphic(std::make_shared<GraphicImpl>())
    , m_locationGraphic(std::make_shared<GraphicImpl>())
    , m_pingGraphic(std::make_shared<GraphicImpl>())
{
    m_defaultSymbol
        = locationMarker(SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle, locationBlue, 14.0f);
    m_courseSymbol
        = locationMarker(SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleTriangle, locationBlue, 18.0f);
    m_headingSymbol
        = locationMarker(SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleTriangle, locationBlue, 18.0f);
    m_acquiringSymbol
        = locationMarker(SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle, Qt::gray, 14.0f);
    auto ping = std::make_shared<SimpleMarkerSymbolImpl>();
    ping->setColor(QColor(0x00, 0x79, 0xc1, 0x50));
    ping->setSize(40.0f);
    m_pingSymbol = ping;
    auto accuracy = std::make_shared<SimpleFillSymbolImpl>();
    accuracy->setColor(QColor(0x00, 0x79, 0xc1, 0x30));
    auto accuracyOutline = std::make_shared<SimpleLineSymbolImpl>();
    accuracyOutline->setColor(QColor(0x00, 0x79, 0xc1, 0x80));
    accuracyOutline->setWidth(1.0f);
    accuracy->setOutline(accuracyOutline);
    m_accuracySymbol = accuracy;

    // The three graphics stay in the overlay for good; later code changes only their geometry,
    // symbol and visibility.
    m_overlay->graphics()->append(m_accuracyGraphic);
    m_overlay->graphics()->append(m_pingGraphic);
    m_overlay->graphics()->append(m_locationGraphic);
    // Single shot: after one timeout the timer rests until start() or the next valid fix arms it
    // again.
    m_acquiringTimer.setSingleShot(true);
    connect(&m_acquiringTimer, &QTimer::timeout, this, &LocationDisplayImpl::acquiringTimedOut);
    m_pingTimer.setInterval(pingFrameMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &LocationDisplayImpl::pingFrame);
    if (view) {
        view->setDecorationOverlay(m_overlay);
        connect(view, &GeoViewImpl::navigatedByUser, this, &LocationDisplayImpl::userNavigated);
        // The stored fix is in WGS 84, so a new spatial reference needs only a new projection. The
        // empty info asks for that without a ping or a locationChanged.
        connect(view, &GeoViewImpl::spatialReferenceChanged, this, [this] {
            if (m_location)
                positionUpdated(QGeoPositionInfo());
        });
    }
    // Nothing is started yet, so this hides all three graphics.
    refreshGraphics();
}

LocationDisplayImpl::~LocationDisplayImpl()
{
    // The view may be destroyed first; the guarded pointer then reads null and there is nothing to
    // detach from.
    if (m_view)
        m_view->setDecorationOverlay(nullptr);
}

// Swapping sources while started hands over at once: the old source is stopped and the new one
// started. The last location stays until the new source reports. A null source only detaches the
// old one.
void LocationDisplayImpl::setPositionSource(QGeoPositionInfoSource *source)
{
    disconnect(m_sourceConnection);
    if (m_source && m_started)
        m_source->stopUpdates();
    m_source = source;
    if (source) {
        m_sourceConnection = connect(
            source, &QGeoPositionInfoSource::positionUpdated, this, &LocationDisplayImpl::positionUpdated);
        if (m_started)
            source->startUpdates();
    }
}

// A compass set while started begins reading at once, else start() starts it. After a null the
// heading keeps its last value until the next position update sets it to the course.
void LocationDisplayImpl::setCompass(QCompass *compass)
{
    disconnect(m_compassConnection);
    m_compass = compass;
    if (compass) {
        m_compassConnection
            = connect(compass, &QSensor::readingChanged, this, &LocationDisplayImpl::compassReadingChanged);
        if (m_started)
            compass->start();
    }
}

// May be called again while started: the source, the compass and the acquiring timer are started
// afresh, but statusChanged is emitted only on the change from stopped to started.
void LocationDisplayImpl::start()
{
    if (m_source)
        m_source->startUpdates();
    if (m_compass)
        m_compass->start();
    m_acquiring = false;
    if (m_acquiringTimeout > 0)
        m_acquiringTimer.start(m_acquiringTimeout);
    const bool was = m_started;
    // Set before refreshGraphics, which hides everything while this is false.
    m_started = true;
    refreshGraphics();
    if (!was)
        emit statusChanged(true);
}

// The location and the connections are kept. A later start() therefore shows the last location at
// once, and a source the application runs itself still updates the location while nothing is
// drawn.
void LocationDisplayImpl::stop()
{
    if (m_source)
        m_source->stopUpdates();
    if (m_compass)
        m_compass->stop();
    m_acquiringTimer.stop();
    const bool was = m_started;
    m_started = false;
    refreshGraphics();
    if (was)
        emit statusChanged(false);
}

// Runs for each fix of the source and, with an invalid info, for a change of spatial reference.
// The steps build on each other: the projected location and the heading must be current before
// refreshGraphics and autoPan read them.
void LocationDisplayImpl::positionUpdated(const QGeoPositionInfo &info)
{
    // An invalid info re-projects the current location (the view's spatial reference changed).
    if (info.isValid()) {
        const QGeoCoordinate coordinate = info.coordinate();
        // A missing attribute becomes NaN, which the later code tests for, rather than a 0 that
        // would read as due north or as standing still.
        const auto attribute = [&info](QGeoPositionInfo::Attribute which) {
            return info.hasAttribute(which) ? double(info.attribute(which)) : qQNaN();
        };
        auto position = std::make_shared<PointImpl>(
            coordinate.longitude(), coordinate.latitude(), SpatialReferenceImpl::wgs84());
        m_location = std::make_shared<LocationImpl>(position, attribute(QGeoPositionInfo::Direction),
            attribute(QGeoPositionInfo::HorizontalAccuracy), attribute(QGeoPositionInfo::GroundSpeed), false);
        m_acquiring = false;
        if (m_started && m_acquiringTimeout > 0)
            m_acquiringTimer.start(m_acquiringTimeout);
    }
    if (!m_location)
        return;
    // Without a view or a spatial reference there is no map location, which hides the graphics and
    // stops autoPan until one is known.
    const auto target = m_view ? m_view->spatialReference() : nullptr;
    m_mapLocation = target ? std::dynamic_pointer_cast<PointImpl>(
                        GeometryEngineImpl::instance()->project(m_location->position(), target))
                           : nullptr;
    // The course stands in for the heading only while no compass reading exists; otherwise each
    // fix would overwrite the azimuth.
    if (!m_compass || !m_compass->reading())
        setHeading(m_location->course());
    refreshGraphics();
    if (info.isValid() && m_showPing && m_started && m_mapLocation) {
        // A fix that comes during a ping restarts the clock, so the animation begins again. The
        // direct call shows the first frame without waiting for the timer.
        m_pingClock.start();
        m_pingTimer.start();
        pingFrame();
    }
    autoPan();
    if (info.isValid())
        emit locationChanged(m_location);
}

void LocationDisplayImpl::compassReadingChanged()
{
    if (m_compass && m_compass->reading())
        setHeading(m_compass->reading()->azimuth());
    refreshGraphics();
    if (m_autoPanMode == 3)
        autoPan();
}

void LocationDisplayImpl::setHeading(double heading)
{
    // NaN never equals itself, so without the second test each fix with no course would emit
    // headingChanged.
    if (heading == m_heading || (std::isnan(heading) && std::isnan(m_heading)))
        return;
    m_heading = heading;
    emit headingChanged();
}

void LocationDisplayImpl::setAutoPanMode(int mode)
{
    if (mode == m_autoPanMode)
        return;
    m_autoPanMode = mode;
    emit autoPanModeChanged(mode);
    // Applies the new mode to the known location now instead of at the next fix.
    autoPan();
}

void LocationDisplayImpl::userNavigated()
{
    // While autoPan moves the view m_panning is set, so its own movement does not switch the mode
    // off.
    if (m_panning || m_autoPanMode == 0)
        return;
    m_autoPanMode = 0;
    emit autoPanModeChanged(0);
}

void LocationDisplayImpl::autoPan()
{
    if (!m_view || !m_mapLocation || !m_started || m_autoPanMode == 0)
        return;
    const QPointF at(m_mapLocation->x(), m_mapLocation->y());
    const double width = m_view->width();
    const double height = m_view->height();
    m_panning = true;
    if (m_autoPanMode == 1) {
        const QPointF screen = m_view->locationToScreen(m_mapLocation);
        // The wander box is centred: with factor 0.5 in a view of 800 by 600 it starts at (200,
        // 150) and measures 400 by 300. Only a location outside it recentres the view, and the
        // rotation is kept.
        const double factor = qBound(0.0, double(m_wanderExtentFactor), 1.0);
        const QRectF wander(
            width * (1 - factor) / 2, height * (1 - factor) / 2, width * factor, height * factor);
        if (!wander.contains(screen))
            m_view->placeAt(at, QPointF(width / 2, height / 2), m_view->rotation());
    } else {
        // m_location is set whenever m_mapLocation is, since the one is projected from the other.
        // With no course or heading the view keeps its rotation.
        const double up = m_autoPanMode == 2 ? m_location->course() : m_heading;
        const double rotation = std::isnan(up) ? m_view->rotation() : up;
        const double factor = qBound(0.0, double(m_navigationPointHeightFactor), 1.0);
        // Screen y grows downwards, hence 1 - factor: 0.125 in a view 800 high gives y = 700,
        // which is 100 above the bottom edge.
        m_view->placeAt(at, QPointF(width / 2, height * (1 - factor)), rotation);
    }
    m_panning = false;
}

void LocationDisplayImpl::acquiringTimedOut()
{
    // Stays set until the next valid fix or start() clears it.
    m_acquiring = true;
    refreshGraphics();
}

float LocationDisplayImpl::opacity() const
{
    return m_overlay->opacity();
}

void LocationDisplayImpl::setOpacity(float opacity)
{
    m_overlay->setOpacity(opacity);
}

void LocationDisplayImpl::setShowAccuracy(bool show)
{
    m_showAccuracy = show;
    refreshGraphics();
}

void LocationDisplayImpl::setShowLocation(bool show)
{
    m_showLocation = show;
    refreshGraphics();
}

void LocationDisplayImpl::setUseCourseSymbolOnMovement(bool use)
{
    m_useCourseSymbol = use;
    refreshGraphics();
}

void LocationDisplayImpl::setAccuracySymbol(const std::shared_ptr<SymbolImpl> &symbol)
{
    m_accuracySymbol = symbol;
    refreshGraphics();
}

void LocationDisplayImpl::setAcquiringSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool)
{
    m_acquiringSymbol = symbol;
    refreshGraphics();
}

void LocationDisplayImpl::setCourseSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool)
{
    m_courseSymbol = symbol;
    refreshGraphics();
}

void LocationDisplayImpl::setDefaultSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool)
{
    m_defaultSymbol = symbol;
    refreshGraphics();
}

void LocationDisplayImpl::setHeadingSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool)
{
    m_headingSymbol = symbol;
    refreshGraphics();
}

void LocationDisplayImpl::pingFrame()
{
    // A clock that never ran counts as a finished ping, so the graphic is hidden.
    const qint64 elapsed = m_pingClock.isValid() ? m_pingClock.elapsed() : pingDurationMs;
    if (elapsed >= pingDurationMs || !m_started || !m_mapLocation || !m_pingSymbol) {
        m_pingTimer.stop();
        m_pingGraphic->setVisible(false);
        return;
    }
    // A simple marker grows from a quarter of its size and fades out; other symbols show as they are.
    const double t = double(elapsed) / pingDurationMs;
    std::shared_ptr<SymbolImpl> frame = m_pingSymbol;
    // Works on a clone, so the symbol that pingAnimationSymbol() returns is unchanged. Halfway, at
    // t = 0.5, a marker of size 40 is drawn at 40 * 0.625 = 25 with half its alpha.
    if (const auto *marker = dynamic_cast<const SimpleMarkerSymbolImpl *>(m_pingSymbol.get())) {
        auto grown = std::static_pointer_cast<SimpleMarkerSymbolImpl>(marker->clone());
        grown->setSize(float(marker->size() * (0.25 + 0.75 * t)));
        QColor colour = marker->color();
        colour.setAlphaF(colour.alphaF() * (1.0 - t));
        grown->setColor(colour);
        frame = grown;
    }
    m_pingGraphic->setSymbol(frame);
    m_pingGraphic->setVisible(true);
}

// Can be called at any time, in any state. It only ever hides the ping graphic; showing it is left
// to pingFrame.
void LocationDisplayImpl::refreshGraphics()
{
    const bool shown = m_started && m_mapLocation;
    m_locationGraphic->setVisible(shown && m_showLocation);
    m_accuracyGraphic->setVisible(shown && m_showAccuracy);
    if (!shown) {
        m_pingGraphic->setVisible(false);
        return;
    }
    m_locationGraphic->setGeometry(m_mapLocation);
    m_pingGraphic->setGeometry(m_mapLocation);
    std::shared_ptr<SymbolImpl> symbol = m_defaultSymbol;
    double angle = qQNaN();
    // The order sets the priority: acquiring, then the course while moving, then the compass
    // heading, then the default. An angle left as NaN means the symbol is not turned.
    if (m_acquiring) {
        symbol = m_acquiringSymbol;
    } else if (m_useCourseSymbol && m_location->velocity() > 0 && !std::isnan(m_location->course())) {
        symbol = m_courseSymbol;
        angle = m_location->course();
    } else if (m_compass && m_compass->reading() && !std::isnan(m_heading)) {
        symbol = m_headingSymbol;
        angle = m_heading;
    }
    if (symbol && !std::isnan(angle)) {
        // Markers turn counter-clockwise; compass angles clockwise, relative to the map's north.
        symbol = symbol->clone();
        // With a course of 90 on a view rotated by 30 the angle is -60, so the marker points 60
        // degrees clockwise of the screen's up.
        if (auto *marker = dynamic_cast<MarkerSymbolImpl *>(symbol.get()))
            marker->setAngle(float(-(angle - (m_view ? m_view->rotation() : 0.0))));
    }
    m_locationGraphic->setSymbol(symbol);
    // The accuracy circle: metres on the ground, in map units at the location's latitude.
    const double accuracy = m_location->horizontalAccuracy();
    const auto target = m_view ? m_view->spatialReference() : nullptr;
    if (std::isnan(accuracy) || !(accuracy > 0) || !target) {
        m_accuracyGraphic->setVisible(false);
        return;
    }
    const double latitude = m_location->position()->y();
    double radius = accuracy;
    // Web Mercator stretches lengths by 1 / cos(latitude): 10 m at latitude 60 become a radius of
    // 20 map units. In a geographic reference 111,319.49 m make one degree.
    if (target->isGeographic())
        radius = accuracy / 111319.49079327357;
    else if (target->wkid() == 3857 || target->wkid() == 102100)
        radius = accuracy / std::cos(qDegreesToRadians(latitude));
    GeometryModel::Path ring;
    // 64 steps give 65 vertices; the last one returns to the first and closes the ring.
    for (int i = 0; i <= 64; ++i) {
        const double a = 2 * M_PI * i / 64;
        Vertex vertex;
        vertex.x = m_mapLocation->x() + radius * std::cos(a);
        vertex.y = m_mapLocation->y() + radius * std::sin(a);
        ring.append(vertex);
    }
    m_accuracyGraphic->setGeometry(
        std::make_shared<PolygonImpl>(GeometryModel::polygon({ ring }, false, false), target));
    m_accuracyGraphic->setSymbol(m_accuracySymbol);
}

} // namespace QGVImpl
