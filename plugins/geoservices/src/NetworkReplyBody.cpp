#include "NetworkReplyBody.h"

#include "ContentDecoder.h"

#include <QNetworkReply>

NetworkReplyBody::NetworkReplyBody(QNetworkReply *reply, qint64 maximum, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_maximum(maximum)
{
    connect(reply, &QIODevice::readyRead, this, &NetworkReplyBody::read);
}

NetworkReplyBody::~NetworkReplyBody() = default;

QByteArray NetworkReplyBody::take()
{
    read();
    return m_error.isEmpty() ? std::move(m_body) : QByteArray();
}

void NetworkReplyBody::read()
{
    if (!m_reply || !m_error.isEmpty())
        return;
    // A request that names its encodings is left as it came by Qt, compressed or not: inflated here.
    if (!m_decoder) {
        const bool named = m_reply->request().hasRawHeader("Accept-Encoding");
        m_decoder
            = std::make_unique<ContentDecoder>(named ? m_reply->rawHeader("Content-Encoding") : QByteArray());
    }
    const bool going = m_decoder->decode(m_reply->readAll(), [this](const QByteArray &piece) {
        if (m_body.size() + qint64(piece.size()) > m_maximum)
            return false;
        m_body += piece;
        return true;
    });
    if (going)
        return;
    m_error = m_decoder->isDamaged()
        ? QStringLiteral("Response damaged: its %1 compressed data cannot be read")
              .arg(QString::fromLatin1(m_reply->rawHeader("Content-Encoding")))
        : QStringLiteral("Response larger than %1 bytes").arg(m_maximum);
    m_body.clear();
    // Reports the end (cancelled) to the reply's users, which find the error here.
    m_reply->abort();
}
