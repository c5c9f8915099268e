/*
 * Decides through a lock which process is the first instance and carries messages from later ones
 * to it. The lock's holder runs a local server; a process that fails to get the lock is a client,
 * which sends one string and waits for the acknowledgement. Lock and socket share a name derived
 * from the id, so instances must use the same id to meet.
 */
#include "qtlocalpeer.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace SharedTools {

namespace {

// A name fit for a socket and a file: the id's hash with the user's name, so two users' instances
// never meet.
QString peerName(const QString &appId)
{
    const QByteArray user = qgetenv("USER").isEmpty() ? qgetenv("USERNAME") : qgetenv("USER");
    // The null byte keeps id and user apart: "ab" with "c" must not hash like "a" with "bc".
    const QByteArray hash = QCryptographicHash::hash(appId.toUtf8() + '\0' + user, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("qtsingleapp-") + QString::fromLatin1(hash.left(16));
}

const char peerAck[] = "ack";

} // namespace

QtLocalPeer::QtLocalPeer(QObject *parent, const QString &appId)
    : QObject(parent)
    , m_id(appId)
    , m_socketName(peerName(appId))
    , m_lock(m_socketName)
{
}

bool QtLocalPeer::isClient()
{
    if (m_server)
        return false;
    if (!m_lock.tryLock())
        return true;
    // The lock is ours: a socket left by an instance that crashed is stale.
    QLocalServer::removeServer(m_socketName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failure is only logged: holding the lock already makes this process the first instance.
    if (!m_server->listen(m_socketName))
        qWarning("QtSingleApplication: cannot listen on %s", qPrintable(m_socketName));
    connect(m_server, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString &message, int timeout)
{
    // In the first instance this call also starts the server, through isClient(), and nothing is
    // sent.
    if (!isClient())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(timeout))
        return false;
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // The stream writes the length ahead of the text, which lets the receiver recognise a partial
    // message.
    stream << message;
    socket.write(payload);
    if (!socket.waitForBytesWritten(timeout))
        return false;
    // The first instance answers once it has the whole message.
    while (socket.bytesAvailable() < qint64(sizeof(peerAck) - 1)) {
        // The timeout applies to each wait, not to the whole call.
        if (!socket.waitForReadyRead(timeout))
            return false;
    }
    return socket.read(sizeof(peerAck) - 1) == peerAck;
}

void QtLocalPeer::receiveConnection()
{
    QLocalSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A message may arrive in several pieces, so each connection collects its own until the socket
    // is destroyed.
    auto buffer = new QByteArray;
    connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        QDataStream stream(*buffer);
        // Reading restarts from the first byte with each piece; while the text is incomplete the
        // commit fails and the next readyRead tries again.
        stream.startTransaction();
        QString message;
        stream >> message;
        if (!stream.commitTransaction())
            return;
        // The answer goes out before the signal, so the sender does not wait for what the signal's
        // receivers do.
        socket->write(peerAck, sizeof(peerAck) - 1);
        socket->flush();
        socket->disconnectFromServer();
        emit messageReceived(message);
    });
}

} // namespace SharedTools
