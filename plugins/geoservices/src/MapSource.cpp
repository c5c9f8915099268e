#include "MapSource.h"

#include <QDebug>

const MapSource::MapStyleName MapSource::mapStyles[11] = {
    { "StreetMap", QGeoMapType::StreetMap },
    { "SatelliteMapDay", QGeoMapType::SatelliteMapDay },
    { "SatelliteMapNight", QGeoMapType::SatelliteMapNight },
    { "TerrainMap", QGeoMapType::TerrainMap },
    { "HybridMap", QGeoMapType::HybridMap },
    { "TransitMap", QGeoMapType::TransitMap },
    { "GrayStreetMap", QGeoMapType::GrayStreetMap },
    { "PedestrianMap", QGeoMapType::PedestrianMap },
    { "CarNavigationMap", QGeoMapType::CarNavigationMap },
    { "CycleMap", QGeoMapType::CycleMap },
    { "CustomMap", QGeoMapType::CustomMap },
};

const QByteArray MapSource::pngSignature = QByteArrayLiteral("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A");
const QByteArray MapSource::jpegSignature = QByteArrayLiteral("\xFF\xD8\xFF");
const QByteArray MapSource::gifSignature = QByteArrayLiteral("GIF8");

MapSource::MapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description,
    bool mobile, bool night, int mapId, const QString &url, const QString &copyrightText,
    const QString &copyrightImageUrl, const QGeoRectangle &extent, double minimumZoomLevel,
    double maximumZoomLevel, QObject *parent)
    : QObject(parent)
    , m_Style(style)
    , m_Name(name)
    , m_Description(description)
    , m_Mobile(mobile)
    , m_Night(night)
    , m_MapId(mapId)
    , m_Url(url)
    , m_CopyrightText(copyrightText)
    , m_CopyrightImageUrl(copyrightImageUrl)
    , m_Extent(extent)
    , m_MinimumZoomLevel(minimumZoomLevel < 0 ? 0 : minimumZoomLevel)
    , m_MaximumZoomLevel(maximumZoomLevel < 0 ? 19 : maximumZoomLevel)
    , m_Local(isLocalSource(url))
{ }

// Tries the table of names first, ignoring case, then reads the text as a number. So "terrainmap"
// gives TerrainMap and "7" gives the style with value 7, while "0", "-3", "200" or an unknown name
// falls through to CustomMap.
QGeoMapType::MapStyle MapSource::mapStyle(const QString &name)
{
    for (const MapStyleName &row : mapStyles) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.style;
    }
    bool ok = false;
    const int value = name.toInt(&ok);
    // Above 127 no value is a style: the style type holds no more.
    if (ok && value > 0 && value <= 127)
        return QGeoMapType::MapStyle(value);
    return QGeoMapType::CustomMap;
}

bool MapSource::isResourceUrl(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0;
}

bool MapSource::isLocalSource(const QUrl &url)
{
    return url.isLocalFile() || isResourceUrl(url) || url.scheme().isEmpty();
}

bool MapSource::isLocalSource(const QString &text)
{
    return isLocalSource(QUrl(text, QUrl::TolerantMode));
}

QString MapSource::toLocalFile(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    // Dropping three characters removes "qrc" and keeps the colon, the form Qt's file classes
    // take: "qrc:/img/a.png" becomes ":/img/a.png".
    if (isResourceUrl(url))
        return url.toString().mid(3);
    if (url.scheme().isEmpty())
        return url.path(QUrl::FullyDecoded);
    qWarning() << Q_FUNC_INFO << "Not a local url" << url.scheme() << url;
    return QString();
}

QUrl MapSource::toLocalUrl(const QString &path)
{
    if (!path.startsWith(QLatin1Char(':')))
        return QUrl::fromLocalFile(path);
    return QUrl(QStringLiteral("qrc:///") + path.mid(2));
}

QString MapSource::imageFormat(const QByteArray &data)
{
    if (data.startsWith(pngSignature))
        return QStringLiteral("png");
    if (data.startsWith(jpegSignature))
        return QStringLiteral("jpg");
    if (data.startsWith(gifSignature))
        return QStringLiteral("gif");
    return QString();
}

bool MapSource::isWebMercator(int wkid)
{
    return wkid == 3857 || wkid == 102100 || wkid == 102113;
}

bool MapSource::compareMapType(const QGeoMapType &a, const QGeoMapType &b)
{
    // Strict less-than on lowercased names, as sorting needs; names that differ only in case count
    // as equal.
    return a.name().toLower() < b.name().toLower();
}

bool MapSource::intersects(const QGeoRectangle &rectangle) const
{
    // An unset or empty rectangle on either side cannot rule the source out, so the answer is then
    // true.
    if (m_Extent.isValid() && !m_Extent.isEmpty() && rectangle.isValid() && !rectangle.isEmpty())
        return m_Extent.intersects(rectangle);
    return true;
}

QImage &MapSource::copyrightImage()
{
    // A failed load leaves the image null, so the next call tries again. A remote URL yields an
    // empty path and is not fetched.
    if (m_CopyrightImage.isNull() && !m_CopyrightImageUrl.isEmpty()) {
        const QString path = toLocalFile(QUrl(m_CopyrightImageUrl));
        if (!path.isEmpty())
            m_CopyrightImage.load(path);
    }
    return m_CopyrightImage;
}
