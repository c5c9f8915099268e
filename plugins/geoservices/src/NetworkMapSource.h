#pragma once

#include "MapSource.h"

#include <QVector>

class QGeoTileSpec;

// A map source whose tiles come from a URL template with the placeholders ${z}, ${x}, ${y} and
// ${token}; a bare service URL gets "/tile/${z}/${y}/${x}".
class NetworkMapSource : public MapSource
{
    Q_OBJECT

public:
    NetworkMapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description,
        bool mobile, bool night, int mapId, const QString &url, const QString &copyrightText,
        const QString &copyrightImageUrl, const QGeoRectangle &extent, double minimumZoomLevel,
        double maximumZoomLevel, QObject *parent = nullptr);

    QUrl url(const QGeoTileSpec &tileSpec, const QString &token) const;

    // The template with %1 (zoom), %2 (x), %3 (y) and %4 (token) in place of the placeholders.
    QString m_UrlTemplate;
    bool m_HasToken = false;

private:
    // The template as literal text and placeholders, so that only the placeholders are filled: a percent
    // escape of the URL itself (%2F) is no marker.
    struct Part
    {
        QString text;
        int marker; // 0 for text, else 1 to 4
    };
    QVector<Part> m_Parts;
};
