/*
 * Turns NMEA sentences into position updates, either periodic ones or the answer to a single
 * request. startUpdates() and requestUpdate() both subscribe to the source and then connect its
 * device; from there each sentence runs through onReceivedNmeaData(), the parser and
 * notifyNewUpdate(), which completes the fix and decides whether it is sent, held for the next
 * timer tick or just remembered. m_running and the request timer are independent, so a request can
 * be answered while periodic updates run. A change of receiver clears what was learned from the
 * previous one.
 */
#include "GPSPositionInfoSourceInternal.h"

#include "NmeaFedSource.h"

#include <QQmlInfo>
#include <QTimer>
#include <QTimerEvent>

#include <limits>

namespace {

using NmeaFedSource::ActivityWatch;

constexpr int kMinimumPositionInterval = 100;
// NaN marks an accuracy that has not been seen yet; notifyNewUpdate() fills in a remembered
// accuracy only when it isn't NaN.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

GPSPositionInfoSourceInternal::GPSPositionInfoSourceInternal(QObject *parent)
    : QGeoPositionInfoSource(parent)
    , m_parser(std::make_unique<NmeaParser>())
    , m_horizontalAccuracy(kNoValue)
    , m_verticalAccuracy(kNoValue)
{
    qRegisterMetaType<PositionInfo>("PositionInfo");
}

GPSPositionInfoSourceInternal::~GPSPositionInfoSourceInternal()
{
    m_updateTimer.stop();
    m_link.disconnectData();
    QObject::disconnect(m_destroyedConnection);
}

void GPSPositionInfoSourceInternal::setNmeaSource(const QVariant &value)
{
    NmeaFedSource::relink(this, value, m_link, m_destroyedConnection, m_running,
        &GPSPositionInfoSourceInternal::onNmeaSourceDestroyed);
}

void GPSPositionInfoSourceInternal::setUpdateInterval(int msec)
{
    // Zero keeps its own meaning, send each fix at once, and anything else is raised to the
    // minimum: 30 becomes 100, 2000 stays 2000.
    const int interval = msec == 0 ? 0 : qMax(msec, kMinimumPositionInterval);
    QGeoPositionInfoSource::setUpdateInterval(interval);
    // The running timer keeps its old period, so it has to be restarted. This also drops a fix
    // that was held for the next tick.
    if (m_running) {
        stopUpdates();
        startUpdates();
    }
}

QGeoPositionInfo GPSPositionInfoSourceInternal::lastKnownPosition(bool) const
{
    return m_lastPosition;
}

QGeoPositionInfoSource::PositioningMethods GPSPositionInfoSourceInternal::supportedPositioningMethods() const
{
    return m_link.source() ? SatellitePositioningMethods : NoPositioningMethods;
}

int GPSPositionInfoSourceInternal::minimumUpdateInterval() const
{
    return kMinimumPositionInterval;
}

QGeoPositionInfoSource::Error GPSPositionInfoSourceInternal::error() const
{
    return m_error;
}

void GPSPositionInfoSourceInternal::setError(Error error)
{
    // Stored before the signal, so that a slot calling error() reads the new value.
    m_error = error;
    emit QGeoPositionInfoSource::error(error);
}

bool GPSPositionInfoSourceInternal::isRequestPending() const
{
    // The timer is created by the first request, so it is null until then.
    return m_requestTimer && m_requestTimer->isActive();
}

void GPSPositionInfoSourceInternal::warnNotConnected()
{
    qmlWarning(this) << NmeaFedSource::kNotConnected;
}

void GPSPositionInfoSourceInternal::startUpdates()
{
    ActivityWatch<GPSPositionInfoSourceInternal> watch(this);
    m_error = NoError;
    if (!m_link.source()) {
        qmlWarning(this) << "No source specified.";
        setError(UnknownSourceError);
        return;
    }

    // Subscribed before the device is asked to connect, so that sentences arriving during the
    // connection attempt are not missed.
    m_link.connectData(this, "onReceivedNmeaData()");
    if (m_link.connectDevice(false) != NmeaSourceLink::DeviceState::Ready) {
        warnNotConnected();
        return;
    }

    // A repeated start renews the connections above but leaves the held fix and the timer's phase
    // as they are.
    if (m_running)
        return;
    m_running = true;
    m_hasPending = false;
    m_pendingPosition = QGeoPositionInfo();
    m_noUpdateInInterval = false;
    m_updateTimer.stop();
    // With interval 0 the timer stays inactive, which notifyNewUpdate() takes as the sign to send
    // each fix at once.
    if (updateInterval() > 0)
        m_updateTimer.start(updateInterval(), this);
}

void GPSPositionInfoSourceInternal::stopUpdates()
{
    if (!m_link.source())
        return;
    ActivityWatch<GPSPositionInfoSourceInternal> watch(this);
    m_link.disconnectData();
    m_running = false;
    m_updateTimer.stop();
    m_hasPending = false;
    m_pendingPosition = QGeoPositionInfo();
    m_noUpdateInInterval = false;
}

void GPSPositionInfoSourceInternal::requestUpdate(int msec)
{
    // While a request is pending a second one is ignored, and the first keeps its deadline.
    if (!m_link.source() || isRequestPending())
        return;
    // A deadline below the minimum can't be met: requestUpdate(50) ends at once with
    // updateTimeout(), before the link or the device is touched.
    if (msec < kMinimumPositionInterval) {
        emit updateTimeout();
        return;
    }

    ActivityWatch<GPSPositionInfoSourceInternal> watch(this);
    if (!m_requestTimer) {
        m_requestTimer = new QTimer(this);
        m_requestTimer->setSingleShot(true);
        connect(m_requestTimer, &QTimer::timeout, this, &GPSPositionInfoSourceInternal::onRequestTimeout);
    }

    m_link.connectData(this, "onReceivedNmeaData()");
    switch (m_link.connectDevice(true)) {
    case NmeaSourceLink::DeviceState::NoSourceProperty:
        emit updateTimeout();
        warnNotConnected();
        return;
    case NmeaSourceLink::DeviceState::Refused:
        warnNotConnected();
        return;
    case NmeaSourceLink::DeviceState::Ready:
        break;
    }
    // Started only once the device is ready, because the active timer is what makes the request
    // count as pending.
    m_requestTimer->start(msec);
}

void GPSPositionInfoSourceInternal::onRequestTimeout()
{
    // The request was pending until now.
    ActivityWatch<GPSPositionInfoSourceInternal> watch(this, true);
    m_requestTimer->stop();
    emit updateTimeout();
}

void GPSPositionInfoSourceInternal::onReceivedNmeaData()
{
    if (!m_link.source())
        return;
    m_parser->setFields(m_link.fields());
    // Kept in a member because the parser gets only a pointer to the bytes; a temporary would be
    // gone before posInfoFromNmea() reads them.
    m_sentence = m_link.sentence();
    m_parser->setSentence(m_sentence.constData(), m_sentence.size());

    // The parser works on copies of the last fix: what it leaves untouched carries over, and a
    // failed parse doesn't alter the stored values.
    QGeoPositionInfo position = m_lastPosition;
    PositionInfo positionInfo = m_lastPositionInfo;
    bool hasFix = false;
    if (m_parser->posInfoFromNmea(&position, &positionInfo, nullptr, nullptr, &hasFix, 0))
        notifyNewUpdate(position, positionInfo, hasFix);
}

void GPSPositionInfoSourceInternal::notifyNewUpdate(
    QGeoPositionInfo position, const PositionInfo &positionInfo, bool hasFix)
{
    const QDateTime timestamp = position.timestamp();
    // A timestamp with a time but no date is completed, in UTC, with the date remembered from an
    // earlier sentence. Before any date has been seen it is left as it is.
    if (timestamp.date().isValid())
        m_currentDate = timestamp.date();
    else if (timestamp.time().isValid() && m_currentDate.isValid())
        position.setTimestamp(QDateTime(m_currentDate, timestamp.time(), Qt::UTC));

    // Accuracies carry over between sentences: after one with 4.5, a fix without an accuracy is
    // given 4.5 too, until a newer value or a change of source replaces it.
    if (position.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        m_horizontalAccuracy = position.attribute(QGeoPositionInfo::HorizontalAccuracy);
    else if (!qIsNaN(m_horizontalAccuracy))
        position.setAttribute(QGeoPositionInfo::HorizontalAccuracy, m_horizontalAccuracy);
    if (position.hasAttribute(QGeoPositionInfo::VerticalAccuracy))
        m_verticalAccuracy = position.attribute(QGeoPositionInfo::VerticalAccuracy);
    else if (!qIsNaN(m_verticalAccuracy))
        position.setAttribute(QGeoPositionInfo::VerticalAccuracy, m_verticalAccuracy);

    // Stored even without a fix, so that extended values from such a sentence go out with the next
    // update.
    if (positionInfo.isValid())
        m_lastPositionInfo = positionInfo;

    if (!hasFix || !(position.isValid() || positionInfo.isValid()))
        return;

    if (isRequestPending()) {
        ActivityWatch<GPSPositionInfoSourceInternal> watch(this);
        // Stopped before the signals go out, so that a slot can call requestUpdate() again without
        // being turned away as a duplicate.
        m_requestTimer->stop();
        emitUpdated(position, positionInfo);
    } else if (!m_running) {
        m_lastPosition = position;
    } else if (m_updateTimer.isActive()) {
        // A newer fix replaces the held one, so a tick sends the latest only. With an interval of
        // 1000 ms, a fix at 200 waits for the tick at 1000; if the tick at 2000 finds nothing, a
        // fix at 2300 is sent right away.
        m_pendingPosition = position;
        m_hasPending = true;
        if (m_noUpdateInInterval) {
            emitPendingUpdate();
            m_noUpdateInInterval = false;
        }
        m_lastPosition = position;
    } else {
        emitUpdated(position, positionInfo);
    }
}

void GPSPositionInfoSourceInternal::emitUpdated(
    const QGeoPositionInfo &position, const PositionInfo &positionInfo)
{
    m_lastPosition = position;
    if (positionInfo.isValid())
        m_lastPositionInfo = positionInfo;
    // Sends the last valid info, which is not the argument when that one is invalid.
    emit positionInfoUpdated(m_lastPositionInfo);
    emit positionUpdated(position);
}

void GPSPositionInfoSourceInternal::emitPendingUpdate()
{
    if (m_hasPending) {
        m_noUpdateInInterval = false;
        m_timeoutSent = false;
        // Copied and cleared before the signals, so that a slot which restarts updates or brings
        // in a new fix doesn't have its state wiped afterwards.
        const QGeoPositionInfo pending = m_pendingPosition;
        const PositionInfo pendingInfo = m_pendingPositionInfo;
        m_hasPending = false;
        m_pendingPosition = QGeoPositionInfo();
        m_pendingPositionInfo = PositionInfo();
        emitUpdated(pending, pendingInfo);
        return;
    }
    // A periodic source reports no time-out; the next fix after an empty interval goes out at once.
    if (m_noUpdateInInterval && !m_timeoutSent) {
        m_timeoutSent = true;
        m_pendingPosition = QGeoPositionInfo();
        m_pendingPositionInfo = PositionInfo();
    }
    m_noUpdateInInterval = true;
}

void GPSPositionInfoSourceInternal::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_updateTimer.timerId())
        emitPendingUpdate();
    else
        QGeoPositionInfoSource::timerEvent(event);
}

