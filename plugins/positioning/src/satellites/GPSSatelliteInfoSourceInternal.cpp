/*
 * Turns the NMEA sentences of a linked source object into lists of the satellites in use and in
 * view. A sentence arrives in onReceivedNmeaData(), goes through the parser and then updates the
 * in-use list before the in-view list. While updates run, the lists go out when a satellite block
 * ends; a request made without running updates only gathers, and its lists go out when its timer
 * expires. Both modes share one data link, and m_running and the request timer together decide
 * whether the source is active.
 */
#include "GPSSatelliteInfoSourceInternal.h"

#include "NmeaFedSource.h"
#include "PositionInfo.h"

#include <QGeoPositionInfo>
#include <QQmlInfo>

namespace {

using NmeaFedSource::ActivityWatch;

// Milliseconds: the floor for a non-zero update interval, and the shortest time-out a request may
// ask for.
constexpr int kMinimumSatelliteInterval = 50;
// A request without a time-out waits two minutes.
constexpr int kDefaultRequestTimeout = 120000;

} // namespace

GPSSatelliteInfoSourceInternal::GPSSatelliteInfoSourceInternal(QObject *parent)
    : QGeoSatelliteInfoSource(parent)
    , m_parser(std::make_unique<NmeaParser>())
{
    // Registered by name so that queued connections can carry both types as signal arguments.
    qRegisterMetaType<QGeoSatelliteInfo>("QGeoSatelliteInfo");
    qRegisterMetaType<QList<QGeoSatelliteInfo>>("QList<QGeoSatelliteInfo>");
    // The timer fires once per request, so its isActive() also tells whether a request is pending.
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, &GPSSatelliteInfoSourceInternal::onRequestTimeout);
}

GPSSatelliteInfoSourceInternal::~GPSSatelliteInfoSourceInternal()
{
    // The timer, the data feed and the destroyed handler are cut while the members they use still
    // exist.
    m_requestTimer.stop();
    m_link.disconnectData();
    QObject::disconnect(m_destroyedConnection);
}

void GPSSatelliteInfoSourceInternal::setNmeaSource(const QVariant &value)
{
    NmeaFedSource::relink(this, value, m_link, m_destroyedConnection, m_running,
        &GPSSatelliteInfoSourceInternal::onNmeaSourceDestroyed);
}

void GPSSatelliteInfoSourceInternal::setUpdateInterval(int msec)
{
    // Zero is kept; other values are raised to the minimum, so 20 becomes 50 and 1000 stays 1000.
    // The comparison below uses the raised value, so asking for 20 when 50 is set restarts
    // nothing.
    const int interval = msec == 0 ? 0 : qMax(msec, kMinimumSatelliteInterval);
    if (interval == updateInterval())
        return;
    QGeoSatelliteInfoSource::setUpdateInterval(interval);
    reconfigureRunningSystem();
}

int GPSSatelliteInfoSourceInternal::minimumUpdateInterval() const
{
    return kMinimumSatelliteInterval;
}

QGeoSatelliteInfoSource::Error GPSSatelliteInfoSourceInternal::error() const
{
    return m_error;
}

void GPSSatelliteInfoSourceInternal::setError(Error error)
{
    // Stored first, so a slot that calls error() reads the new value. The signal needs its class
    // name because the error() override and the parameter both hide it.
    m_error = error;
    emit QGeoSatelliteInfoSource::error(error);
}

void GPSSatelliteInfoSourceInternal::reconfigureRunningSystem()
{
    if (!m_running)
        return;
    // The stop has to come first: startUpdates() returns at once while m_running is set.
    stopUpdates();
    startUpdates();
}

void GPSSatelliteInfoSourceInternal::startUpdates()
{
    if (m_running)
        return;
    ActivityWatch<GPSSatelliteInfoSourceInternal> watch(this);
    m_running = true;
    m_error = NoError;
    if (!m_link.source()) {
        // The start is undone before the error goes out, so a slot that asks isRunning() gets
        // false.
        m_running = false;
        setError(UnknownSourceError);
        return;
    }

    // The slot is named by a string here and in requestUpdate(); renaming it means changing both
    // strings, which the compiler does not check.
    m_link.connectData(this, "onReceivedNmeaData()");
    // Running all the same: the device may still be connected by the app.
    if (m_link.connectDevice(true) != NmeaSourceLink::DeviceState::Ready)
        qmlWarning(this) << NmeaFedSource::kNotConnected;
}

void GPSSatelliteInfoSourceInternal::stopUpdates()
{
    if (!m_running)
        return;
    ActivityWatch<GPSSatelliteInfoSourceInternal> watch(this);
    stopRunning();
}

void GPSSatelliteInfoSourceInternal::stopRunning()
{
    m_link.disconnectData();
    m_running = false;
}

