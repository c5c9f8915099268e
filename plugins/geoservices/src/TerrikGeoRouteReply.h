#pragma once

#include <QGeoRouteReply>
#include <QNetworkReply>
#include <QPointer>

class NetworkReplyBody;

// The answer to one route request. A JSON object finishes it; which of its members become routes is not
// settled yet, so the route list stays empty.
class TerrikGeoRouteReply : public QGeoRouteReply
{
    Q_OBJECT

public:
    // A service's answer is JSON of a few kilobytes; what is far larger is refused as it arrives.
    static constexpr qint64 MaximumAnswerBytes = 16 * 1024 * 1024;

    TerrikGeoRouteReply(
        QNetworkReply *networkReply, const QGeoRouteRequest &request, QObject *parent = nullptr);
    ~TerrikGeoRouteReply() override;

    void abort() override;

    // Null once it has been handled or aborted.
    QNetworkReply *networkReply() const { return m_NetworkReply.data(); }

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply::NetworkError error);

private:
    void releaseNetworkReply();

    // Guarded: the engine's network access manager may delete it first when the engine goes.
    QPointer<QNetworkReply> m_NetworkReply;
    NetworkReplyBody *m_Body = nullptr;
};
