/*
 * Feeds one Position object for QML from whichever source is in use: m_source (the platform's, a
 * named one, or a Qt NMEA reader on a file or socket) or m_nmeaFed, which is fed by an NMEA
 * object. A new choice first releases the old source, then connects the new one to the same slots,
 * seeds the position and restarts regular updates where they were running. A socket gets its
 * reader only once it has connected. m_active and m_singleUpdatePending are shared by all paths
 * and tell regular updates from a single request. Replaced sources are disconnected at once but
 * deleted later, since one of them may be the caller.
 */
#include "PositionSource.h"

#include "GPSPositionInfoSourceInternal.h"
#include "NmeaSourceLink.h"
#include "PermissionUtility.h"
#include "SourceState.h"

#include <QFile>
#include <QMetaEnum>
#include <QNmeaPositionInfoSource>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// The NMEA file a path or URL names. A "qrc:" URL, or an absolute path that does not exist, is looked
// up in the resources only, never as a relative path in the working folder.
struct NmeaFilePath
{
    // Holds no leading colon, even for a resource; openNmeaFile() adds it.
    QString path;
    bool resourceOnly = false;
};

NmeaFilePath cleanNmeaPath(QString path)
{
    NmeaFilePath result;
    // A path that exists as written is taken unchanged; prefixes are stripped only when it does
    // not.
    if (!QFile::exists(path)) {
        if (path.startsWith(QLatin1String("qrc:///"))) {
            path.remove(0, 7);
            result.resourceOnly = true;
        } else if (path.startsWith(QLatin1String("file:///"))) {
            path.remove(0, 7);
        } else if (path.startsWith(QLatin1String("qrc:/"))) {
            path.remove(0, 5);
            result.resourceOnly = true;
        }
        // If /tmp/a.txt is not on disk, the result is tmp/a.txt with resourceOnly set. Without the
        // flag, openNmeaFile() could pick up a file of that relative name.
        if (!QFile::exists(path) && path.startsWith(QLatin1Char('/'))) {
            path.remove(0, 1);
            result.resourceOnly = true;
        }
    }
    result.path = path;
    return result;
}

// Tests the type, not the text: a string that is no usable URL passes too.
bool holdsUrl(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::QUrl || type == QMetaType::QString || type == QMetaType::QByteArray;
}

} // namespace

PositionSource::PositionSource(QObject *parent)
    : QObject(parent)
{
    // m_position is a member and not a heap object, so the engine must never try to delete it.
    QQmlEngine::setObjectOwnership(&m_position, QQmlEngine::CppOwnership);
}

PositionSource::~PositionSource()
{
    // The stream source reads the socket or the file: it goes first.
    if (m_source) {
        m_source->disconnect(this);
        // Deleted directly, because deleteLater() would leave the reader alive while its socket or
        // file is destroyed below.
        delete m_source.data();
    }
    releaseNmeaFedSource();
    m_nmeaSocket.reset();
    m_nmeaFile.reset();
}

bool PositionSource::isValid() const
{
    return m_source || m_nmeaFed;
}

int PositionSource::updateInterval() const
{
    // The live source answers first because it may have adjusted the requested interval, for
    // example to its own minimum.
    if (m_source)
        return m_source->updateInterval();
    if (m_nmeaFed)
        return m_nmeaFed->updateInterval();
    return m_updateInterval;
}

PositionSource::PositioningMethods PositionSource::supportedPositioningMethods() const
{
    // The cast goes through int, so the flag values of this class must match those of
    // QGeoPositionInfoSource.
    if (m_source)
        return PositioningMethods(int(m_source->supportedPositioningMethods()));
    if (m_nmeaFed)
        return PositioningMethods(int(m_nmeaFed->supportedPositioningMethods()));
    return NoPositioningMethods;
}

PositionSource::PositioningMethods PositionSource::preferredPositioningMethods() const
{
    if (m_source)
        return PositioningMethods(int(m_source->preferredPositioningMethods()));
    if (m_nmeaFed)
        return PositioningMethods(int(m_nmeaFed->preferredPositioningMethods()));
    return m_preferredPositioningMethods;
}

QString PositionSource::name() const
{
    // Only m_source supplies a name; with an NMEA-fed source the name is empty.
    return m_source ? m_source->sourceName() : QString();
}

void PositionSource::setActive(bool active)
{
    if (active == m_active)
        return;
    // Starting waits for the next turn of the event loop, so m_active is still false when this
    // returns; start() sets it.
    if (active)
        QTimer::singleShot(0, this, &PositionSource::start);
    else
        stop();
}