void GPSSatelliteInfoSourceInternal::requestUpdate(int timeout)
{
    if (m_requestTimer.isActive())
        return;
    // With a minimum of 50, a time-out of 49 or a negative one fails at once, 50 is accepted, and
    // 0 stands for the default.
    if (timeout != 0 && timeout < kMinimumSatelliteInterval) {
        emit requestTimeout();
        return;
    }
    if (timeout == 0)
        timeout = kDefaultRequestTimeout;

    ActivityWatch<GPSSatelliteInfoSourceInternal> watch(this);
    m_requestTimer.start(timeout);
    // Running updates serve the request at their next emission.
    if (m_running && timeout >= updateInterval())
        return;

    m_link.connectData(this, "onReceivedNmeaData()");
    switch (m_link.connectDevice(true)) {
    // This request cannot be served, so it ends now instead of waiting for its timer.
    case NmeaSourceLink::DeviceState::NoSourceProperty:
        qmlWarning(this) << NmeaFedSource::kNotConnected;
        emit requestTimeout();
        m_requestTimer.stop();
        // Running updates use the same feed and must keep it.
        if (!m_running)
            m_link.disconnectData();
        setError(UnknownSourceError);
        return;
    // The request stays pending: sentences that still arrive before the timer fires count for it.
    case NmeaSourceLink::DeviceState::Refused:
        qmlWarning(this) << NmeaFedSource::kNotConnected;
        return;
    case NmeaSourceLink::DeviceState::Ready:
        return;
    }
}

void GPSSatelliteInfoSourceInternal::onReceivedNmeaData()
{
    if (!m_link.source())
        return;
    const QList<QByteArray> fields = m_link.fields();
    m_parser->setFields(fields);
    // The parser gets a raw pointer into these bytes; holding them in a member keeps them alive
    // after this call.
    m_sentence = m_link.sentence();
    m_parser->setSentence(m_sentence.constData(), m_sentence.size());

    QGeoPositionInfo position;
    PositionInfo positionInfo;
    QList<QGeoSatelliteInfo> inUse;
    QList<QGeoSatelliteInfo> inView;
    bool hasFix = false;
    if (!m_parser->posInfoFromNmea(&position, &positionInfo, &inUse, &inView, &hasFix, 0))
        return;
    // A GSA that names no satellite says that none is in use (the fix is lost): that empty list counts.
    if (inUse.isEmpty() && !fields.isEmpty() && fields.first().mid(3, 3) == "GSA") {
        // The test skips the "$" and the two talker letters, so "$GPGSA" and "$GNGSA" both match.
        // The list is cleared here because processSatelliteUpdateInUse() ignores an empty one.
        m_satellitesInUse.clear();
        m_inUseKnown = true;
    }
    notifyNewUpdate(inUse, inView);
}

void GPSSatelliteInfoSourceInternal::notifyNewUpdate(
    const QList<QGeoSatelliteInfo> &inUse, const QList<QGeoSatelliteInfo> &inView)
{
    processSatelliteUpdateInUse(inUse);
    processSatelliteUpdateInView(inView);
}

void GPSSatelliteInfoSourceInternal::processSatelliteUpdateInView(const QList<QGeoSatelliteInfo> &satsInView)
{
    if (!satsInView.isEmpty())
        m_satellitesInView = satsInView;
    if (!m_running)
        return;
    // Sentences of a block re-arm the emission. With GSA, GSV, RMC, GGA, the first two reset the
    // flag, RMC emits, and GGA finds the flag set and emits nothing.
    if (m_parser->isSatelliteBlock()) {
        m_inViewEmitted = false;
        return;
    }
    m_requestTimer.stop();
    // An empty in-view list is not emitted here, whereas an empty in-use list is, once a GSA has
    // reported it.
    if (m_satellitesInView.isEmpty() || m_inViewEmitted)
        return;
    m_inViewEmitted = true;
    emit satellitesInViewUpdated(m_satellitesInView);
}

void GPSSatelliteInfoSourceInternal::processSatelliteUpdateInUse(const QList<QGeoSatelliteInfo> &satsInUse)
{
    if (!satsInUse.isEmpty()) {
        m_satellitesInUse = satsInUse;
        m_inUseKnown = true;
    }
    if (!m_running)
        return;
    if (m_parser->isSatelliteBlock()) {
        m_inUseEmitted = false;
        return;
    }
    m_requestTimer.stop();
    if (!m_inUseKnown || m_inUseEmitted)
        return;
    m_inUseEmitted = true;
    emit satellitesInUseUpdated(m_satellitesInUse);
}

void GPSSatelliteInfoSourceInternal::onRequestTimeout()
{
    // The request was pending until now.
    ActivityWatch<GPSSatelliteInfoSourceInternal> watch(this, true);
    // An expiring request also ends running updates, and the feed a stopped request had opened.
    stopRunning();
    if (m_satellitesInView.isEmpty()) {
        emit requestTimeout();
        return;
    }
    // The members are emptied before the signals go out, so a slot that starts a new request does
    // not gather on top of old satellites. The copies carry the result.
    const QList<QGeoSatelliteInfo> inView = m_satellitesInView;
    const QList<QGeoSatelliteInfo> inUse = m_satellitesInUse;
    m_satellitesInView.clear();
    m_satellitesInUse.clear();
    m_inUseKnown = false;
    emit satellitesInViewUpdated(inView);
    emit satellitesInUseUpdated(inUse);
}

void GPSSatelliteInfoSourceInternal::onSourceChanged()
{
    m_parser->resetParser();
    m_satellitesInView.clear();
    m_satellitesInUse.clear();
    m_inUseKnown = false;
    // The empty lists make receivers drop the satellites of the former source, even when no
    // updates are running.
    emit satellitesInViewUpdated({});
    emit satellitesInUseUpdated({});
}

void GPSSatelliteInfoSourceInternal::onNmeaSourceDestroyed()
{
    // Behaves as having no NMEA source from now on; a pending request still ends with its time-out.
    ActivityWatch<GPSSatelliteInfoSourceInternal> watch(this);
    stopRunning();
}
