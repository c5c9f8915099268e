/*
 * Connects a map view's location display to QML. A position source from QML is wrapped in an
 * adapter, which listens to its signals, rebuilds each fix as a QGeoPositionInfo and emits it for
 * the core display that was given the adapter. The core reports changes of location, heading,
 * status and pan mode, which the display object relays as its own signals; its other properties
 * are announced by their setters. Fixes and screen results are read-only wrappers over shared core
 * objects. Whenever an adapter goes, the core is first given another one or null.
 */
#include "QmlLocationDisplay.h"

#include "LocationDisplayImpl.h"
#include "LocationToScreenResultImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"

#include <QCompass>
#include <QDateTime>
#include <QGeoCoordinate>
#include <QMetaMethod>

#include <cmath>

namespace {

bool locationValueChanged(double current, double next)
{
    return current != next || std::isnan(current) || std::isnan(next);
}

// True only for a property that exists, holds a value and reads true.
bool positionFlag(const QObject *position, const char *name)
{
    const QVariant value = position->property(name);
    return value.isValid() && value.toBool();
}

// Calls a parameterless method on an object whose type is known only at run time. A null object,
// or one lacking the method, is passed over silently, as the lookup comes before the call.
void invokeByName(QObject *object, const char *method)
{
    if (object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(method)) >= 0) {
        // The lookup needs the full signature but invokeMethod wants the bare name, so the text is
        // cut at the bracket: "start()" has it at index 5, which leaves "start". The argument must
        // therefore contain a bracket.
        const QByteArray name(method, int(strchr(method, '(') - method));
        QMetaObject::invokeMethod(object, name.constData());
    }
}

// A null QML symbol becomes a null core symbol, so the symbol setters can pass on null without
// checks of their own.
std::shared_ptr<QGVImpl::SymbolImpl> symbolImplOf(QmlSymbol *symbol)
{
    return symbol ? symbol->rtSymbolImplSP() : nullptr;
}

} // namespace

// Hooks up the source's signals by signature, since its class is not known at compile time. A
// signal it does not have is skipped, and a null source leaves an adapter that never reports
// anything.
QmlPositionSource::QmlPositionSource(QObject *source, QObject *parent)
    : QGeoPositionInfoSource(parent)
    , m_source(source)
{
    if (!source)
        return;
    const QMetaObject *meta = source->metaObject();
    const int position = meta->indexOfSignal("positionChanged()");
    // Signal and slot are both found through their meta-objects, because the typed form of connect
    // would need the source's class. The slot name is plain text that the compiler cannot check
    // against the header.
    if (position >= 0)
        connect(source, meta->method(position), this,
            metaObject()->method(metaObject()->indexOfSlot("onPositionChanged()")));
    const int active = meta->indexOfSignal("activeChanged()");
    if (active >= 0)
        connect(source, meta->method(active), this,
            metaObject()->method(metaObject()->indexOfSlot("onActiveChanged()")));
}

QmlPositionSource::~QmlPositionSource() = default;

// The satellite-only argument is ignored. Until a valid fix has arrived, the result is a default,
// invalid info.
QGeoPositionInfo QmlPositionSource::lastKnownPosition(bool) const
{
    return m_lastKnown;
}

QGeoPositionInfoSource::PositioningMethods QmlPositionSource::supportedPositioningMethods() const
{
    if (!m_source)
        return NoPositioningMethods;
    // The source's property is read as an integer and taken as Qt's method flags; a property that
    // is missing reads as 0, which is no methods.
    return PositioningMethods(m_source->property("supportedPositioningMethods").toInt());
}

int QmlPositionSource::minimumUpdateInterval() const
{
    return m_source ? m_source->property("updateInterval").toInt() : 0;
}

QGeoPositionInfoSource::Error QmlPositionSource::error() const
{
    // Errors of the QML source are not carried over; this adapter reports none.
    return NoError;
}

void QmlPositionSource::startUpdates()
{
    invokeByName(m_source, "start()");
}

void QmlPositionSource::stopUpdates()
{
    invokeByName(m_source, "stop()");
}

// The timeout is not used, as the source's update() is called without arguments.
void QmlPositionSource::requestUpdate(int)
{
    invokeByName(m_source, "update()");
}