void PositionSource::start()
{
    QGeoPositionInfoSource *source = m_nmeaFed ? m_nmeaFed : m_source.data();
    if (!source) {
        // A socket still connecting starts once it is connected.
        m_startWhenConnected = bool(m_nmeaSocket);
        return;
    }
    source->startUpdates();
    // Active only while updates really run.
    if (m_nmeaFed && !m_nmeaFed->isActive())
        return;
    // start() also runs after a source was replaced while m_active stayed true, so the signal is
    // sent only on a real change.
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
}

void PositionSource::update()
{
    QGeoPositionInfoSource *source = m_source ? m_source.data() : m_nmeaFed;
    if (!source)
        return;
    // The pending state is recorded before the request, since the answer may be emitted from
    // inside requestUpdate() and positionUpdateReceived() needs the flag to end it.
    if (SourceState::beginSingleUpdate(m_active, m_singleUpdatePending))
        emit activeChanged();
    // A timeout of 0 leaves the choice of time limit to the source.
    source->requestUpdate(0);
    // The NMEA-fed source answers at once when it cannot serve the request.
    if (source == m_nmeaFed && m_nmeaFed && !m_nmeaFed->isActive())
        endSingleUpdate();
}

void PositionSource::stop()
{
    // Drops a start remembered for a connecting socket, which would otherwise begin updates after
    // the stop.
    m_startWhenConnected = false;
    QGeoPositionInfoSource *source = m_nmeaFed ? m_nmeaFed : m_source.data();
    if (!source)
        return;
    source->stopUpdates();
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
}

void PositionSource::endSingleUpdate()
{
    if (SourceState::endSingleUpdate(m_active, m_singleUpdatePending))
        emit activeChanged();
}

// A source that goes idle without delivering a fix would otherwise leave a single request pending
// and the object active.
void PositionSource::onNmeaFedActivityChanged()
{
    if (m_nmeaFed && !m_nmeaFed->isActive())
        endSingleUpdate();
}

void PositionSource::setUpdateInterval(int msec)
{
    if (SourceState::setUpdateInterval(
            m_source ? static_cast<QGeoPositionInfoSource *>(m_source.data()) : m_nmeaFed, m_updateInterval,
            msec))
        emit updateIntervalChanged();
}

void PositionSource::setPreferredPositioningMethods(PositioningMethods methods)
{
    const auto qtMethods = QGeoPositionInfoSource::PositioningMethods(int(methods));
    if (QGeoPositionInfoSource *source = m_source ? m_source.data() : m_nmeaFed) {
        const auto before = source->preferredPositioningMethods();
        // Remembers what was asked for, not what this source accepts, so that the next source gets
        // the full wish.
        m_preferredPositioningMethods = methods;
        if (before == qtMethods)
            return;
        source->setPreferredPositioningMethods(qtMethods);
        // A source may drop methods it does not support. One that offers satellites only and is
        // asked for all methods still reports satellites, so nothing is announced.
        if (source->preferredPositioningMethods() != before)
            emit preferredPositioningMethodsChanged();
        return;
    }
    if (methods != m_preferredPositioningMethods) {
        m_preferredPositioningMethods = methods;
        emit preferredPositioningMethodsChanged();
    }
}

void PositionSource::setPosition(const QGeoPositionInfo &info)
{
    m_position.setPosition(info);
    // After setPositionInfo() has announced a fix, the basic part that follows is stored without a
    // second positionChanged. The flag works once and does not hold back the signals of m_position
    // itself.
    if (m_skipNextPositionSignal) {
        m_skipNextPositionSignal = false;
        return;
    }
    emit positionChanged();
}

void PositionSource::setPositionInfo(const PositionInfo &info)
{
    m_position.setPositionInfo(info);
    // A flag and not a counter: two calls in a row emit twice, yet only one later signal is
    // skipped.
    m_skipNextPositionSignal = true;
    emit positionChanged();
}

void PositionSource::positionUpdateReceived(const QGeoPositionInfo &info)
{
    setPosition(info);
    if (m_singleUpdatePending && m_active) {
        // Reached only for a single request; regular updates stay active. Both flags are cleared
        // before the signal, so a handler may call update() again at once.
        m_singleUpdatePending = false;
        m_active = false;
        emit activeChanged();
    }
}

void PositionSource::positionInfoUpdateReceived(const PositionInfo &info)
{
    setPositionInfo(info);
}

