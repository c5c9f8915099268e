#pragma once

#include "ObjectImpl.h"

#include <QCompass>
#include <QElapsedTimer>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QMetaType>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace QGVImpl {

class GeoViewImpl;
class GraphicImpl;
class GraphicsOverlayImpl;
class PointImpl;
class SymbolImpl;

// One fix of the device: the position in WGS 84, the course (degrees clockwise from north), the horizontal
// accuracy (metres) and the velocity (the ground speed, m/s); NaN where the fix has no such value.
class LocationImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LocationImpl(const std::shared_ptr<PointImpl> &position, double course, double horizontalAccuracy,
        double velocity, bool lastKnown);
    ~LocationImpl() override;

    std::shared_ptr<PointImpl> position() const { return m_position; }
    double course() const { return m_course; }
    double horizontalAccuracy() const { return m_horizontalAccuracy; }
    double velocity() const { return m_velocity; }
    bool lastKnown() const { return m_lastKnown; }

private:
    std::shared_ptr<PointImpl> m_position;
    double m_course;
    double m_horizontalAccuracy;
    double m_velocity;
    bool m_lastKnown;
};

// The device's location on a map view.
//
// Inputs: a position source and a compass, both the application's: they are held in guarded pointers, so a
// destroyed one reads as none and nothing is called on it. start() starts the source's updates and reports
// statusChanged(true); stop() stops them (statusChanged(false)). Each update makes a LocationImpl and the
// map location (the position projected with PROJ into the view's spatial reference). The heading is the
// compass azimuth while a compass reads, else the course.
//
// Auto-pan (0 off, 1 recenter, 2 navigation, 3 compass navigation): recenter pans when the location leaves
// the central wanderExtentFactor part of the view; navigation puts the location at
// navigationPointHeightFactor of the height from the bottom with the course up; compass navigation the same
// with the heading up. A pan, zoom or turn by the user sets the mode off (autoPanModeChanged).
//
// Drawing, above the graphics overlays while started: the accuracy circle (showAccuracy), the location
// (showLocation) with the default symbol, the course symbol while moving (useCourseSymbolOnMovement and a
// velocity above 0), else the heading symbol while a compass reads, or the acquiring symbol when no fix came
// within acquiringTimeout ms of the start or of the last fix; and on each fix a ping
// (showPingAnimationSymbol) for pingDurationMs, a simple marker growing from a quarter of its size to all of
// it while it fades out, in frames pingFrameMs apart. Defaults: a blue circle 14 DIPs wide with a white
// outline; course and heading a blue triangle; the accuracy a translucent blue fill with a thin blue outline;
// the ping a translucent blue circle 40 DIPs wide; acquiring a grey circle. Other defaults: acquiring timeout
// 30,000 ms, initial zoom scale 10,000, navigation point height factor 0.125, wander extent factor 0.5,
// opacity 1, everything shown.
class LocationDisplayImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static constexpr int pingDurationMs = 1000;
    static constexpr int pingFrameMs = 40;

    explicit LocationDisplayImpl(GeoViewImpl *view);
    ~LocationDisplayImpl() override;

    QGeoPositionInfoSource *positionSource() const { return m_source.data(); }
    void setPositionSource(QGeoPositionInfoSource *source);
    QCompass *compass() const { return m_compass.data(); }
    void setCompass(QCompass *compass);

    void start();
    void stop();
    bool started() const { return m_started; }

    std::shared_ptr<LocationImpl> location() const { return m_location; }
    std::shared_ptr<PointImpl> mapLocation() const { return m_mapLocation; }
    double heading() const { return m_heading; }

    int autoPanMode() const { return m_autoPanMode; }
    void setAutoPanMode(int mode);
    int acquiringTimeout() const { return m_acquiringTimeout; }
    void setAcquiringTimeout(int ms) { m_acquiringTimeout = ms; }
    double initialZoomScale() const { return m_initialZoomScale; }
    void setInitialZoomScale(double scale) { m_initialZoomScale = scale; }
    float navigationPointHeightFactor() const { return m_navigationPointHeightFactor; }
    void setNavigationPointHeightFactor(float factor) { m_navigationPointHeightFactor = factor; }
    float wanderExtentFactor() const { return m_wanderExtentFactor; }
    void setWanderExtentFactor(float factor) { m_wanderExtentFactor = factor; }
    float opacity() const;
    void setOpacity(float opacity);
    bool showAccuracy() const { return m_showAccuracy; }
    void setShowAccuracy(bool show);
    bool showLocation() const { return m_showLocation; }
    void setShowLocation(bool show);
    bool showPingAnimationSymbol() const { return m_showPing; }
    void setShowPingAnimationSymbol(bool show) { m_showPing = show; }
    bool useCourseSymbolOnMovement() const { return m_useCourseSymbol; }
    void setUseCourseSymbolOnMovement(bool use);

    std::shared_ptr<SymbolImpl> accuracySymbol() const { return m_accuracySymbol; }
    void setAccuracySymbol(const std::shared_ptr<SymbolImpl> &symbol);
    std::shared_ptr<SymbolImpl> acquiringSymbol() const { return m_acquiringSymbol; }
    void setAcquiringSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool keepScale);
    std::shared_ptr<SymbolImpl> courseSymbol() const { return m_courseSymbol; }
    void setCourseSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool keepScale);
    std::shared_ptr<SymbolImpl> defaultSymbol() const { return m_defaultSymbol; }
    void setDefaultSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool keepScale);
    std::shared_ptr<SymbolImpl> headingSymbol() const { return m_headingSymbol; }
    void setHeadingSymbol(const std::shared_ptr<SymbolImpl> &symbol, bool keepScale);
    std::shared_ptr<SymbolImpl> pingAnimationSymbol() const { return m_pingSymbol; }
    void setPingAnimationSymbol(const std::shared_ptr<SymbolImpl> &symbol) { m_pingSymbol = symbol; }

    // What the view draws above its graphics overlays.
    std::shared_ptr<GraphicsOverlayImpl> overlay() const { return m_overlay; }

