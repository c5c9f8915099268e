/*
 * Builds the map source of a tile package and tells whether a source is one. The constructor fills
 * each text from the first place that has it: the catalogue entry, the side file, the package, and
 * for name and description the path. Each step writes only to a member that is still empty, so the
 * order of the blocks is the order of precedence. The zoom range comes from the package alone.
 */
#include "TilePackageMapSource.h"

#include "Utility.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

TilePackageMapSource::TilePackageMapSource(QGeoMapType::MapStyle style, const QString &name,
    const QString &description, bool mobile, bool night, int mapId, const QString &source,
    const QString &copyrightText, const QString &copyrightImageUrl, const QGeoRectangle &extent,
    QObject *parent)
    : MapSource(style, name, description, mobile, night, mapId, source, copyrightText, copyrightImageUrl,
        extent, -1, -1, parent)
    , m_Package(false)
{
    if (m_Local)
        m_Path = toLocalFile(QUrl(source));

    if (!m_Path.isEmpty()) {
        // baseName() stops at the first dot, so "harbour.north.tpk" looks for "harbour.maptype".
        const QFileInfo info(m_Path);
        const QVariantMap mapType
            = Utility::readJson(info.dir().filePath(info.baseName() + QStringLiteral(".maptype")));
        if (m_Name.isEmpty())
            m_Name = mapType.value(QStringLiteral("name")).toString();
        if (m_Description.isEmpty())
            m_Description = mapType.value(QStringLiteral("description")).toString();
        if (m_CopyrightText.isEmpty())
            m_CopyrightText = mapType.value(QStringLiteral("copyrightText")).toString();
        if (m_CopyrightImageUrl.isEmpty())
            m_CopyrightImageUrl = mapType.value(QStringLiteral("copyrightImage")).toString();
    }

    // Open before the lines below, which read the package's title, texts, extent and levels.
    m_Package.open(m_Path);

    if (m_Name.isEmpty())
        m_Name = m_Package.m_Title;
    if (m_Name.isEmpty())
        m_Name = QFileInfo(m_Path).baseName();
    if (m_Description.isEmpty())
        m_Description = m_Package.m_Description;
    if (m_Description.isEmpty())
        m_Description = m_Path;
    if (m_CopyrightText.isEmpty())
        m_CopyrightText = m_Package.m_CopyrightText;
    // An extent given by the catalogue entry wins; an empty or invalid one on the package's side
    // is not copied.
    if ((!m_Extent.isValid() || m_Extent.isEmpty()) && m_Package.m_Extent.isValid()
        && !m_Package.m_Extent.isEmpty())
        m_Extent = m_Package.m_Extent;
    m_MinimumZoomLevel = m_Package.m_MinLevel;
    m_MaximumZoomLevel = m_Package.m_MaxLevel;
}

bool TilePackageMapSource::isTilePackage(const QString &source)
{
    if (!isLocalSource(source)) {
        qWarning() << Q_FUNC_INFO << "Non local source" << source;
        return false;
    }
    const QFileInfo info(toLocalFile(QUrl(source)));
    // A file counts by its suffix alone, in either case; its content is not looked at. A folder
    // needs an entry named "v101".
    if (info.isFile())
        return info.suffix().compare(QLatin1String("tpk"), Qt::CaseInsensitive) == 0;
    if (info.isDir())
        return QDir(info.filePath()).exists(QStringLiteral("v101"));
    return false;
}
