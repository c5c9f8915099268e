/*
 * Plays the server side of HTTP on the test's own event loop. A new connection ties its socket to
 * readRequest(), which waits for a complete request, records it in `requests` and replies from
 * `answers`. The test has to call listen() before baseUrl(), which needs the port, and must keep
 * events running for replies to go out.
 */
#pragma once

// A cloud build service on 127.0.0.1 for the build tool's tests: each request gets the next body of
// `answers` (the last one repeats); "drop" closes the connection without an answer. Requests are kept
// whole (request line, headers and body).
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

class CloudService : public QTcpServer
{
public:
    struct Request
    {
        QString method;
        QUrl url;
        QByteArray head;
        QByteArray body;
        QString query(const QString &key) const
        {
            return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
        }
    };

    QStringList answers;
    QList<Request> requests;

    CloudService()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied here.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString baseUrl() const { return QString("http://127.0.0.1:%1/api").arg(serverPort()); }

private:
    void readRequest(QTcpSocket *socket)
    {
        // peek() leaves the bytes in the socket, so a request arriving in pieces is seen from its
        // start at the next readyRead.
        const QByteArray data = socket->peek(16 * 1024 * 1024);
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = data.left(end);
        int length = 0;
        for (const QByteArray &line : head.split('\n')) {
            // The header name with its colon is 15 characters long, and trimmed() removes the
            // carriage return left by the split. Without this header the length stays 0.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        // With the headers ending at 100 and a 12-byte body, 116 bytes are needed, 4 of them for
        // the blank line.
        if (data.size() < end + 4 + length)
            return;
        // Discards what was peeked, so the same request isn't recorded twice.
        socket->readAll();
        Request request;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        request.method = QString::fromLatin1(requestLine.value(0));
        request.url = QUrl(QString::fromLatin1(requestLine.value(1)));
        request.head = head;
        request.body = data.mid(end + 4, length);
        requests << request;
        // With an empty list value(0) gives an empty body, still sent with status 200.
        const QString body = answers.size() > 1 ? answers.takeFirst() : answers.value(0);
        if (body == "drop") {
            socket->abort();
        } else {
            const QByteArray bytes = body.toUtf8();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                          "Content-Length: "
                + QByteArray::number(bytes.size()) + "\r\n\r\n" + bytes);
            // Closes after the pending bytes are written, unlike abort() above, which drops the
            // connection at once.
            socket->disconnectFromHost();
        }
    }
};