void PositionSource::sourceErrorReceived(QGeoPositionInfoSource::Error error)
{
    if (SourceState::takeError(error, m_sourceError))
        emit sourceErrorChanged();
}

void PositionSource::updateTimeoutReceived()
{
    // Ignores a timeout that arrives when nothing is being waited for.
    if (!m_active)
        return;
    // A timeout ends a single request, and activeChanged goes out before updateTimeout. Regular
    // updates stay active and may still deliver a fix.
    if (m_singleUpdatePending) {
        m_singleUpdatePending = false;
        m_active = false;
        emit activeChanged();
    }
    emit updateTimeout();
}

void PositionSource::connectStreamSource(QGeoPositionInfoSource *source)
{
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, &PositionSource::positionUpdateReceived);
    // In Qt 5, error names both a getter and a signal, so the overload has to be picked by its
    // argument.
    connect(source, QOverload<QGeoPositionInfoSource::Error>::of(&QGeoPositionInfoSource::error), this,
        &PositionSource::sourceErrorReceived);
    connect(source, &QGeoPositionInfoSource::updateTimeout, this, &PositionSource::updateTimeoutReceived);
}

bool PositionSource::installPlatformSource()
{
    m_source = QGeoPositionInfoSource::createDefaultSource(this);
    // Null when the platform offers no positioning plugin; the object then stays without a source.
    if (!m_source)
        return false;
    connectStreamSource(m_source);
    m_source->setUpdateInterval(m_updateInterval);
    m_source->setPreferredPositioningMethods(
        QGeoPositionInfoSource::PositioningMethods(int(m_preferredPositioningMethods)));
    // Shows the last known fix until the first update; if there is none, an invalid fix replaces
    // the old one.
    setPosition(m_source->lastKnownPosition());
    return true;
}

void PositionSource::releaseStreamSource()
{
    if (!m_source)
        return;
    // Disconnected before stopping, so nothing emitted while it stops comes back here. It must
    // stop now because the deferred delete runs only later.
    m_source->disconnect(this);
    m_source->stopUpdates();
    // It may be the one emitting right now.
    m_source->deleteLater();
    m_source = nullptr;
    m_streamKind = StreamKind::None;
}

void PositionSource::releaseNmeaFedSource()
{
    if (!m_nmeaFed)
        return;
    GPSPositionInfoSourceInternal *source = m_nmeaFed;
    // Cleared before the calls below, so any code they reach already sees no NMEA-fed source.
    m_nmeaFed = nullptr;
    source->disconnect(this);
    source->stopUpdates();
    source->deleteLater();
}

void PositionSource::releaseSocket()
{
    m_startWhenConnected = false;
    if (!m_nmeaSocket)
        return;
    // Keeps a late connected or errorOccurred signal of the old socket from being taken for one of
    // its successor.
    m_nmeaSocket->disconnect(this);
    // It may be the one emitting right now; a stream source reading it is released before it.
    m_nmeaSocket.release()->deleteLater();
}

void PositionSource::releaseFile()
{
    if (m_nmeaFile)
        m_nmeaFile.release()->deleteLater();
}

void PositionSource::classBegin() { }

void PositionSource::componentComplete()
{
    // A name or file set while the component was being created has already supplied a source, so
    // no default one is installed over it.
    if (m_source) {
        if (!m_nmeaFed)
            return;
        releaseStreamSource();
    }
    if (m_nmeaFed)
        return;

    // Read through the getters before the switch, because they answer from the source as soon as
    // there is one; only real differences are announced.
    const int interval = updateInterval();
    const PositioningMethods supported = supportedPositioningMethods();
    const PositioningMethods preferred = preferredPositioningMethods();
    installPlatformSource();
    if (updateInterval() != interval)
        emit updateIntervalChanged();
    if (preferredPositioningMethods() != preferred)
        emit preferredPositioningMethodsChanged();
    if (supportedPositioningMethods() != supported)
        emit supportedPositioningMethodsChanged();
    emit validityChanged();
    // The new source has not been started, so an active state set earlier no longer holds.
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
    emit nameChanged();
}

