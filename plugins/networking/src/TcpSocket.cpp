#include "TcpSocket.h"

#include <QDebug>

void RefusingTcpSocket::refuse(QAbstractSocket::SocketError error, const QString &text)
{
    // Closed first: a handler of the error may connect again, and must find the new connection kept.
    abort();
    setSocketError(error);
    setErrorString(text);
    emit errorOccurred(error);
}

TcpSocket::TcpSocket(QObject *parent)
    : AbstractSocket(parent)
{
    connectSignals();
}

TcpSocket::~TcpSocket()
{
    // Destroying the socket aborts a connection, which must not reach a half-destroyed wrapper.
    disconnectSignals();
}

void TcpSocket::onReadyRead()
{
    AbstractSocket::onReadyRead();
    // The unfinished last line waits in the socket for its end; a peer that never sends one must not
    // fill memory.
    if (m_socket.isTextModeEnabled() && m_socket.bytesAvailable() > kMaximumLineLength
        && !m_socket.canReadLine()) {
        qWarning() << Q_FUNC_INFO << "Line longer than" << kMaximumLineLength << "bytes from"
                   << m_socket.peerName() << m_socket.peerPort();
        m_socket.refuse(QAbstractSocket::SocketResourceError,
            QStringLiteral("Line longer than %1 bytes without a line end: connection closed")
                .arg(kMaximumLineLength));
    }
}
