/*
 * Runs one satellite source at a time, either the platform's or one fed by an NmeaSource object,
 * and mirrors its state in QML properties. The setters and componentComplete() choose and connect
 * the source; start(), stop() and requestUpdate() pass commands to it. Its signals come back only
 * to end single updates and report errors and time-outs. The satellites themselves reach the
 * in-view model, which passes the in-use list on to the second model through this object.
 */
#include "SatelliteInfoSource.h"

#include "GPSSatelliteInfoSourceInternal.h"
#include "NmeaSourceLink.h"
#include "SatelliteListModel.h"
#include "SourceState.h"

#include <QQmlEngine>
#include <QTimer>

SatelliteInfoSource::SatelliteInfoSource(QObject *parent)
    : QObject(parent)
    , m_satellitesInView(new SatelliteListModel(this))
    , m_satellitesInUse(new SatelliteListModel(this))
{
    connectSignals();
}

SatelliteInfoSource::~SatelliteInfoSource()
{
    // Both models are children and still exist at this point, which the release needs because it
    // detaches the in-view model.
    releaseNmeaFedSource();
    delete m_platformSource.data();
}

void SatelliteInfoSource::connectSignals()
{
    connect(m_satellitesInUse, &SatelliteListModel::countChanged, this,
        &SatelliteInfoSource::satellitesInUseChanged);
    // A reset is relayed as well as a count change, so replaced rows are announced even if their
    // number stays the same.
    connect(m_satellitesInUse, &SatelliteListModel::modelReset, this,
        &SatelliteInfoSource::satellitesInUseChanged);
    connect(m_satellitesInView, &SatelliteListModel::countChanged, this,
        &SatelliteInfoSource::satellitesInViewChanged);
    connect(m_satellitesInView, &SatelliteListModel::modelReset, this,
        &SatelliteInfoSource::satellitesInViewChanged);
    // The in-use model is given no source of its own; this signal is how it gets its rows.
    connect(m_satellitesInView, &SatelliteListModel::resetSatellitesInUse, this,
        &SatelliteInfoSource::onResetSatellitesInUse);
}

QGeoSatelliteInfoSource *SatelliteInfoSource::currentSource() const
{
    if (m_nmeaFed)
        return m_nmeaFed;
    return m_platformSource.data();
}

bool SatelliteInfoSource::isValid() const
{
    return m_platformSource || m_nmeaFed;
}

int SatelliteInfoSource::updateInterval() const
{
    // The source is asked first because it may have adjusted the requested interval: an NMEA-fed
    // source turns 20 into 50. The stored value is reported only while there is no source.
    if (m_platformSource)
        return m_platformSource->updateInterval();
    if (m_nmeaFed)
        return m_nmeaFed->updateInterval();
    return m_updateInterval;
}

QString SatelliteInfoSource::name() const
{
    return m_platformSource ? m_platformSource->sourceName() : QString();
}

void SatelliteInfoSource::setActive(bool active)
{
    if (active == m_active)
        return;
    // Starting waits for the event loop, so the remaining properties of a QML object can be set
    // first. The active property turns true in start(), not here; stopping takes effect at once.
    if (active)
        QTimer::singleShot(0, this, &SatelliteInfoSource::start);
    else
        stop();
}

void SatelliteInfoSource::start()
{
    QGeoSatelliteInfoSource *source = currentSource();
    if (!source)
        return;
    source->startUpdates();
    // Active only while updates really run.
    if (m_nmeaFed && !m_nmeaFed->isActive())
        return;
    // A restart while already active sends no second signal.
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
}

void SatelliteInfoSource::stop()
{
    QGeoSatelliteInfoSource *source = currentSource();
    if (!source)
        return;
    source->stopUpdates();
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
}

void SatelliteInfoSource::requestUpdate()
{
    QGeoSatelliteInfoSource *source = currentSource();
    if (!source)
        return;
    if (SourceState::beginSingleUpdate(m_active, m_singleUpdatePending))
        emit activeChanged();
    source->requestUpdate(0);
    // An NMEA-fed source can give up inside requestUpdate() itself, for instance on
    // NoSourceProperty. Without this check, active could stay true with nothing pending.
    if (m_nmeaFed && !m_nmeaFed->isActive())
        endSingleUpdate();
}