void PositionSource::setName(const QString &name)
{
    // An NMEA-fed source takes precedence: the name is ignored while one is in use.
    if (m_nmeaFed)
        return;
    if (m_source && m_source->sourceName() == name)
        return;

    // The parameter hides the getter, hence the explicit this.
    const QString oldName = this->name();
    const int interval = updateInterval();
    const PositioningMethods supported = supportedPositioningMethods();
    const PositioningMethods preferred = preferredPositioningMethods();
    releaseStreamSource();
    // An empty name asks for the platform default. An unknown name gives null, which leaves the
    // object invalid.
    m_source = name.isEmpty() ? QGeoPositionInfoSource::createDefaultSource(this)
                              : QGeoPositionInfoSource::createSource(name, this);
    if (m_source) {
        connectStreamSource(m_source);
        m_source->setPreferredPositioningMethods(
            QGeoPositionInfoSource::PositioningMethods(int(m_preferredPositioningMethods)));
        setPosition(m_source->lastKnownPosition());
    }

    if (updateInterval() != interval)
        emit updateIntervalChanged();
    if (preferredPositioningMethods() != preferred)
        emit preferredPositioningMethodsChanged();
    if (supportedPositioningMethods() != supported)
        emit supportedPositioningMethodsChanged();
    emit validityChanged();
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
    if (this->name() != oldName)
        emit nameChanged();
}

bool PositionSource::readsSameStream(const QVariant &value) const
{
    // A socket still connecting has no reader yet, so setting its URL again opens a new
    // connection.
    if (!m_source || !holdsUrl(value))
        return false;
    const QUrl url = value.toUrl();
    if (url.scheme() == QLatin1String("socket")) {
        // The default port must be the one used in setNmeaSource(): a URL without a port connects
        // to 65535 and has to compare equal here.
        return m_streamKind == StreamKind::Socket && m_nmeaSocket
            && m_nmeaSocket->peerName() == url.host(QUrl::FullyDecoded)
            && m_nmeaSocket->peerPort() == quint16(url.port(65535));
    }
    return m_streamKind == StreamKind::File && cleanNmeaPath(url.toString()).path == m_nmeaFilePath;
}

void PositionSource::resetPositionSource(const QVariant &value)
{
    const bool isNull = NmeaSourceLink::isNullValue(value);
    if (m_source) {
        if (isNull)
            return;
        releaseStreamSource();
    }
    releaseNmeaFedSource();
    // For any other value the caller installs the replacement.
    if (!isNull)
        return;

    if (installPlatformSource()) {
        // The extras came from the NMEA source, and installPlatformSource() connects nothing that
        // would overwrite them.
        setPositionInfo(PositionInfo());
        if (m_active && !m_singleUpdatePending)
            start();
    }
    m_nmeaSource = value;
    emit nmeaSourceChanged();
    emit validityChanged();
    emit nameChanged();
}

void PositionSource::setNmeaSource(const QVariant &value)
{
    if (readsSameStream(value))
        return;
    resetPositionSource(value);
    if (NmeaSourceLink::isNullValue(value))
        return;

    if (NmeaSourceLink::objectOf(value)) {
        // A socket still connecting, or a file, must not feed positions beside the NMEA source.
        releaseSocket();
        releaseFile();
        m_nmeaFed = new GPSPositionInfoSourceInternal(this);
        // Attached before the connections are made; a fix already known is picked up by
        // lastKnownPosition() below.
        m_nmeaFed->setNmeaSource(value);
        connect(m_nmeaFed, &QGeoPositionInfoSource::positionUpdated, this,
            &PositionSource::positionUpdateReceived);
        connect(m_nmeaFed, QOverload<QGeoPositionInfoSource::Error>::of(&QGeoPositionInfoSource::error), this,
            &PositionSource::sourceErrorReceived);
        connect(m_nmeaFed, &GPSPositionInfoSourceInternal::positionInfoUpdated, this,
            &PositionSource::positionInfoUpdateReceived);
        connect(m_nmeaFed, &GPSPositionInfoSourceInternal::activityChanged, this,
            &PositionSource::onNmeaFedActivityChanged);
        m_nmeaFed->setPreferredPositioningMethods(
            QGeoPositionInfoSource::PositioningMethods(int(m_preferredPositioningMethods)));
        setPosition(m_nmeaFed->lastKnownPosition());
        // m_active may still be true from the previous source, so regular updates carry on with
        // the new one; a single request is not repeated.
        if (m_active && !m_singleUpdatePending)
            start();
    } else if (holdsUrl(value)) {
        const QUrl url = value.toUrl();
        if (url.scheme() == QLatin1String("socket")) {
            releaseSocket();
            m_nmeaSocket = std::make_unique<QTcpSocket>();
            // Connected before connectToHost(), so that an early failure is not missed.
            connect(m_nmeaSocket.get(), &QAbstractSocket::errorOccurred, this, &PositionSource::socketError);
            connect(m_nmeaSocket.get(), &QAbstractSocket::connected, this, &PositionSource::socketConnected);
            // Returns without waiting; the reader is created in socketConnected().
            m_nmeaSocket->connectToHost(url.host(QUrl::FullyDecoded), quint16(url.port(65535)),
                QIODevice::ReadOnly, QAbstractSocket::AnyIPProtocol);
        } else {
            openNmeaFile(url);
        }
    }

    // Stored even if the file was not found or the socket is still connecting; isValid() tells
    // whether a source exists.
    m_nmeaSource = value;
    emit nmeaSourceChanged();
    emit validityChanged();
}

