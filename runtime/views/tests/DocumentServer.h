/*
 * Serves from the Qt event loop: a connection gathers its bytes in m_requests until the header is
 * whole, gets one reply looked up in m_bodies, and is closed. A body must be registered with
 * serve() before its path is asked for, and the event loop has to run for a reply to go out.
 */
#pragma once

// A small HTTP peer on 127.0.0.1 for the map tests: answers GET of the paths it was given with their
// bodies, anything else with 404.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class DocumentServer : public QTcpServer
{
public:
    DocumentServer()
    {
        // Port 0 lets the system pick a free port, so test programs running side by side don't
        // collide; url() reads the choice back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void serve(const QString &path, const QByteArray &body) { m_bodies.insert(path, body); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so they are joined per socket until the blank
        // line that ends the header. The reference ends with the remove() below.
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /a.json HTTP/1.1" splits into three words, and the second, /a.json, has to equal a
        // served path exactly.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromUtf8(words.at(1)) : QString();
        m_requests.remove(socket);
        const bool known = m_bodies.contains(path);
        const QByteArray body = known ? m_bodies.value(path) : QByteArray("not here");
        socket->write((known ? QByteArray("HTTP/1.1 200 OK\r\n") : QByteArray("HTTP/1.1 404 Not Found\r\n"))
            + "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes only after the reply waiting in the socket's buffer has been written.
        socket->disconnectFromHost();
    }

    QHash<QString, QByteArray> m_bodies;
    QHash<QTcpSocket *, QByteArray> m_requests;
};
