/*
 * Declares the QML side of device location: an adapter for position sources, read-only wrappers
 * for a fix and for a screen result, and the display object that ties a source and a compass to
 * the core. Fixes flow from the application's source through the adapter into the core, and come
 * back to QML as location and mapLocation. The display owns its adapter, while the source and
 * compass remain the application's and are held by guarded pointers. The other state lives in the
 * shared core objects, so the wrappers hold no copies of it.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QGeoPositionInfoSource>
#include <QPointF>
#include <QPointer>

#include <memory>

namespace QGVImpl {
// The core classes are only named here, which keeps their headers out of every file that includes
// this one.
class LocationDisplayImpl;
class LocationImpl;
class LocationToScreenResultImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlSymbol;

// Adapts a QML position source (anything with start, stop, update, active, supportedPositioningMethods,
// updateInterval, position and the signals positionChanged and activeChanged) to Qt Positioning's source,
// calling it by name. The QML object is the application's and is held guarded: once it is destroyed the
// adapter reads it as none and does nothing.
class QmlPositionSource : public QGeoPositionInfoSource
{
    Q_OBJECT

public:
    // The source may be null. The parent governs only the adapter's own lifetime, never that of
    // the source.
    QmlPositionSource(QObject *source, QObject *parent);
    ~QmlPositionSource() override;

    // Becomes null by itself when the QML object is destroyed.
    QObject *source() const { return m_source.data(); }

    // Returns what the adapter has remembered and does not ask the source.
    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override;
    // Taken from the source's updateInterval; 0 without a source.
    int minimumUpdateInterval() const override;
    Error error() const override;

public slots:
    // Starting and stopping only ask the source to act. Whether it did is learned from its
    // activeChanged signal.
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;
    // The constructor finds this slot and the next by their text signatures, so renaming them,
    // adding parameters or moving them out of the slots section breaks the connection at run time,
    // not at compile time.
    void onPositionChanged();
    void onActiveChanged();

signals:
    // Carries the state as an argument, unlike the source's own signal of that name, so a receiver
    // need not know the source.
    void activeChanged(bool active);

private:
    // Can turn null at any moment between calls, so each use checks it first.
    QPointer<QObject> m_source;
    // Holds the latest valid fix; an invalid one never overwrites it.
    QGeoPositionInfo m_lastKnown;
};

// One fix of the device ("Location"), read-only.
class QmlLocation : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(double course READ course CONSTANT)
    Q_PROPERTY(double horizontalAccuracy READ horizontalAccuracy CONSTANT)
    Q_PROPERTY(double velocity READ velocity CONSTANT)
    Q_PROPERTY(bool lastKnown READ lastKnown CONSTANT)
    // A new point on every read.
    Q_PROPERTY(QmlPoint *position READ position CONSTANT)

public:
    // Shares the core location, which must not be null.
    QmlLocation(const std::shared_ptr<QGVImpl::LocationImpl> &location, QObject *parent);
    ~QmlLocation() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    double course() const;
    double horizontalAccuracy() const;
    double velocity() const;
    bool lastKnown() const;
    // The new point is meant for the JavaScript engine to own, so C++ callers should not hold on
    // to it without taking care of its lifetime.
    QmlPoint *position() const;

private:
    std::shared_ptr<QGVImpl::LocationImpl> m_impl;
};

// Where a scene view shows a location ("LocationToScreenResult"), read-only.
class QmlLocationToScreenResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QPointF screenPoint READ screenPoint CONSTANT)
    Q_PROPERTY(QmlEnums::SceneLocationVisibility visibility READ visibility CONSTANT)

public:
    // A null result is accepted and gives fallback values from the getters.
    QmlLocationToScreenResult(
        const std::shared_ptr<QGVImpl::LocationToScreenResultImpl> &result, QObject *parent);
    ~QmlLocationToScreenResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QPointF screenPoint() const;
    QmlEnums::SceneLocationVisibility visibility() const;

private:
    // May be null, so any further getter has to check it as the present ones do.
    std::shared_ptr<QGVImpl::LocationToScreenResultImpl> m_impl;
};

// The device's location on a map view ("LocationDisplay"); the view owns the one it has. Positions come from
// the QML position source set (through an adapter this object owns), the heading from a compass's QCompass.
class QmlLocationDisplay : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(
        QObject *positionSource READ positionSource WRITE setPositionSource NOTIFY positionSourceChanged)
    Q_PROPERTY(QObject *compass READ compass WRITE setCompass NOTIFY compassChanged)
    Q_PROPERTY(QmlEnums::LocationDisplayAutoPanMode autoPanMode READ autoPanMode WRITE setAutoPanMode NOTIFY
            autoPanModeChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    // New objects on every read.
    Q_PROPERTY(QmlLocation *location READ location NOTIFY locationChanged)
    Q_PROPERTY(QmlPoint *mapLocation READ mapLocation NOTIFY locationChanged)
    Q_PROPERTY(double heading READ heading NOTIFY headingChanged)
    Q_PROPERTY(int acquiringTimeoutMs READ acquiringTimeoutMs WRITE setAcquiringTimeoutMs NOTIFY
            acquiringTimeoutMsChanged)
    Q_PROPERTY(double initialZoomScale READ initialZoomScale WRITE setInitialZoomScale NOTIFY
            initialZoomScaleChanged)
    Q_PROPERTY(float navigationPointHeightFactor READ navigationPointHeightFactor WRITE
            setNavigationPointHeightFactor NOTIFY navigationPointHeightFactorChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool showAccuracy READ showAccuracy WRITE setShowAccuracy NOTIFY showAccuracyChanged)
    Q_PROPERTY(bool showLocation READ showLocation WRITE setShowLocation NOTIFY showLocationChanged)
    Q_PROPERTY(bool showPingAnimationSymbol READ showPingAnimationSymbol WRITE setShowPingAnimationSymbol
            NOTIFY showPingAnimationSymbolChanged)
    Q_PROPERTY(bool useCourseSymbolOnMovement READ useCourseSymbolOnMovement WRITE
            setUseCourseSymbolOnMovement NOTIFY useCourseSymbolOnMovementChanged)
    Q_PROPERTY(float wanderExtentFactor READ wanderExtentFactor WRITE setWanderExtentFactor NOTIFY
            wanderExtentFactorChanged)
    Q_PROPERTY(
        QmlSymbol *accuracySymbol READ accuracySymbol WRITE setAccuracySymbol NOTIFY accuracySymbolChanged)
    Q_PROPERTY(QmlSymbol *acquiringSymbol READ acquiringSymbol WRITE setAcquiringSymbol NOTIFY
            acquiringSymbolChanged)
    Q_PROPERTY(QmlSymbol *courseSymbol READ courseSymbol WRITE setCourseSymbol NOTIFY courseSymbolChanged)
    Q_PROPERTY(QmlSymbol *defaultSymbol READ defaultSymbol WRITE setDefaultSymbol NOTIFY defaultSymbolChanged)
    Q_PROPERTY(QmlSymbol *headingSymbol READ headingSymbol WRITE setHeadingSymbol NOTIFY headingSymbolChanged)
    Q_PROPERTY(QmlSymbol *pingAnimationSymbol READ pingAnimationSymbol WRITE setPingAnimationSymbol NOTIFY
            pingAnimationSymbolChanged)

public:
    // Shares the core display, which must not be null.
    QmlLocationDisplay(const std::shared_ptr<QGVImpl::LocationDisplayImpl> &display, QObject *parent);
    ~QmlLocationDisplay() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QObject *positionSource() const;
    // Replaces the adapter and deletes the previous one, so pointers to an old adapter must not be
    // kept.
    void setPositionSource(QObject *source);
    QObject *compass() const { return m_compass.data(); }
    // Takes the object that contains a QCompass among its direct children, not the QCompass
    // itself.
    void setCompass(QObject *compass);
    QmlEnums::LocationDisplayAutoPanMode autoPanMode() const;
    // Signals only through the core, so a mode that the core changes by itself and one set here
    // are announced the same way.
    void setAutoPanMode(QmlEnums::LocationDisplayAutoPanMode mode);
    bool started() const;
    QmlLocation *location() const;
    QmlPoint *mapLocation() const;
    double heading() const;
    int acquiringTimeoutMs() const;
    void setAcquiringTimeoutMs(int ms);
    double initialZoomScale() const;
    // NaN counts as a new value on every write, here and in the other floating-point setters.
    void setInitialZoomScale(double scale);
    float navigationPointHeightFactor() const;
    void setNavigationPointHeightFactor(float factor);
    float opacity() const;
    void setOpacity(float opacity);
    bool showAccuracy() const;
    void setShowAccuracy(bool show);
    bool showLocation() const;
    void setShowLocation(bool show);
    bool showPingAnimationSymbol() const;
    void setShowPingAnimationSymbol(bool show);
    bool useCourseSymbolOnMovement() const;
    void setUseCourseSymbolOnMovement(bool use);
    float wanderExtentFactor() const;
    void setWanderExtentFactor(float factor);
    QmlSymbol *accuracySymbol() const;
    // Null is passed on to the core as a null symbol. The wrapper itself is not stored, only its
    // core symbol is handed over.
    void setAccuracySymbol(QmlSymbol *symbol);
    QmlSymbol *acquiringSymbol() const;
    void setAcquiringSymbol(QmlSymbol *symbol);
    QmlSymbol *courseSymbol() const;
    void setCourseSymbol(QmlSymbol *symbol);
    QmlSymbol *defaultSymbol() const;
    void setDefaultSymbol(QmlSymbol *symbol);
    QmlSymbol *headingSymbol() const;
    void setHeadingSymbol(QmlSymbol *symbol);
    QmlSymbol *pingAnimationSymbol() const;
    void setPingAnimationSymbol(QmlSymbol *symbol);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    void positionSourceChanged();
    void compassChanged();
    // This signal and the next three are relayed from the core; the remaining ones are emitted by
    // the setters, so a change made directly on the core object does not trigger those.
    void autoPanModeChanged();
    void startedChanged();
    // Notifies both location and mapLocation, so bindings to either are evaluated again on each
    // fix that the core reports.
    void locationChanged();
    void headingChanged();
    void acquiringTimeoutMsChanged();
    void initialZoomScaleChanged();
    void navigationPointHeightFactorChanged();
    void opacityChanged();
    void showAccuracyChanged();
    void showLocationChanged();
    void showPingAnimationSymbolChanged();
    void useCourseSymbolOnMovementChanged();
    void wanderExtentFactorChanged();
    void accuracySymbolChanged();
    void acquiringSymbolChanged();
    void courseSymbolChanged();
    void defaultSymbolChanged();
    void headingSymbolChanged();
    void pingAnimationSymbolChanged();

private:
    // Used without null checks throughout, including in the destructor.
    std::shared_ptr<QGVImpl::LocationDisplayImpl> m_impl;
    // Owned through this raw pointer and without a QObject parent. Null until a source is first
    // set; the core holds the same pointer, so it must be given another before this one is
    // deleted.
    QmlPositionSource *m_adapter = nullptr;
    // The compass belongs to the application; the guard makes compass() return null once it is
    // destroyed.
    QPointer<QObject> m_compass;
};