void PositionSource::openNmeaFile(const QUrl &url)
{
    const QString text = url.toString();
    // A refusal is only logged, and the file is tried all the same.
    if (!PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, text))
        qmlInfo(this) << "void PositionSource::setNmeaSource(const QVariant&)"
                      << "PermissionUtility::READ_EXTERNAL_STORAGE"
                      << " false";

    const NmeaFilePath cleaned = cleanNmeaPath(text);
    m_nmeaFilePath = cleaned.path;
    const PositioningMethods supported = supportedPositioningMethods();
    releaseSocket();
    releaseStreamSource();
    // Clears the fix of the previous source, so it is not shown as coming from this file.
    setPosition(QGeoPositionInfo());

    // The old reader has been released by now, so its deferred delete was posted first and runs
    // before that of the file.
    releaseFile();
    QString fileName = cleaned.path;
    // A leading colon makes QFile look in the Qt resources: nmea/a.txt becomes :nmea/a.txt. A
    // relative path missing on disk is tried there too.
    if (cleaned.resourceOnly || !QFile::exists(fileName))
        fileName.prepend(QLatin1Char(':'));
    m_nmeaFile = std::make_unique<QFile>(fileName);

    if (m_nmeaFile->exists()) {
        // Simulation mode replays the recording at the pace of its own timestamps.
        auto source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
        source->setDevice(m_nmeaFile.get());
        m_source = source;
        m_streamKind = StreamKind::File;
        connectStreamSource(source);
        setPosition(source->lastKnownPosition());
        if (m_active && !m_singleUpdatePending)
            QTimer::singleShot(0, this, &PositionSource::start);
    } else {
        qmlWarning(this) << QStringLiteral("Nmea file not found") + fileName;
        if (m_active) {
            // With no reader, nothing could answer a pending request, so both flags are reset.
            m_active = false;
            m_singleUpdatePending = false;
            emit activeChanged();
        }
    }

    if (supportedPositioningMethods() != supported)
        emit supportedPositioningMethodsChanged();
}

void PositionSource::socketConnected()
{
    if (!m_nmeaSocket)
        return;
    const bool wasValid = isValid();
    const PositioningMethods supported = supportedPositioningMethods();
    releaseFile();
    // A platform source may have been installed while the socket was connecting; the stream
    // replaces it.
    releaseStreamSource();

    // Real-time mode passes data on as it arrives, which suits a live connection.
    auto source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, this);
    source->setDevice(m_nmeaSocket.get());
    m_source = source;
    m_streamKind = StreamKind::Socket;
    connectStreamSource(source);
    setPosition(source->lastKnownPosition());
    // Starts if regular updates were already on, or if start() was called while there was no
    // source to start.
    if ((m_active && !m_singleUpdatePending) || m_startWhenConnected)
        QTimer::singleShot(0, this, &PositionSource::start);
    m_startWhenConnected = false;

    if (supportedPositioningMethods() != supported)
        emit supportedPositioningMethodsChanged();
    // The source became valid only now when there was no platform source meanwhile.
    if (isValid() != wasValid)
        emit validityChanged();
}

void PositionSource::socketError(QAbstractSocket::SocketError error)
{
    // Also forgets a start waiting for this connection. The error code was passed by value, so it
    // outlives the socket.
    releaseSocket();
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        m_sourceError = ClosedError;
        break;
    case QAbstractSocket::SocketAccessError:
        m_sourceError = AccessError;
        break;
    case QAbstractSocket::UnknownSocketError:
        m_sourceError = UnknownSourceError;
        break;
    // Other failures, such as a refused connection, share one error value, so the log names the
    // exact cause.
    default:
        qmlWarning(this) << QStringLiteral("Connection failed! QAbstractSocket::SocketError ")
                + QLatin1String(QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error));
        m_sourceError = SocketError;
        break;
    }
    // Sent for each failure, even if the error is the same as the last one.
    emit sourceErrorChanged();
}
