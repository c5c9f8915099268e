/*
 * Declares the QML-facing object that offers satellites through two list models and hides which
 * kind of source feeds them. Properties are read from the chosen source where it has the value,
 * and from stored members otherwise. Since it is a parser-status object, QML calls
 * componentComplete() after the initial properties are set, and the default platform source is
 * created there if none was chosen.
 */
#pragma once

#include <QGeoSatelliteInfo>
#include <QGeoSatelliteInfoSource>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>

class GPSSatelliteInfoSourceInternal;
class SatelliteListModel;

// The satellites in view and in use, as two list models, from an NmeaSource of the devices module or
// from the platform's satellite source. Unlike PositionSource it takes no URLs.
class SatelliteInfoSource : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(SatelliteListModel *satellitesInUse READ satellitesInUse NOTIFY satellitesInUseChanged)
    Q_PROPERTY(SatelliteListModel *satellitesInView READ satellitesInView NOTIFY satellitesInViewChanged)
    // An NmeaSource object, or null for the platform source.
    Q_PROPERTY(QVariant nmeaSource READ nmeaSource WRITE setNmeaSource NOTIFY nmeaSourceChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)
    Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval NOTIFY updateIntervalChanged)
    Q_PROPERTY(SourceError sourceError READ sourceError NOTIFY sourceErrorChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    // The first four values equal those of QGeoSatelliteInfoSource::Error, so one can be converted
    // to the other by number. SocketError has no counterpart there.
    enum SourceError {
        AccessError = QGeoSatelliteInfoSource::AccessError,
        ClosedError = QGeoSatelliteInfoSource::ClosedError,
        UnknownSourceError = QGeoSatelliteInfoSource::UnknownSourceError,
        NoError = QGeoSatelliteInfoSource::NoError,
        SocketError = 100
    };
    Q_ENUM(SourceError)

    // The talker kinds by which the NMEA parser sorts sentences and satellites.
    enum TalkerType {
        // Apart from Unknown, the single kinds are separate bits and can be combined: Mixed is 1 |
        // 2 = 3.
        Unknown = 0,
        Glonass = 1,
        Gps = 2,
        Mixed = Glonass | Gps,
        LoranC = 4,
        IntegratedInstrumentation = 8,
        IntegratedNavigation = 16,
        Ecdis = 32,
        Dsc = 64,
        Galileo = 128,
        Beidou = 256,
        Qzss = 512
    };
    Q_ENUM(TalkerType)

    explicit SatelliteInfoSource(QObject *parent = nullptr);
    ~SatelliteInfoSource() override;

    // Both models are created in the constructor and kept for the object's lifetime, so QML can
    // hold on to them while the source changes.
    SatelliteListModel *satellitesInUse() const { return m_satellitesInUse; }
    SatelliteListModel *satellitesInView() const { return m_satellitesInView; }
    QVariant nmeaSource() const { return m_nmeaSource; }
    void setNmeaSource(const QVariant &value);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Tells that a source object exists, not that it is running or delivering satellites.
    bool isValid() const;
    int updateInterval() const;
    void setUpdateInterval(int msec);
    SourceError sourceError() const { return m_sourceError; }
    QString name() const;
    void setName(const QString &name);

    void classBegin() override;
    void componentComplete() override;

    // The NMEA-fed source while one is chosen.
    GPSSatelliteInfoSourceInternal *nmeaFedSource() const { return m_nmeaFed; }

signals:
    void activeChanged();
    void updateIntervalChanged();
    void sourceErrorChanged();
    void validChanged();
    void satellitesInUseChanged();
    void satellitesInViewChanged();
    // Sent for the platform source only, and only while active is true.
    void requestUpdateTimeout();
    void nmeaSourceChanged();
    void nameChanged();

public slots:
    void requestUpdate();
    void start();
    void stop();

private slots:
    void sourceErrorReceived(QGeoSatelliteInfoSource::Error error);
    void satellitesInUseReceived(const QList<QGeoSatelliteInfo> &satellites);
    void satellitesInViewReceived(const QList<QGeoSatelliteInfo> &satellites);
    void requestTimeoutReceived();
    void onResetSatellitesInUse(const QList<QGeoSatelliteInfo> &inUseList);

private:
    void connectSignals();
    // Does just part of a change for a non-null value; setNmeaSource() has to finish it.
    void resetSatelliteInfoSource(const QVariant &value);
    void installPlatformSource();
    void connectSource(QGeoSatelliteInfoSource *source, bool relayTimeout);
    void releasePlatformSource();
    void releaseNmeaFedSource();
    QGeoSatelliteInfoSource *currentSource() const;
    void endSingleUpdate();
    void onNmeaFedActivityChanged();

    // A child of this object, and null on its own once the source is destroyed.
    QPointer<QGeoSatelliteInfoSource> m_platformSource;
    // True for continuous updates and also during a single update; the flag below tells the two
    // apart.
    bool m_active = false;
    bool m_singleUpdatePending = false;
    // The requested interval in milliseconds, handed to each new platform source. updateInterval()
    // may report a different value, taken from the source.
    int m_updateInterval = 0;
    SourceError m_sourceError = NoError;
    // The value as it was set, which may hold no object.
    QVariant m_nmeaSource;
    SatelliteListModel *m_satellitesInView = nullptr;
    SatelliteListModel *m_satellitesInUse = nullptr;
    // Not set together with m_platformSource: one is released before the other is installed. It is
    // a plain pointer, so it must be cleared when the object is given up for deletion.
    GPSSatelliteInfoSourceInternal *m_nmeaFed = nullptr;
};
