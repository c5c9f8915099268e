#pragma once

#include "Position.h"

#include <QAbstractSocket>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>

#include <memory>

class GPSPositionInfoSourceInternal;
class QFile;
class QTcpSocket;

// Where an app's positions come from: an NmeaSource object of the devices module, a "socket" URL (a
// TCP connection read as NMEA in real time), an NMEA file replayed by its timestamps, or the platform
// source named by `name`. Each update goes into the `position` object.
class PositionSource : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(Position *position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY validityChanged)
    // An NmeaSource object, a "socket://host:port" URL, or the path or URL of an NMEA file.
    Q_PROPERTY(QVariant nmeaSource READ nmeaSource WRITE setNmeaSource NOTIFY nmeaSourceChanged)
    Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval NOTIFY updateIntervalChanged)
    Q_PROPERTY(PositioningMethods supportedPositioningMethods READ supportedPositioningMethods NOTIFY
            supportedPositioningMethodsChanged)
    Q_PROPERTY(PositioningMethods preferredPositioningMethods READ preferredPositioningMethods WRITE
            setPreferredPositioningMethods NOTIFY preferredPositioningMethodsChanged)
    Q_PROPERTY(SourceError sourceError READ sourceError NOTIFY sourceErrorChanged)
    // The platform source's name; empty for NMEA sources.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    enum PositioningMethod {
        NoPositioningMethods = QGeoPositionInfoSource::NoPositioningMethods,
        SatellitePositioningMethods = QGeoPositionInfoSource::SatellitePositioningMethods,
        NonSatellitePositioningMethods = int(QGeoPositionInfoSource::NonSatellitePositioningMethods),
        AllPositioningMethods = int(QGeoPositionInfoSource::AllPositioningMethods)
    };
    Q_DECLARE_FLAGS(PositioningMethods, PositioningMethod)
    Q_FLAG(PositioningMethods)

    enum SourceError {
        AccessError = QGeoPositionInfoSource::AccessError,
        ClosedError = QGeoPositionInfoSource::ClosedError,
        UnknownSourceError = QGeoPositionInfoSource::UnknownSourceError,
        NoError = QGeoPositionInfoSource::NoError,
        SocketError = 100
    };
    Q_ENUM(SourceError)

    explicit PositionSource(QObject *parent = nullptr);
    ~PositionSource() override;

    Position *position() { return &m_position; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isValid() const;
    QVariant nmeaSource() const { return m_nmeaSource; }
    void setNmeaSource(const QVariant &value);
    int updateInterval() const;
    void setUpdateInterval(int msec);
    PositioningMethods supportedPositioningMethods() const;
    PositioningMethods preferredPositioningMethods() const;
    void setPreferredPositioningMethods(PositioningMethods methods);
    SourceError sourceError() const { return m_sourceError; }
    QString name() const;
    void setName(const QString &name);

    void classBegin() override;
    void componentComplete() override;

    // The NMEA-fed source while one is chosen.
    GPSPositionInfoSourceInternal *nmeaFedSource() const { return m_nmeaFed; }
    QGeoPositionInfoSource *streamSource() const { return m_source; }

signals:
    void positionChanged();
    void activeChanged();
    void nmeaSourceChanged();
    void updateIntervalChanged();
    void supportedPositioningMethodsChanged();
    void preferredPositioningMethodsChanged();
    void sourceErrorChanged();
    void nameChanged();
    void validityChanged();
    void updateTimeout();

public slots:
    void update();
    void start();
    void stop();

private slots:
    void positionUpdateReceived(const QGeoPositionInfo &info);
    void positionInfoUpdateReceived(const PositionInfo &info);
    void sourceErrorReceived(QGeoPositionInfoSource::Error error);
    void socketConnected();
    void socketError(QAbstractSocket::SocketError error);
    void updateTimeoutReceived();

private:
    void setPosition(const QGeoPositionInfo &info);
    void setPositionInfo(const PositionInfo &info);
    void resetPositionSource(const QVariant &value);
    bool installPlatformSource();
    void connectStreamSource(QGeoPositionInfoSource *source);
    void releaseStreamSource();
    void releaseNmeaFedSource();
    void releaseSocket();
    void releaseFile();
    bool readsSameStream(const QVariant &value) const;
    void openNmeaFile(const QUrl &url);
    void endSingleUpdate();
    void onNmeaFedActivityChanged();

    enum class StreamKind { None, Socket, File };

    // The stream (socket or file) or platform source; owned.
    QPointer<QGeoPositionInfoSource> m_source;
    // What m_source reads when it is a stream source.
    StreamKind m_streamKind = StreamKind::None;
    Position m_position;
    PositioningMethods m_preferredPositioningMethods = NoPositioningMethods;
    std::unique_ptr<QFile> m_nmeaFile;
    std::unique_ptr<QTcpSocket> m_nmeaSocket;
    // The path of the NMEA file last chosen, as the file lookup cleaned it.
    QString m_nmeaFilePath;
    QVariant m_nmeaSource;
    bool m_active = false;
    bool m_singleUpdatePending = false;
    int m_updateInterval = 0;
    SourceError m_sourceError = NoError;
    // start() came while the socket was still connecting and no other source could run.
    bool m_startWhenConnected = false;
    // The extended fix of an NMEA fix has just been applied; its basic fix follows.
    bool m_skipNextPositionSignal = false;
    GPSPositionInfoSourceInternal *m_nmeaFed = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PositionSource::PositioningMethods)
