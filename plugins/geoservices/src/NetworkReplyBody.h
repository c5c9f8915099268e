#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ContentDecoder;
class QNetworkReply;

// The body of a network reply of the provider, read as it arrives and bounded: a compressed body is
// inflated here (the engines ask for compression themselves, see ContentDecoder) and counted as it
// inflates. Past the bound, or on damaged compressed data, the reply is aborted and error() says why.
class NetworkReplyBody : public QObject
{
    Q_OBJECT

public:
    NetworkReplyBody(QNetworkReply *reply, qint64 maximum, QObject *parent = nullptr);
    ~NetworkReplyBody() override;

    // The whole body, what is left read now; empty after a refusal.
    QByteArray take();
    // "Response larger than <maximum> bytes", or why compressed data could not be read; empty while the
    // body is within its bound.
    QString error() const { return m_error; }

private:
    void read();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maximum;
    std::unique_ptr<ContentDecoder> m_decoder;
    QByteArray m_body;
    QString m_error;
};
