#pragma once

#include <QByteArray>
#include <QGeoRoutingManagerEngine>
#include <QGeoServiceProvider>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Sends route requests to the route-solving web service, one GET per request.
class TerrikGeoRoutingManagerEngine : public QGeoRoutingManagerEngine
{
    Q_OBJECT

public:
    // Until it names a real service, the solve URL answers nothing: its host is under ".invalid".
    static const QString kSolveUrl;

    TerrikGeoRoutingManagerEngine(
        const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString);

    QGeoRouteReply *calculateRoute(const QGeoRouteRequest &request) override;

    QByteArray userAgent() const { return m_UserAgent; }
    QString token() const { return m_Token; }
    QNetworkAccessManager *networkAccessManager() const { return m_NetworkAccessManager; }

    // The request's waypoints, latitude first: "10,20; 11.5,21".
    static QString stopsText(const QGeoRouteRequest &request);

private slots:
    void replyFinished();
    void replyError(QGeoRouteReply::Error errorCode, const QString &errorString);

private:
    QNetworkAccessManager *m_NetworkAccessManager;
    QByteArray m_UserAgent;
    QString m_Token;
};