void SatelliteInfoSource::endSingleUpdate()
{
    if (SourceState::endSingleUpdate(m_active, m_singleUpdatePending))
        emit activeChanged();
}

void SatelliteInfoSource::onNmeaFedActivityChanged()
{
    if (m_nmeaFed && !m_nmeaFed->isActive())
        endSingleUpdate();
}

void SatelliteInfoSource::setUpdateInterval(int msec)
{
    if (SourceState::setUpdateInterval(
            m_platformSource ? static_cast<QGeoSatelliteInfoSource *>(m_platformSource.data()) : m_nmeaFed,
            m_updateInterval, msec))
        emit updateIntervalChanged();
}

void SatelliteInfoSource::sourceErrorReceived(QGeoSatelliteInfoSource::Error error)
{
    if (SourceState::takeError(error, m_sourceError))
        emit sourceErrorChanged();
}

void SatelliteInfoSource::satellitesInUseReceived(const QList<QGeoSatelliteInfo> &)
{
    // Whichever of the two lists arrives first ends a single update; the other then finds the flag
    // cleared. Continuous updates never set it off and stay active.
    if (m_singleUpdatePending && m_active) {
        m_singleUpdatePending = false;
        m_active = false;
        emit activeChanged();
    }
}

void SatelliteInfoSource::satellitesInViewReceived(const QList<QGeoSatelliteInfo> &)
{
    if (m_singleUpdatePending && m_active) {
        m_singleUpdatePending = false;
        m_active = false;
        emit activeChanged();
    }
}

void SatelliteInfoSource::requestTimeoutReceived()
{
    if (!m_active)
        return;
    // The state is settled first, so a slot on requestUpdateTimeout() already sees active as false
    // after a single update.
    if (m_singleUpdatePending) {
        m_singleUpdatePending = false;
        m_active = false;
        emit activeChanged();
    }
    emit requestUpdateTimeout();
}

void SatelliteInfoSource::onResetSatellitesInUse(const QList<QGeoSatelliteInfo> &inUseList)
{
    m_satellitesInUse->refreshInUse(inUseList);
}

void SatelliteInfoSource::connectSource(QGeoSatelliteInfoSource *source, bool relayTimeout)
{
    connect(source, &QGeoSatelliteInfoSource::satellitesInUseUpdated, this,
        &SatelliteInfoSource::satellitesInUseReceived);
    connect(source, &QGeoSatelliteInfoSource::satellitesInViewUpdated, this,
        &SatelliteInfoSource::satellitesInViewReceived);
    connect(source, QOverload<QGeoSatelliteInfoSource::Error>::of(&QGeoSatelliteInfoSource::error), this,
        &SatelliteInfoSource::sourceErrorReceived);
    // Only the platform source is connected with this set. For an NMEA-fed source, the end of a
    // request is noticed through activityChanged() instead.
    if (relayTimeout)
        connect(source, &QGeoSatelliteInfoSource::requestTimeout, this,
            &SatelliteInfoSource::requestTimeoutReceived);
}

void SatelliteInfoSource::installPlatformSource()
{
    m_platformSource = QGeoSatelliteInfoSource::createDefaultSource(this);
    if (!m_platformSource)
        return;
    connectSource(m_platformSource, true);
    m_platformSource->setUpdateInterval(m_updateInterval);
}

void SatelliteInfoSource::releasePlatformSource()
{
    if (!m_platformSource)
        return;
    // Disconnected first, since the object lives on until the event loop deletes it and could
    // still emit. Deferred deletion also allows a release from within one of its own signals.
    m_platformSource->disconnect(this);
    m_platformSource->deleteLater();
    m_platformSource = nullptr;
}

