/*
 * Answers network requests without a network. FuzzManager runs its route inside createRequest and
 * hands the bytes to a FuzzReply, which queues its signals and serves reads from its own copy. The
 * caller must let the event loop run before the reply finishes.
 */
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstring>
#include <functional>

// A network access manager whose replies come from memory: every request gets status 200 and the body
// that `route` gives for its URL, delivered through the event loop as a real reply would.
class FuzzReply : public QNetworkReply
{
public:
    FuzzReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
        const QByteArray &body, QObject *parent)
        : QNetworkReply(parent)
        , m_body(body)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("OK"));
        setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        open(QIODevice::ReadOnly);
        // Queued because the caller can connect to the reply only after it is returned; signals
        // sent from the constructor would be lost. With this as the context, a reply deleted
        // earlier drops the call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_body.isEmpty())
                    emit readyRead();
                setFinished(true);
                emit finished();
            },
            Qt::QueuedConnection);
    }

    // Skips the unread body; the queued call still reports the finish.
    void abort() override { m_offset = m_body.size(); }
    bool isSequential() const override { return true; }
    // Adds the base class's count, since QIODevice may already hold bytes in its buffer that
    // m_offset has passed.
    qint64 bytesAvailable() const override { return m_body.size() - m_offset + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maximum) override
    {
        const qint64 count = qMin(maximum, m_body.size() - m_offset);
        std::memcpy(data, m_body.constData() + m_offset, static_cast<size_t>(count));
        m_offset += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

class FuzzManager : public QNetworkAccessManager
{
public:
    std::function<QByteArray(const QUrl &)> route;

protected:
    QNetworkReply *createRequest(
        Operation operation, const QNetworkRequest &request, QIODevice *outgoing) override
    {
        if (outgoing)
            outgoing->readAll();
        return new FuzzReply(operation, request, route ? route(request.url()) : QByteArray(), this);
    }
};
