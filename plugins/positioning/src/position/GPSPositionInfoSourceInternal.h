#pragma once

#include "NmeaParser.h"
#include "NmeaSourceLink.h"
#include "PositionInfo.h"

#include <QBasicTimer>
#include <QDate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QVariant>

#include <memory>

class QTimer;

// A position source fed by the sentences of an NmeaSource of the devices module: each sentence goes
// through its own parser, and the fixes go out at once (interval 0) or once per update interval, each
// as the extended fix (positionInfoUpdated) and then the position (positionUpdated).
class GPSPositionInfoSourceInternal : public QGeoPositionInfoSource
{
    Q_OBJECT

public:
    explicit GPSPositionInfoSourceInternal(QObject *parent);
    ~GPSPositionInfoSourceInternal() override;

    // Takes the NMEA source out of a QML value; a value without an object keeps the previous one.
    void setNmeaSource(const QVariant &value);
    QObject *nmeaSource() const { return m_link.source(); }

    void setUpdateInterval(int msec) override;
    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override;
    int minimumUpdateInterval() const override;
    Error error() const override;
    void setError(Error error);

    // Updates running, or a single request waiting for its fix.
    bool isActive() const { return m_running || isRequestPending(); }
    bool isRunning() const { return m_running; }

signals:
    void positionInfoUpdated(const PositionInfo &positionInfo);
    // isActive() changed on its own: a request ended or the NMEA source went away.
    void activityChanged();

public slots:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int msec = 0) override;
    void onReceivedNmeaData();
    void onSourceChanged();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool isRequestPending() const;
    void notifyNewUpdate(QGeoPositionInfo position, const PositionInfo &positionInfo, bool hasFix);
    void emitUpdated(const QGeoPositionInfo &position, const PositionInfo &positionInfo);
    void emitPendingUpdate();
    void onRequestTimeout();
    void onNmeaSourceDestroyed();
    void warnNotConnected();

    std::unique_ptr<NmeaParser> m_parser;
    NmeaSourceLink m_link;
    QBasicTimer m_updateTimer;
    QTimer *m_requestTimer = nullptr;
    QDate m_currentDate;
    double m_horizontalAccuracy;
    double m_verticalAccuracy;
    bool m_noUpdateInInterval = false;
    bool m_timeoutSent = false;
    bool m_running = false;
    bool m_hasPending = false;
    QGeoPositionInfo m_pendingPosition;
    QGeoPositionInfo m_lastPosition;
    PositionInfo m_pendingPositionInfo;
    PositionInfo m_lastPositionInfo;
    Error m_error = NoError;
    // The bytes the parser points at while it reads them.
    QByteArray m_sentence;
    QMetaObject::Connection m_destroyedConnection;
};

// Qt 5 leaves the error type of its source signals undeclared; queued connections and spies need it.
Q_DECLARE_METATYPE(QGeoPositionInfoSource::Error)
