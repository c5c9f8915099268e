/*
 * Puts a script-friendly face on the Qt socket that a subclass supplies through socket(). State,
 * addresses, ports and errors are read from that socket at each call, and its signals are
 * forwarded as the change signals QML binds to. Incoming bytes go from onReadyRead() to
 * dataReceived, while outgoing script values pass through toData() before they are written. Only
 * the text encoding and the list of signal connections are kept here.
 */
#include "AbstractSocket.h"

#include "NetworkAddress.h"
#include "SocketReadPath.h"
#include "StringUtility.h"

#include <QDebug>
#include <QQmlInfo>

namespace {

// Script handlers read datagrams one signal at a time, far slower than a sender on the same machine can
// write them: with the system's default receive buffer (about 200 KB) a burst of a few hundred short
// datagrams is dropped by the kernel before the handler gets to them. Bound UDP sockets ask for more
// (the system caps it at its own maximum); a larger buffer never holds back a datagram.
constexpr int abstractSocketUdpReceiveBuffer = 8 * 1024 * 1024;

} // namespace

// No signals are connected here, because socket() is still pure virtual at this point. A subclass
// can call connectSignals() once its own socket exists.
AbstractSocket::AbstractSocket(QObject *parent)
    : QObject(parent)
{ }

QHostAddress AbstractSocket::hostAddress(const QJSValue &value)
{
    if (value.isNull() || value.isUndefined())
        return QHostAddress();

    if (value.isString()) {
        QHostAddress address;
        if (!address.setAddress(value.toString()))
            return QHostAddress();
        return address;
    }

    if (value.isQObject()) {
        // The cast gives null for any other kind of object, which then falls through to the
        // warning.
        if (auto networkAddress = qobject_cast<NetworkAddress *>(value.toQObject()))
            return networkAddress->hostAddress();
        qWarning() << Q_FUNC_INFO << "Not an NetworkAddress:" << value.toString();
        return QHostAddress();
    }

    qWarning() << Q_FUNC_INFO << "Not a storing or QObject:" << value.toString();
    return QHostAddress();
}

// Stores every connection it makes, replacing the previous list. Call disconnectSignals() before
// connecting again: otherwise the old handles are lost and each Qt signal is forwarded twice.
void AbstractSocket::connectSignals()
{
    QAbstractSocket *qtSocket = socket();
    m_connections = {
        connect(qtSocket, &QAbstractSocket::hostFound, this, &AbstractSocket::remoteChanged),
        connect(qtSocket, &QAbstractSocket::connected, this,
            [this] {
                // The peer's address and its port have separate change signals, so both are needed
                // for bindings to read them again.
                emit remoteChanged();
                emit remotePortChanged();
            }),
        connect(qtSocket, &QAbstractSocket::disconnected, this,
            [this] {
                emit remoteChanged();
                emit remotePortChanged();
            }),
        connect(qtSocket, &QAbstractSocket::stateChanged, this, &AbstractSocket::stateChanged),
        connect(qtSocket, &QAbstractSocket::errorOccurred, this, &AbstractSocket::errorChanged),
        connect(qtSocket, &QIODevice::readyRead, this, &AbstractSocket::onReadyRead),
    };
}

// Removes the stored connections by handle, so connections that others made to the same Qt socket
// stay in place.
void AbstractSocket::disconnectSignals()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void AbstractSocket::onReadyRead()
{
    // The encoding is passed at each call, so a change to it takes effect with the next read.
    SocketReadPath::readStream(
        *socket(), m_textEncoding, [this](const QVariant &data) { emit dataReceived(data); });
}

bool AbstractSocket::isValid() const
{
    return socket()->isValid();
}

AbstractSocket::SocketState AbstractSocket::state() const
{
    // The cast relies on SocketState using the same numbers as Qt's enum; SocketError depends on
    // this too.
    return static_cast<SocketState>(socket()->state());
}

NetworkAddress *AbstractSocket::localAddress() const
{
    return NetworkAddress::fromHostAddress(socket()->localAddress());
}

quint16 AbstractSocket::localPort() const
{
    return socket()->localPort();
}

QString AbstractSocket::remoteName() const
{
    return socket()->peerName();
}