signals:
    void locationChanged(const std::shared_ptr<QGVImpl::LocationImpl> &location);
    void autoPanModeChanged(int mode);
    void statusChanged(bool started);
    void headingChanged();

private:
    void positionUpdated(const QGeoPositionInfo &info);
    void compassReadingChanged();
    void setHeading(double heading);
    void autoPan();
    void userNavigated();
    void refreshGraphics();
    void pingFrame();
    void acquiringTimedOut();

    QPointer<GeoViewImpl> m_view;
    QPointer<QGeoPositionInfoSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QPointer<QCompass> m_compass;
    QMetaObject::Connection m_compassConnection;
    bool m_started = false;
    bool m_acquiring = false;
    bool m_panning = false;
    std::shared_ptr<LocationImpl> m_location;
    std::shared_ptr<PointImpl> m_mapLocation;
    double m_heading = qQNaN();
    int m_autoPanMode = 0;
    int m_acquiringTimeout = 30000;
    double m_initialZoomScale = 10000.0;
    float m_navigationPointHeightFactor = 0.125f;
    float m_wanderExtentFactor = 0.5f;
    bool m_showAccuracy = true;
    bool m_showLocation = true;
    bool m_showPing = true;
    bool m_useCourseSymbol = true;
    std::shared_ptr<SymbolImpl> m_accuracySymbol;
    std::shared_ptr<SymbolImpl> m_acquiringSymbol;
    std::shared_ptr<SymbolImpl> m_courseSymbol;
    std::shared_ptr<SymbolImpl> m_defaultSymbol;
    std::shared_ptr<SymbolImpl> m_headingSymbol;
    std::shared_ptr<SymbolImpl> m_pingSymbol;
    std::shared_ptr<GraphicsOverlayImpl> m_overlay;
    std::shared_ptr<GraphicImpl> m_accuracyGraphic;
    std::shared_ptr<GraphicImpl> m_locationGraphic;
    std::shared_ptr<GraphicImpl> m_pingGraphic;
    QTimer m_acquiringTimer;
    QTimer m_pingTimer;
    QElapsedTimer m_pingClock;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::LocationImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::LocationDisplayImpl>)
