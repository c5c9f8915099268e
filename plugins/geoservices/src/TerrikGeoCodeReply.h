#pragma once

#include <QGeoCodeReply>
#include <QGeoLocation>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>

class NetworkReplyBody;

class TerrikGeoCodingManagerEngine;

// The answer to one geocoding request: the service's candidates, or its one reverse-geocoding result.
class TerrikGeoCodeReply : public QGeoCodeReply
{
    Q_OBJECT

public:
    // A service's answer is JSON of a few kilobytes; what is far larger is refused as it arrives.
    static constexpr qint64 MaximumAnswerBytes = 16 * 1024 * 1024;

    enum OperationType { GeocodeOperation = 0, ReverseGeocodeOperation = 1 };

    TerrikGeoCodeReply(QNetworkReply *networkReply, OperationType operation, QObject *parent = nullptr);
    ~TerrikGeoCodeReply() override;

    void abort() override;

    TerrikGeoCodingManagerEngine *engine() const;
    // Null once it has been handled or aborted.
    QNetworkReply *networkReply() const { return m_NetworkReply.data(); }
    OperationType operation() const { return m_Operation; }

private slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply::NetworkError error);

private:
    QGeoLocation parseReverseGeocode(const QJsonObject &object) const;
    QGeoLocation parseCandidate(const QJsonObject &candidate) const;
    void releaseNetworkReply();
    bool debug() const;

    // Guarded: the engine's network access manager may delete it first when the engine goes.
    QPointer<QNetworkReply> m_NetworkReply;
    NetworkReplyBody *m_Body = nullptr;
    OperationType m_Operation;
};