void SatelliteInfoSource::releaseNmeaFedSource()
{
    if (!m_nmeaFed)
        return;
    GPSSatelliteInfoSourceInternal *source = m_nmeaFed;
    // The member is cleared and the signals are cut before stopUpdates(), so stopping the old
    // source cannot call back into this object or be taken for a change of the current one.
    m_nmeaFed = nullptr;
    source->disconnect();
    m_satellitesInView->setSource(nullptr);
    source->stopUpdates();
    // It may be the one emitting right now.
    source->deleteLater();
}

void SatelliteInfoSource::classBegin() { }

void SatelliteInfoSource::componentComplete()
{
    // Property setters may have chosen a source before completion. An NMEA-fed one wins over a
    // platform source, and a default is created only when there is neither.
    if (m_platformSource) {
        if (!m_nmeaFed)
            return;
        releasePlatformSource();
    }
    if (m_nmeaFed)
        return;

    // Read before the installation, because the new source may raise the interval and the property
    // would then change without a call to its setter.
    const int interval = updateInterval();
    installPlatformSource();
    if (updateInterval() != interval)
        emit updateIntervalChanged();
    emit validChanged();
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
    emit nameChanged();
}

void SatelliteInfoSource::setName(const QString &name)
{
    if (m_nmeaFed)
        return;
    if (m_platformSource && m_platformSource->sourceName() == name)
        return;

    // Both values come from the current source and must be read before it is released.
    const QString oldName = this->name();
    const int interval = updateInterval();
    releasePlatformSource();
    // createSource() returns null for an unknown name; the object is then invalid and its name is
    // empty.
    m_platformSource = name.isEmpty() ? QGeoSatelliteInfoSource::createDefaultSource(this)
                                      : QGeoSatelliteInfoSource::createSource(name, this);
    if (m_platformSource) {
        connectSource(m_platformSource, true);
        m_platformSource->setUpdateInterval(m_updateInterval);
    }

    if (updateInterval() != interval)
        emit updateIntervalChanged();
    emit validChanged();
    // The new source has not been started, so active falls back to false and the app has to start
    // it again.
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
    if (this->name() != oldName)
        emit nameChanged();
}

void SatelliteInfoSource::resetSatelliteInfoSource(const QVariant &value)
{
    const bool isNull = NmeaSourceLink::isNullValue(value);
    // Null with a platform source in place changes nothing. Null after an NMEA source brings the
    // platform source back. For other values, this only clears the way, and setNmeaSource() sends
    // the signals once the new source stands.
    if (m_platformSource) {
        if (isNull)
            return;
        releasePlatformSource();
    }
    releaseNmeaFedSource();
    if (!isNull)
        return;

    installPlatformSource();
    m_nmeaSource = value;
    emit nmeaSourceChanged();
    emit validChanged();
    emit nameChanged();
}

void SatelliteInfoSource::setNmeaSource(const QVariant &value)
{
    resetSatelliteInfoSource(value);
    if (NmeaSourceLink::isNullValue(value))
        return;

    // A value that holds no object, such as a string, is stored all the same but leaves no source,
    // so isValid() returns false.
    if (NmeaSourceLink::objectOf(value)) {
        m_satellitesInView->setSource(nullptr);
        m_nmeaFed = new GPSSatelliteInfoSourceInternal(this);
        // Linked before its signals are connected, so whatever it emits while linking does not
        // reach this object.
        m_nmeaFed->setNmeaSource(value);
        connectSource(m_nmeaFed, false);
        connect(m_nmeaFed, &GPSSatelliteInfoSourceInternal::activityChanged, this,
            &SatelliteInfoSource::onNmeaFedActivityChanged);
        m_satellitesInView->setSource(m_nmeaFed);
        QQmlEngine *engine = qmlEngine(this);
        m_satellitesInView->setEngine(engine);
        m_satellitesInUse->setEngine(engine);
        // Continuous updates carry on with the new source; a pending single update is not
        // repeated.
        if (m_active && !m_singleUpdatePending)
            QTimer::singleShot(0, this, &SatelliteInfoSource::start);
    }

    m_nmeaSource = value;
    emit nmeaSourceChanged();
    emit validChanged();
}
