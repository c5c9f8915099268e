#pragma once

#include "AbstractSocket.h"

#include <QTcpSocket>

// The owned Qt socket, able to end a connection with an error of the wrapper's own: Qt keeps the error
// and its text protected, and reports them through the same properties and signal as its own.
class RefusingTcpSocket : public QTcpSocket
{
    Q_OBJECT

public:
    using QTcpSocket::QTcpSocket;

    // Drops the connection with everything received and not yet sent, then reports the error.
    void refuse(QAbstractSocket::SocketError error, const QString &text);
};

class TcpSocket : public AbstractSocket
{
    Q_OBJECT

public:
    // In text mode, the most received data that may wait for its line end; a peer that sends more
    // without one is disconnected with ErrorSocketResource.
    static constexpr qint64 kMaximumLineLength = 1024 * 1024;

    explicit TcpSocket(QObject *parent = nullptr);
    ~TcpSocket() override;

    QAbstractSocket *socket() override { return &m_socket; }
    const QAbstractSocket *socket() const override { return &m_socket; }

protected slots:
    void onReadyRead() override;

private:
    RefusingTcpSocket m_socket;
};
