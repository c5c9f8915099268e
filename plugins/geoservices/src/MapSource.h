#pragma once

#include <QtLocation/private/qgeomaptype_p.h>

#include <QByteArray>
#include <QGeoRectangle>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

// One map type the provider offers: its style, texts, flags and map id, where its tiles come from, its
// copyright, extent and zoom range. The engine tells the kinds apart by their class.
class MapSource : public QObject
{
    Q_OBJECT

public:
    MapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description, bool mobile,
        bool night, int mapId, const QString &url, const QString &copyrightText,
        const QString &copyrightImageUrl, const QGeoRectangle &extent, double minimumZoomLevel,
        double maximumZoomLevel, QObject *parent = nullptr);

    struct MapStyleName
    {
        const char *name;
        QGeoMapType::MapStyle style;
    };
    static const MapStyleName mapStyles[11];

    static const QByteArray pngSignature;
    static const QByteArray jpegSignature;
    static const QByteArray gifSignature;

    static QGeoMapType::MapStyle mapStyle(const QString &name);
    static bool isResourceUrl(const QUrl &url);
    static bool isLocalSource(const QUrl &url);
    static bool isLocalSource(const QString &text);
    static QString toLocalFile(const QUrl &url);
    static QUrl toLocalUrl(const QString &path);
    static QString imageFormat(const QByteArray &data);
    static bool isWebMercator(int wkid);
    static bool compareMapType(const QGeoMapType &a, const QGeoMapType &b);

    // Whether the source covers any of `rectangle`; a source without an extent covers everything.
    bool intersects(const QGeoRectangle &rectangle) const;
    // Loaded from `m_CopyrightImageUrl` on first use; null when that fails.
    QImage &copyrightImage();

    bool m_Debug = false;
    QGeoMapType::MapStyle m_Style;
    QString m_Name;
    QString m_Description;
    bool m_Mobile;
    bool m_Night;
    int m_MapId;
    QString m_Url;
    QString m_CopyrightText;
    QString m_CopyrightImageUrl;
    QImage m_CopyrightImage;
    QGeoRectangle m_Extent;
    double m_MinimumZoomLevel;
    double m_MaximumZoomLevel;
    bool m_Local;
};
