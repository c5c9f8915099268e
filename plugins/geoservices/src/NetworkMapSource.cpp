/*
 * Splits the tile URL template once, in the constructor, into literal text and numbered
 * placeholders, so that url() only has to join the parts for each tile. The same parts also give
 * m_UrlTemplate, the readable %1 to %4 form, which url() does not use.
 */
#include "NetworkMapSource.h"

#include <QtLocation/private/qgeotilespec_p.h>

NetworkMapSource::NetworkMapSource(QGeoMapType::MapStyle style, const QString &name,
    const QString &description, bool mobile, bool night, int mapId, const QString &url,
    const QString &copyrightText, const QString &copyrightImageUrl, const QGeoRectangle &extent,
    double minimumZoomLevel, double maximumZoomLevel, QObject *parent)
    : MapSource(style, name, description, mobile, night, mapId, url, copyrightText, copyrightImageUrl, extent,
        minimumZoomLevel, maximumZoomLevel, parent)
{
    QString source = m_Url;
    // Any "${" marks the URL as a template; otherwise the tile path is added with the row (y)
    // before the column (x).
    if (!source.contains(QLatin1String("${")))
        source += QStringLiteral("/tile/${z}/${y}/${x}");
    m_HasToken = source.contains(QLatin1String("${token}"));

    static const QLatin1String placeholders[]
        = { QLatin1String("${z}"), QLatin1String("${x}"), QLatin1String("${y}"), QLatin1String("${token}") };
    int from = 0;
    // `from` is where the pending literal text starts and `at` the place examined. "a/${z}/b"
    // gives "a/", marker 1 and "/b"; an unknown name such as "${q}" matches nothing and stays in
    // the text.
    for (int at = 0; at < source.size();) {
        int marker = 0;
        for (int i = 0; i < 4 && !marker; ++i) {
            if (source.midRef(at).startsWith(placeholders[i]))
                marker = i + 1;
        }
        if (!marker) {
            ++at;
            continue;
        }
        if (at > from)
            m_Parts.append({ source.mid(from, at - from), 0 });
        m_Parts.append({ QString(), marker });
        at += placeholders[marker - 1].size();
        from = at;
    }
    if (from < source.size())
        m_Parts.append({ source.mid(from), 0 });
    // In "%%1" only "%1" is replaced, so marker 3 becomes "%3".
    for (const Part &part : qAsConst(m_Parts))
        m_UrlTemplate += part.marker ? QStringLiteral("%%1").arg(part.marker) : part.text;
}

QUrl NetworkMapSource::url(const QGeoTileSpec &tileSpec, const QString &token) const
{
    QString text;
    for (const Part &part : m_Parts) {
        switch (part.marker) {
        case 0:
            text += part.text;
            break;
        case 1:
            text += QString::number(tileSpec.zoom());
            break;
        case 2:
            text += QString::number(tileSpec.x());
            break;
        case 3:
            text += QString::number(tileSpec.y());
            break;
        case 4:
            if (m_HasToken)
                text += token;
            break;
        }
    }
    return QUrl(text, QUrl::TolerantMode);
}