NetworkAddress *AbstractSocket::remoteAddress() const
{
    return NetworkAddress::fromHostAddress(socket()->peerAddress());
}

quint16 AbstractSocket::remotePort() const
{
    return socket()->peerPort();
}

AbstractSocket::SocketError AbstractSocket::error() const
{
    return static_cast<SocketError>(socket()->error());
}

QString AbstractSocket::errorString() const
{
    return socket()->errorString();
}

bool AbstractSocket::textMode() const
{
    return socket()->isTextModeEnabled();
}

void AbstractSocket::setTextMode(bool textMode)
{
    if (textMode == socket()->isTextModeEnabled())
        return;
    // Qt refuses (with a warning) while the socket is not open.
    socket()->setTextModeEnabled(textMode);
    // The flag is read back so that a refused change is not announced.
    if (socket()->isTextModeEnabled() == textMode)
        emit textModeChanged();
}

void AbstractSocket::setTextEncoding(TextEncoding textEncoding)
{
    if (textEncoding == m_textEncoding)
        return;
    m_textEncoding = textEncoding;
    emit textEncodingChanged();
}

void AbstractSocket::connectToHost(const QString &hostName, quint16 port, int mode, int protocol)
{
    socket()->connectToHost(hostName, port, QIODevice::OpenMode(mode),
        static_cast<QAbstractSocket::NetworkLayerProtocol>(protocol));
}

void AbstractSocket::disconnectFromHost()
{
    socket()->disconnectFromHost();
}

void AbstractSocket::close()
{
    socket()->close();
}

bool AbstractSocket::bind(const QJSValue &address, quint16 port, int mode)
{
    // No address means every local interface. This is settled before the conversion, since
    // hostAddress() returns the null address for a missing value and for unreadable text alike,
    // and the latter must fail instead of binding everywhere.
    QHostAddress hostAddress(QHostAddress::Any);
    if (!address.isNull() && !address.isUndefined()) {
        hostAddress = AbstractSocket::hostAddress(address);
        if (hostAddress.isNull()) {
            qDebug() << Q_FUNC_INFO << "Invalid address:" << address.toString();
            return false;
        }
    }

    qDebug() << Q_FUNC_INFO << hostAddress.toString() << port;
    const bool bound = socket()->bind(hostAddress, port, QAbstractSocket::BindMode(mode));
    if (!bound) {
        // Announced by hand, so that bindings on error and errorString read the reason for the
        // failed bind.
        emit errorChanged();
        return false;
    }
    // The option needs an existing system socket, hence after the bind. The buffer is only ever
    // raised: one of 200 KB leads to a request for 8388608 bytes, while one already that large is
    // left alone.
    if (socket()->socketType() == QAbstractSocket::UdpSocket
        && socket()->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt()
            < abstractSocketUdpReceiveBuffer)
        socket()->setSocketOption(
            QAbstractSocket::ReceiveBufferSizeSocketOption, abstractSocketUdpReceiveBuffer);
    return true;
}

QByteArray AbstractSocket::toData(const QJSValue &data) const
{
    // Strings are taken first because a QVariant would also turn them into bytes, but without
    // regard to m_textEncoding.
    if (data.isString())
        return StringUtility::toStringData(data.toString(), m_textEncoding);

    const QVariant variant = data.toVariant();
    // This accepts more than byte arrays: the number 5, for example, is sent as the single
    // character "5".
    if (variant.canConvert<QByteArray>())
        return variant.toByteArray();

    qWarning() << Q_FUNC_INFO << "Unsupported variant type:" << variant;
    return QByteArray();
}

void AbstractSocket::sendData(const QJSValue &data)
{
    if (textMode()) {
        if (!data.isString()) {
            qmlWarning(this) << "Unable to send non-text data when textMode is enabled";
            return;
        }
        // The newline ends the line for the receiver, so an empty string still sends one byte.
        socket()->write(toData(data) + '\n');
        return;
    }

    const QByteArray bytes = toData(data);
    // Unsupported values come back from toData() as an empty array, so nothing is written for
    // them.
    if (!bytes.isEmpty())
        socket()->write(bytes);
}