// Turns the source's current position object into a QGeoPositionInfo. The signal carries no data,
// so everything is read back through properties; a missing source or position ends the step
// without emitting.
void QmlPositionSource::onPositionChanged()
{
    if (!m_source)
        return;
    const QVariant held = m_source->property("position");
    QObject *position = held.value<QObject *>();
    if (!position)
        return;
    const QVariant coordinateValue = position->property("coordinate");
    const QGeoCoordinate coordinate = coordinateValue.value<QGeoCoordinate>();
    QGeoPositionInfo info(coordinate, position->property("timestamp").toDateTime());
    // Pairs each value property with the flag that says whether it holds, and with the attribute
    // it fills. Another attribute needs only a new row.
    const struct
    {
        const char *valid;
        const char *value;
        QGeoPositionInfo::Attribute attribute;
    } attributes[] = {
        { "directionValid", "direction", QGeoPositionInfo::Direction },
        { "speedValid", "speed", QGeoPositionInfo::GroundSpeed },
        { "verticalSpeedValid", "verticalSpeed", QGeoPositionInfo::VerticalSpeed },
        { "horizontalAccuracyValid", "horizontalAccuracy", QGeoPositionInfo::HorizontalAccuracy },
        { "verticalAccuracyValid", "verticalAccuracy", QGeoPositionInfo::VerticalAccuracy },
    };
    for (const auto &entry : attributes) {
        // An attribute whose flag is false stays unset rather than becoming 0, so a receiver can
        // tell unknown from zero. With speedValid true and speed 3.5, GroundSpeed is 3.5; with
        // directionValid false, hasAttribute(Direction) stays false.
        if (positionFlag(position, entry.valid))
            info.setAttribute(entry.attribute, position->property(entry.value).toReal());
    }
    emit positionUpdated(info);
    // Valid means having both a valid coordinate and a valid timestamp. An incomplete info is
    // still emitted above, but does not displace the last good one.
    if (info.isValid())
        m_lastKnown = info;
}

void QmlPositionSource::onActiveChanged()
{
    // The source's signal has no argument, so the state is read from its property and sent along
    // as one.
    if (m_source)
        emit activeChanged(m_source->property("active").toBool());
}

// The getters use the core location unchecked, so it must not be null.
QmlLocation::QmlLocation(const std::shared_ptr<QGVImpl::LocationImpl> &location, QObject *parent)
    : QmlObject(parent)
    , m_impl(location)
{ }

QmlLocation::~QmlLocation() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocation::rtObjectImplSP() const
{
    return m_impl;
}

double QmlLocation::course() const
{
    return m_impl->course();
}

double QmlLocation::horizontalAccuracy() const
{
    return m_impl->horizontalAccuracy();
}

double QmlLocation::velocity() const
{
    return m_impl->velocity();
}

bool QmlLocation::lastKnown() const
{
    return m_impl->lastKnown();
}

QmlPoint *QmlLocation::position() const
{
    return javaScriptOwned<QmlPoint>(m_impl->position());
}