void GPSPositionInfoSourceInternal::onSourceChanged()
{
    // All state is reset before the signals below, so a slot that asks for lastKnownPosition()
    // gets an empty one. The empty position and info then tell listeners to drop the values they
    // show.
    m_parser->resetParser();
    // What the previous receiver reported says nothing about the next one.
    m_currentDate = QDate();
    m_horizontalAccuracy = kNoValue;
    m_verticalAccuracy = kNoValue;
    m_hasPending = false;
    m_pendingPosition = QGeoPositionInfo();
    m_lastPosition = QGeoPositionInfo();
    m_pendingPositionInfo = PositionInfo();
    m_lastPositionInfo = PositionInfo();
    emit positionUpdated(QGeoPositionInfo());
    emit positionInfoUpdated(PositionInfo());
    setError(NoError);
}

void GPSPositionInfoSourceInternal::onNmeaSourceDestroyed()
{
    // Behaves as having no NMEA source from now on; a pending request still ends with its time-out.
    ActivityWatch<GPSPositionInfoSourceInternal> watch(this);
    // Repeats the reset of stopUpdates() instead of calling it, since that returns early once the
    // link has no source. The request timer is left running on purpose of the rule above.
    m_link.disconnectData();
    m_running = false;
    m_updateTimer.stop();
    m_hasPending = false;
    m_pendingPosition = QGeoPositionInfo();
}
