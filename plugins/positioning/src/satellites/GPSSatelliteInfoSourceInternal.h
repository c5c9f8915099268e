#pragma once

#include "NmeaParser.h"
#include "NmeaSourceLink.h"

#include <QGeoSatelliteInfo>
#include <QGeoSatelliteInfoSource>
#include <QList>
#include <QTimer>
#include <QVariant>

#include <memory>

// A satellite source fed by the sentences of an NmeaSource of the devices module. A block of GSA and
// GSV sentences gathers the satellites in use and in view; the first other sentence after it emits
// each list once.
class GPSSatelliteInfoSourceInternal : public QGeoSatelliteInfoSource
{
    Q_OBJECT

public:
    explicit GPSSatelliteInfoSourceInternal(QObject *parent);
    ~GPSSatelliteInfoSourceInternal() override;

    void setNmeaSource(const QVariant &value);
    QObject *nmeaSource() const { return m_link.source(); }

    void setUpdateInterval(int msec) override;
    int minimumUpdateInterval() const override;
    Error error() const override;

    void notifyNewUpdate(const QList<QGeoSatelliteInfo> &inUse, const QList<QGeoSatelliteInfo> &inView);
    void reconfigureRunningSystem();

    // Updates running, or a single request gathering satellites.
    bool isActive() const { return m_running || m_requestTimer.isActive(); }
    bool isRunning() const { return m_running; }

signals:
    // isActive() changed on its own: a request ended or the NMEA source went away.
    void activityChanged();

public slots:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;
    void processSatelliteUpdateInView(const QList<QGeoSatelliteInfo> &satsInView);
    void processSatelliteUpdateInUse(const QList<QGeoSatelliteInfo> &satsInUse);
    void onReceivedNmeaData();
    void onRequestTimeout();
    void onSourceChanged();

private:
    void setError(Error error);
    void onNmeaSourceDestroyed();
    void stopRunning();

    Error m_error = NoError;
    bool m_running = false;
    bool m_inViewEmitted = false;
    bool m_inUseEmitted = false;
    // A GSA has said which satellites are in use, possibly none.
    bool m_inUseKnown = false;
    QTimer m_requestTimer;
    QList<QGeoSatelliteInfo> m_satellitesInUse;
    QList<QGeoSatelliteInfo> m_satellitesInView;
    NmeaSourceLink m_link;
    std::unique_ptr<NmeaParser> m_parser;
    QByteArray m_sentence;
    QMetaObject::Connection m_destroyedConnection;
};

// Qt 5 leaves the error type of its source signals undeclared; queued connections and spies need it.
Q_DECLARE_METATYPE(QGeoSatelliteInfoSource::Error)
