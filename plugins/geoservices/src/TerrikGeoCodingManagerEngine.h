#pragma once

#include <QByteArray>
#include <QGeoCodingManagerEngine>
#include <QGeoServiceProvider>
#include <QString>

class QNetworkAccessManager;

// Geocodes addresses and reverse-geocodes coordinates through the geocoding web service: one GET per
// request, answered by a TerrikGeoCodeReply.
class TerrikGeoCodingManagerEngine : public QGeoCodingManagerEngine
{
    Q_OBJECT

public:
    // Until it names a real service, the default answers nothing: its host is under ".invalid".
    static const QString kDefaultServiceUrl;

    TerrikGeoCodingManagerEngine(
        const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString);

    QGeoCodeReply *geocode(const QGeoAddress &address, const QGeoShape &bounds) override;
    QGeoCodeReply *geocode(const QString &address, int limit, int offset, const QGeoShape &bounds) override;
    QGeoCodeReply *reverseGeocode(const QGeoCoordinate &coordinate, const QGeoShape &bounds) override;

    bool debug() const { return m_Debug; }
    QString serviceUrl() const { return m_ServiceUrl; }
    QByteArray userAgent() const { return m_UserAgent; }
    QNetworkAccessManager *networkAccessManager() const { return m_NetworkAccessManager; }

    // Exactly as many digits as read back to the same number: 6 significant digits put a point tens of
    // metres off.
    static QString coordinateText(double value);

private slots:
    void replyFinished();
    void replyError(QGeoCodeReply::Error errorCode, const QString &errorString);

private:
    QGeoCodeReply *sendRequest(const QUrl &url, int operation);

    QNetworkAccessManager *m_NetworkAccessManager;
    QByteArray m_UserAgent;
    bool m_Debug = false;
    QString m_ServiceUrl;
};