QmlLocationToScreenResult::QmlLocationToScreenResult(
    const std::shared_ptr<QGVImpl::LocationToScreenResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_impl(result)
{ }

QmlLocationToScreenResult::~QmlLocationToScreenResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocationToScreenResult::rtObjectImplSP() const
{
    return m_impl;
}

QPointF QmlLocationToScreenResult::screenPoint() const
{
    // This wrapper tolerates a null result, unlike the location wrapper: the point is then (0, 0),
    // so visibility should be consulted too.
    return m_impl ? m_impl->screenPoint() : QPointF();
}

QmlEnums::SceneLocationVisibility QmlLocationToScreenResult::visibility() const
{
    // The core's number is cast directly, and 4 is used when there is no result; renumbering the
    // QML enum would change both meanings.
    return static_cast<QmlEnums::SceneLocationVisibility>(m_impl ? m_impl->visibility() : 4);
}

// Relays the changes that the core makes by itself. The core display must not be null, since it is
// connected to here and used unchecked afterwards.
QmlLocationDisplay::QmlLocationDisplay(
    const std::shared_ptr<QGVImpl::LocationDisplayImpl> &display, QObject *parent)
    : QmlObject(parent)
    , m_impl(display)
{
    connect(m_impl.get(), &QGVImpl::LocationDisplayImpl::locationChanged, this,
        &QmlLocationDisplay::locationChanged);
    connect(m_impl.get(), &QGVImpl::LocationDisplayImpl::autoPanModeChanged, this,
        &QmlLocationDisplay::autoPanModeChanged);
    // Any change of the core's status is passed on as startedChanged, so a handler should read
    // started() rather than assume that it flipped.
    connect(m_impl.get(), &QGVImpl::LocationDisplayImpl::statusChanged, this,
        &QmlLocationDisplay::startedChanged);
    connect(m_impl.get(), &QGVImpl::LocationDisplayImpl::headingChanged, this,
        &QmlLocationDisplay::headingChanged);
    // Called in the body, where m_impl is set and virtual calls already reach this class's
    // overrides; in the base constructor neither would hold.
    connectSignals();
}

QmlLocationDisplay::~QmlLocationDisplay()
{
    // The core must not keep an adapter that is about to go.
    m_impl->setPositionSource(nullptr);
    // The adapter was created without a parent, so nothing else deletes it. Deleting null is
    // harmless when no source was ever set.
    delete m_adapter;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlLocationDisplay::rtObjectImplSP() const
{
    return m_impl;
}

// Null when no source was set, when null was set, or once the application has destroyed its
// source.
QObject *QmlLocationDisplay::positionSource() const
{
    return m_adapter ? m_adapter->source() : nullptr;
}

// Each call builds a new adapter, even for the same source or for null, and always signals. With
// null, the core receives an adapter without a source rather than a null pointer.
void QmlLocationDisplay::setPositionSource(QObject *source)
{
    auto *adapter = new QmlPositionSource(source, nullptr);
    // The core takes the new adapter before the old one goes.
    m_impl->setPositionSource(adapter);
    delete m_adapter;
    // The member is updated before the signal, so a handler calling positionSource() sees the new
    // source and not the deleted adapter.
    m_adapter = adapter;
    emit positionSourceChanged();
}

void QmlLocationDisplay::setCompass(QObject *compass)
{
    m_compass = compass;
    if (!compass)
        return;
    // The core needs the QCompass itself, not the QML object around it. Only direct children are
    // searched, and the first match is taken.
    for (QObject *child : compass->children()) {
        if (auto *sensor = qobject_cast<QCompass *>(child)) {
            m_impl->setCompass(sensor);
            emit compassChanged();
            return;
        }
    }
}

QmlEnums::LocationDisplayAutoPanMode QmlLocationDisplay::autoPanMode() const
{
    return static_cast<QmlEnums::LocationDisplayAutoPanMode>(m_impl->autoPanMode());
}

void QmlLocationDisplay::setAutoPanMode(QmlEnums::LocationDisplayAutoPanMode mode)
{
    // The core says autoPanModeChanged.
    m_impl->setAutoPanMode(static_cast<int>(mode));
}

bool QmlLocationDisplay::started() const
{
    return m_impl->started();
}

QmlLocation *QmlLocationDisplay::location() const
{
    return javaScriptOwned<QmlLocation>(m_impl->location());
}

QmlPoint *QmlLocationDisplay::mapLocation() const
{
    return javaScriptOwned<QmlPoint>(m_impl->mapLocation());
}

double QmlLocationDisplay::heading() const
{
    return m_impl->heading();
}

int QmlLocationDisplay::acquiringTimeoutMs() const
{
    return m_impl->acquiringTimeout();
}

void QmlLocationDisplay::setAcquiringTimeoutMs(int ms)
{
    // An unchanged timeout is neither written nor signalled. The signal comes from here because
    // the constructor relays none from the core for this property.
    if (ms == m_impl->acquiringTimeout())
        return;
    m_impl->setAcquiringTimeout(ms);
    emit acquiringTimeoutMsChanged();
}

double QmlLocationDisplay::initialZoomScale() const
{
    return m_impl->initialZoomScale();
}

void QmlLocationDisplay::setInitialZoomScale(double scale)
{
    if (!locationValueChanged(m_impl->initialZoomScale(), scale))
        return;
    m_impl->setInitialZoomScale(scale);
    emit initialZoomScaleChanged();
}

float QmlLocationDisplay::navigationPointHeightFactor() const
{
    return m_impl->navigationPointHeightFactor();
}

void QmlLocationDisplay::setNavigationPointHeightFactor(float factor)
{
    // The floats are widened to double for the comparison; that is exact, so equal floats still
    // compare equal.
    if (!locationValueChanged(m_impl->navigationPointHeightFactor(), factor))
        return;
    m_impl->setNavigationPointHeightFactor(factor);
    emit navigationPointHeightFactorChanged();
}

float QmlLocationDisplay::opacity() const
{
    return m_impl->opacity();
}

void QmlLocationDisplay::setOpacity(float opacity)
{
    if (!locationValueChanged(m_impl->opacity(), opacity))
        return;
    m_impl->setOpacity(opacity);
    emit opacityChanged();
}

bool QmlLocationDisplay::showAccuracy() const
{
    return m_impl->showAccuracy();
}

void QmlLocationDisplay::setShowAccuracy(bool show)
{
    if (show == m_impl->showAccuracy())
        return;
    m_impl->setShowAccuracy(show);
    emit showAccuracyChanged();
}

bool QmlLocationDisplay::showLocation() const
{
    return m_impl->showLocation();
}

void QmlLocationDisplay::setShowLocation(bool show)
{
    if (show == m_impl->showLocation())
        return;
    m_impl->setShowLocation(show);
    emit showLocationChanged();
}

bool QmlLocationDisplay::showPingAnimationSymbol() const
{
    return m_impl->showPingAnimationSymbol();
}

void QmlLocationDisplay::setShowPingAnimationSymbol(bool show)
{
    if (show == m_impl->showPingAnimationSymbol())
        return;
    m_impl->setShowPingAnimationSymbol(show);
    emit showPingAnimationSymbolChanged();
}

bool QmlLocationDisplay::useCourseSymbolOnMovement() const
{
    return m_impl->useCourseSymbolOnMovement();
}

void QmlLocationDisplay::setUseCourseSymbolOnMovement(bool use)
{
    if (use == m_impl->useCourseSymbolOnMovement())
        return;
    m_impl->setUseCourseSymbolOnMovement(use);
    emit useCourseSymbolOnMovementChanged();
}

float QmlLocationDisplay::wanderExtentFactor() const
{
    return m_impl->wanderExtentFactor();
}

void QmlLocationDisplay::setWanderExtentFactor(float factor)
{
    if (!locationValueChanged(m_impl->wanderExtentFactor(), factor))
        return;
    m_impl->setWanderExtentFactor(factor);
    emit wanderExtentFactorChanged();
}

QmlSymbol *QmlLocationDisplay::accuracySymbol() const
{
    // The factory picks the wrapper from the core symbol, so the caller gets an object made for it
    // rather than the one passed to the setter.
    return QmlSymbolFactory::create(m_impl->accuracySymbol());
}

// Like the other symbol setters, this writes and signals without comparing, so assigning the same
// symbol twice signals twice.
void QmlLocationDisplay::setAccuracySymbol(QmlSymbol *symbol)
{
    m_impl->setAccuracySymbol(symbolImplOf(symbol));
    emit accuracySymbolChanged();
}

QmlSymbol *QmlLocationDisplay::acquiringSymbol() const
{
    return QmlSymbolFactory::create(m_impl->acquiringSymbol());
}

void QmlLocationDisplay::setAcquiringSymbol(QmlSymbol *symbol)
{
    m_impl->setAcquiringSymbol(symbolImplOf(symbol), false);
    emit acquiringSymbolChanged();
}

QmlSymbol *QmlLocationDisplay::courseSymbol() const
{
    return QmlSymbolFactory::create(m_impl->courseSymbol());
}

void QmlLocationDisplay::setCourseSymbol(QmlSymbol *symbol)
{
    m_impl->setCourseSymbol(symbolImplOf(symbol), false);
    emit courseSymbolChanged();
}

QmlSymbol *QmlLocationDisplay::defaultSymbol() const
{
    return QmlSymbolFactory::create(m_impl->defaultSymbol());
}

void QmlLocationDisplay::setDefaultSymbol(QmlSymbol *symbol)
{
    m_impl->setDefaultSymbol(symbolImplOf(symbol), false);
    emit defaultSymbolChanged();
}

QmlSymbol *QmlLocationDisplay::headingSymbol() const
{
    return QmlSymbolFactory::create(m_impl->headingSymbol());
}

void QmlLocationDisplay::setHeadingSymbol(QmlSymbol *symbol)
{
    m_impl->setHeadingSymbol(symbolImplOf(symbol), false);
    emit headingSymbolChanged();
}

QmlSymbol *QmlLocationDisplay::pingAnimationSymbol() const
{
    return QmlSymbolFactory::create(m_impl->pingAnimationSymbol());
}

void QmlLocationDisplay::setPingAnimationSymbol(QmlSymbol *symbol)
{
    m_impl->setPingAnimationSymbol(symbolImplOf(symbol));
    emit pingAnimationSymbolChanged();
}

// Emits nothing itself: startedChanged follows when the core reports a status change, so started()
// need not be true as soon as this returns.
void QmlLocationDisplay::start()
{
    m_impl->start();
}

void QmlLocationDisplay::stop()
{
    m_impl->stop();
}
