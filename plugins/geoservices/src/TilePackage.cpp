/*
 * Reads metadata and single map tiles from a tile package, which is either an unpacked folder or a
 * zip archive. Opening a package settles its root, then reads the metadata, because the map name
 * found there decides the layer folder, and last the tiling configuration in that folder. A tile
 * request picks the bundle covering its row and column, looks up the tile's offset in the bundle's
 * index and reads a four-byte length followed by the image bytes. The bundle used last stays open
 * for the next request, and file access branches on whether the package is zipped.
 */
#include "TilePackage.h"

#include "Utility.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QGeoCoordinate>
#include <QtEndian>

namespace {

// Folder name used when the service description gives no usable map name.
const QString layersName = QStringLiteral("Layers");

// Bundles hold 128 rows by 128 columns, whatever the packet size says.
constexpr int bundleMask = ~127;

// An index of 5 * P * P + 32 bytes stays within the read bound up to this packet size.
constexpr qint64 maximumPacketSize = 3663;

// A missing element gives an empty string, because a null QDomElement has no text. Callers that
// convert to a number then get 0.
QString elementText(const QDomElement &parent, const char *name)
{
    return parent.firstChildElement(QLatin1String(name)).text();
}

} // namespace

TilePackage::TilePackage(bool debug, QObject *parent)
    : QObject(parent)
    , m_Debug(debug)
    , m_ZipPackage(debug)
{ }

TilePackage::~TilePackage()
{
    close();
}

// Returns false both for a path that is no file or folder and for an unreadable configuration, but
// only the first leaves m_Path empty. In the second case the package counts as open, so a repeated
// call with the same path returns true without reading.
bool TilePackage::open(const QString &path)
{
    // An empty path names no package, also while none is open.
    if (!path.isEmpty() && path == m_Path)
        return true;
    // Closing comes before the reset, because closeBundle() tests m_Zipped to pick the file to
    // close and the reset clears that flag.
    close();
    resetDescription();
    // cleanPath() drops a trailing slash, with which fileName() and baseName() would be empty for
    // a folder.
    m_FileInfo.setFile(QDir::cleanPath(path));
    if (m_FileInfo.isDir()) {
        m_Zipped = false;
        m_RootDir.setPath(path);
    } else if (!m_FileInfo.isFile()) {
        qWarning() << Q_FUNC_INFO << "Not a file:" << path;
        return false;
    } else {
        if (!m_ZipPackage.open(path))
            qWarning() << Q_FUNC_INFO << "Unable to open package:" << path;
        m_Zipped = true;
        // Paths under an empty root are the archive's entry names.
        m_RootDir.setPath(QString());
    }
    // Set before anything is read, since packageFilePath() returns an empty path as long as m_Path
    // is empty.
    m_Path = path;
    readMetaData();
    // With the default map name this is v101/Layers below the root.
    m_LayerDir.setPath(m_RootDir.filePath(QStringLiteral("v101/") + m_MapName));
    if (readConfiguration()) {
        if (m_Debug) {
            qDebug() << Q_FUNC_INFO << "storageFormat:" << m_StorageFormat << "tileFormat:" << m_TileFormat
                     << "packetSize:" << m_PacketSize;
        }
        return true;
    }
    qWarning() << Q_FUNC_INFO << "Unable to read configuration:" << m_LayerDir.path();
    return false;
}

// Clearing the path makes the next open() read again even for the same package. The description
// keeps its values until open() resets it.
void TilePackage::close()
{
    m_Path.clear();
    // In an archive the bundle is an entry of the zip, so it is closed before the archive.
    closeBundle();
    m_ZipPackage.close();
}

// Without this, values the next package lacks would carry over from the previous one: the
// thumbnail is loaded only while it is empty, and the map name is replaced only if one is found.
void TilePackage::resetDescription()
{
    m_MapName.clear();
    m_Zipped = false;
    m_RootDir.setPath(QString());
    m_LayerDir.setPath(QString());
    m_ThumbnailData.clear();
    m_TileFormat.clear();
    m_StorageFormat.clear();
    m_PacketSize = 0;
    m_Title.clear();
    m_Author.clear();
    m_Comments.clear();
    m_Description.clear();
    m_CopyrightText.clear();
    m_Extent = QGeoRectangle();
    m_Wkid = -1;
    m_Wkt.clear();
    m_TileCols = -1;
    m_TileRows = -1;
    m_MinLevel = 9999;
    m_MaxLevel = -1;
}

QString TilePackage::packageFilePath(const QString &name) const
{
    // Without a package there is nothing to read, least of all relative to the working folder.
    if (m_Path.isEmpty())
        return QString();
    return m_RootDir.filePath(name);
}

// For an archive this closes the open bundle as a side effect; for a folder the bundle stays open.
QByteArray TilePackage::readFile(const QString &path, int maxSize)
{
    if (m_Zipped)
        return readPackageFile(path, maxSize);
    return Utility::readFile(path, maxSize);
}

QByteArray TilePackage::readPackageFile(const QString &path, int maxSize)
{
    // Reading another entry ends the bundle's entry: close the bundle so the next tile opens it again.
    if (m_Zipped && !m_BundlePath.isEmpty())
        closeBundle();
    return m_ZipPackage.readFile(path, maxSize);
}

QVariantMap TilePackage::readJson(const QString &path)
{
    return Utility::parseJson(readFile(path, -1));
}

// Loaded on first request and kept until open() resets the description. An empty result is not
// remembered, so a package without a thumbnail is searched again on the next call.
QByteArray TilePackage::thumbnailData()
{
    if (m_ThumbnailData.isEmpty())
        m_ThumbnailData = readFile(packageFilePath(QStringLiteral("qelvoinfo/thumbnail/thumbnail.png")), -1);
    return m_ThumbnailData;
}

QVariantMap TilePackage::mapServiceInfo()
{
    return readJson(packageFilePath(QStringLiteral("servicedescriptions/mapserver/mapserver.json")));
}

// baseName() stops at the first dot, so /maps/city.v2.zip leads to /maps/city.iteminfo. The side
// file lies outside the archive and is read from disk even for a zipped package.
QVariantMap TilePackage::packageItemInfo() const
{
    const QString path = m_FileInfo.dir().filePath(m_FileInfo.baseName() + QStringLiteral(".iteminfo"));
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << path;
    return Utility::readJson(path);
}

// Fills only the texts that are still empty, so values set earlier win, while the extent is always
// replaced. False means the XML was null; a document without the expected root gives empty texts
// and zero coordinates and still returns true.
bool TilePackage::readItemInfo()
{
    const QString path = packageFilePath(QStringLiteral("qelvoinfo/iteminfo.xml"));
    const QDomDocument document = Utility::parseXml(readFile(path, -1));
    if (document.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null XML content:" << path;
        return false;
    }
    const QDomElement root = document.firstChildElement(QStringLiteral("QELVO_ItemInformation"));
    if (m_Title.isEmpty())
        m_Title = elementText(root, "title");
    if (m_Description.isEmpty())
        m_Description = elementText(root, "description");
    if (m_CopyrightText.isEmpty())
        m_CopyrightText = elementText(root, "accessinformation");
    const QDomElement extent = root.firstChildElement(QStringLiteral("extent"));
    const double xmin = elementText(extent, "xmin").toDouble();
    const double ymin = elementText(extent, "ymin").toDouble();
    const double xmax = elementText(extent, "xmax").toDouble();
    const double ymax = elementText(extent, "ymax").toDouble();
    // QGeoCoordinate takes the latitude first, and the rectangle wants its top left and bottom
    // right corners, hence ymax with xmin and then ymin with xmax.
    m_Extent = QGeoRectangle(QGeoCoordinate(ymax, xmin), QGeoCoordinate(ymin, xmax));
    return true;
}

// On unreadable XML this returns before it touches a field. After a fresh open() the packet size
// is then still 0, tileOffset() rejects every record and tiles come back empty.
bool TilePackage::readConfiguration()
{
    const QString path = m_LayerDir.filePath(QStringLiteral("conf.xml"));
    const QDomDocument document = Utility::parseXml(readFile(path, -1));
    if (document.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null XML content:" << path;
        return false;
    }
    // The inverted range lets the first level set both ends: levels 0, 1 and 2 give 0 to 2. A
    // configuration without levels keeps 9999 and -1.
    m_MinLevel = 9999;
    m_MaxLevel = -1;
    const QDomElement cacheInfo = document.firstChildElement(QStringLiteral("CacheInfo"));
    const QDomElement tileCacheInfo = cacheInfo.firstChildElement(QStringLiteral("TileCacheInfo"));
    const QDomElement spatialReference = tileCacheInfo.firstChildElement(QStringLiteral("SpatialReference"));
    // An absent number reads as 0 here, which differs from the -1 that resetDescription() sets for
    // the spatial reference and the tile size.
    m_Wkid = elementText(spatialReference, "WKID").toInt();
    m_Wkt = elementText(spatialReference, "WKT");
    m_TileCols = elementText(tileCacheInfo, "TileCols").toInt();
    m_TileRows = elementText(tileCacheInfo, "TileRows").toInt();
    const QString lodInfo = QStringLiteral("LODInfo");
    for (QDomElement lod
         = tileCacheInfo.firstChildElement(QStringLiteral("LODInfos")).firstChildElement(lodInfo);
         !lod.isNull(); lod = lod.nextSiblingElement(lodInfo)) {
        const int level = elementText(lod, "LevelID").toInt();
        m_MinLevel = qMin(m_MinLevel, level);
        m_MaxLevel = qMax(m_MaxLevel, level);
    }
    m_TileFormat
        = elementText(cacheInfo.firstChildElement(QStringLiteral("TileImageInfo")), "CacheTileFormat");
    const QDomElement storageInfo = cacheInfo.firstChildElement(QStringLiteral("CacheStorageInfo"));
    m_StorageFormat = elementText(storageInfo, "StorageFormat");
    m_PacketSize = elementText(storageInfo, "PacketSize").toInt();
    return true;
}

bool TilePackage::readMetaData()
{
    const QVariantMap itemInfo = packageItemInfo();
    m_Title = itemInfo.value(QStringLiteral("title")).toString();
    m_Description = itemInfo.value(QStringLiteral("description")).toString();
    m_CopyrightText = itemInfo.value(QStringLiteral("accessInformation")).toString();

    readItemInfo();

    const QVariantMap serviceInfo = mapServiceInfo();
    const QVariantMap contents = serviceInfo.value(QStringLiteral("contents")).toMap();
    const QString documentInfoKey = QStringLiteral("documentInfo");
    // The document information and the map name may sit inside the contents or at the top level;
    // the one inside the contents wins.
    const QVariantMap documentInfo = contents.contains(documentInfoKey)
        ? contents.value(documentInfoKey).toMap()
        : serviceInfo.value(documentInfoKey).toMap();
    const QString mapNameKey = QStringLiteral("mapName");
    if (contents.contains(mapNameKey))
        m_MapName = contents.value(mapNameKey).toString();
    else if (serviceInfo.contains(mapNameKey))
        m_MapName = serviceInfo.value(mapNameKey).toString();
    // The map name is one folder of the package: it never leads out of it.
    if (m_MapName.contains(QLatin1Char('/')) || m_MapName.contains(QLatin1Char('\\'))
        || m_MapName == QLatin1String("..") || m_MapName == QLatin1String(".")) {
        qWarning() << Q_FUNC_INFO << "Ignored map name:" << m_MapName;
        m_MapName.clear();
    }
    if (m_MapName.isEmpty())
        m_MapName = layersName;
    if (m_Title.isEmpty())
        m_Title = documentInfo.value(QStringLiteral("Title")).toString();
    if (m_Description.isEmpty())
        m_Description = contents.value(QStringLiteral("description")).toString();
    if (m_CopyrightText.isEmpty())
        m_CopyrightText = contents.value(QStringLiteral("copyrightText")).toString();
    m_Author = documentInfo.value(QStringLiteral("Author")).toString();
    m_Comments = documentInfo.value(QStringLiteral("Comments")).toString();

    // The last fallback keeps the suffix, so /maps/city.zip is titled city.zip.
    if (m_Title.isEmpty())
        m_Title = m_FileInfo.fileName();
    if (m_Debug) {
        qDebug() << Q_FUNC_INFO << "\n\ttitle:" << m_Title << "\n\tdescription:" << m_Description
                 << "\n\tcopyrightText:" << m_CopyrightText;
    }
    return true;
}

// Makes the bundle covering the tile the current one and loads its index. The bundle fields are
// set only once the index is read and the bundle is open, so a failure leaves m_BundlePath empty
// and the next request tries again.
bool TilePackage::openBundle(int level, int row, int column)
{
    // Clearing the low seven bits rounds down to a multiple of 128: row 300 gives 256 and column
    // 1000 gives 896.
    const int bundleRow = row & bundleMask;
    const int bundleColumn = column & bundleMask;
    // The level is decimal with at least two digits, row and column are hexadecimal with at least
    // four: level 9, row 300 and column 1000 give _alllayers/L09/R0100C0380.
    const QString bundleName = QStringLiteral("_alllayers/L%1/R%2C%3")
                                   .arg(level, 2, 10, QLatin1Char('0'))
                                   .arg(bundleRow, 4, 16, QLatin1Char('0'))
                                   .arg(bundleColumn, 4, 16, QLatin1Char('0'));
    const QString bundlePath = m_LayerDir.filePath(bundleName + QStringLiteral(".bundle"));
    if (bundlePath == m_BundlePath)
        return true;
    closeBundle();

    const QString indexPath = m_LayerDir.filePath(bundleName + QStringLiteral(".bundlx"));
    // The packet size comes from the configuration: past the read bound no index is read (nor computed).
    const qint64 packetSize = qAbs(qint64(m_PacketSize));
    // Five bytes for each record plus 32 more: a packet size of 128 needs 5 * 128 * 128 + 32 =
    // 81952 bytes.
    const qint64 indexSize = packetSize <= maximumPacketSize ? 5 * packetSize * packetSize + 32 : -1;
    QByteArray index;
    if (indexSize >= 0 && indexSize <= ZipPackage::MaximumReadSize) {
        if (m_Zipped) {
            // An archive entry shorter than asked comes with a zero tail, which would read as offsets:
            // take the whole entry and require the full index.
            index = readFile(indexPath, -1);
            // Surplus bytes are dropped because the check below demands the exact size.
            if (index.size() >= indexSize)
                index.truncate(int(indexSize));
        } else {
            index = readFile(indexPath, int(indexSize));
        }
    }
    // An index size of -1 fails here too, since no byte array has that size.
    if (index.size() != indexSize) {
        if (m_Debug)
            qCritical() << Q_FUNC_INFO << "Error reading index data:" << indexPath;
        return false;
    }

    // The bundle is opened after the index is read: in an archive, reading the index entry would
    // end the bundle's entry.
    if (m_Zipped) {
        if (!m_ZipPackage.openFile(bundlePath)) {
            if (m_Debug)
                qCritical() << Q_FUNC_INFO << "Error opening zip bundle:" << bundlePath;
            return false;
        }
    } else {
        m_BundleFile.setFileName(bundlePath);
        if (!m_BundleFile.open(QIODevice::ReadOnly)) {
            if (m_Debug)
                qCritical() << Q_FUNC_INFO << "Error opening bundle:" << bundlePath;
            return false;
        }
    }
    m_BundleIndex = index;
    m_BundlePath = bundlePath;
    m_BundleRow = bundleRow;
    m_BundleColumn = bundleColumn;
    return true;
}

// An empty m_BundlePath marks that no bundle is open; openBundle() and readPackageFile() rely on
// it.
void TilePackage::closeBundle()
{
    if (m_Zipped)
        m_ZipPackage.closeCurrentFile();
    else
        m_BundleFile.close();
    m_BundlePath.clear();
    m_BundleIndex.clear();
}

qint64 TilePackage::tileOffset(int level, int row, int column)
{
    qint64 record = -1;
    if (openBundle(level, row, column)) {
        // Records run column by column. With a packet size of 128, row 300 and column 1000 lie at
        // 44 and 104 within their bundle, so the record is 104 * 128 + 44 = 13356.
        record = (qint64(column) - m_BundleColumn) * m_PacketSize + (qint64(row) - m_BundleRow);
        // The record lies in the index data only for the packet size the bundle was written with.
        if (record >= qint64(m_PacketSize) * m_PacketSize)
            record = -1;
    }
    if (record < 0) {
        if (m_Debug)
            qCritical() << Q_FUNC_INFO << "Error opening bundle: Level" << level << "Row" << row << "Col"
                        << column;
        return -1;
    }
    // Records start 16 bytes into the index, so record 13356 begins at byte 16 + 5 * 13356 =
    // 66796.
    const auto *bytes = reinterpret_cast<const uchar *>(m_BundleIndex.constData() + 16 + 5 * record);
    // The offset is a 40-bit little-endian number, with the fifth byte supplying bits 32 to 39. It
    // cannot turn negative, which keeps -1 free as the failure value.
    return qint64(qFromLittleEndian<quint32>(bytes)) | (qint64(bytes[4]) << 32);
}

// The length is stored directly before the tile's data, so reading it moves the bundle to that
// data. Nothing else may read from the package between this call and the data read in readTile().
qint64 TilePackage::tileLength(int level, int row, int column)
{
    const qint64 offset = tileOffset(level, row, column);
    if (offset < 0) {
        if (m_Debug) {
            qCritical() << Q_FUNC_INFO << "Error getting offset:" << level << "Row" << row << "Col" << column
                        << "Offset" << offset;
        }
        return -1;
    }
    if (m_Zipped) {
        if (!m_ZipPackage.seekCurrentFile(quint64(offset))) {
            qCritical() << Q_FUNC_INFO << "Package seek error:" << offset;
            return -1;
        }
    } else if (!m_BundleFile.seek(offset)) {
        qCritical() << Q_FUNC_INFO << "Local seek error:" << offset;
        return -1;
    }
    char bytes[4];
    const qint64 read = m_Zipped ? m_ZipPackage.readCurrentFile(bytes, 4) : m_BundleFile.read(bytes, 4);
    if (read < 4) {
        qCritical() << Q_FUNC_INFO << "Tile length read error" << read << "@" << offset;
        return -1;
    }
    // The length is signed: a stored value with the top bit set comes out negative, and readTile()
    // treats it as a failure.
    return qFromLittleEndian<qint32>(bytes);
}

QByteArray TilePackage::readTile(int level, int row, int column, const QByteArray &emptyTile)
{
    const qint64 length = tileLength(level, row, column);
    if (length < 0) {
        if (m_Debug) {
            qCritical() << Q_FUNC_INFO << "Error getting length: Level" << level << "Row" << row << "Col"
                        << column << "Length" << length;
        }
        return QByteArray();
    }
    if (length == 0)
        return emptyTile;
    // The length comes from the bundle: allocate only what a tile can be and the bundle can hold.
    if (length > ZipPackage::MaximumReadSize) {
        qCritical() << Q_FUNC_INFO << "Tile length out of range:" << length << "Level" << level << "Row"
                    << row << "Col" << column;
        return QByteArray();
    }
    // The position is already at the tile's data, so size minus position is what the bundle still
    // holds. An archive entry skips this check and depends on the read count below.
    if (!m_Zipped && length > m_BundleFile.size() - m_BundleFile.pos()) {
        qCritical() << Q_FUNC_INFO << "Tile data past the end of the bundle:" << length << "@"
                    << m_BundleFile.pos();
        return QByteArray();
    }
    // The buffer starts with undefined contents, so it is returned only if the read filled its
    // whole length.
    QByteArray data(int(length), Qt::Uninitialized);
    const qint64 read = m_Zipped ? m_ZipPackage.readCurrentFile(data.data(), int(length))
                                 : m_BundleFile.read(data.data(), length);
    if (read != length) {
        qCritical() << Q_FUNC_INFO << "Tile data read error" << read << "of" << length;
        return QByteArray();
    }
    return data;
}

// The shared tiles are empty until this has run, so callers invoke it before they use them.
void TilePackage::initializeStaticTiles()
{
    // Resources linked from a static library are not registered on their own, so this happens
    // before the first resource path is read. The local static limits it to once per process.
    static const bool resourcesReady = [] {
        Q_INIT_RESOURCE(TerrikGeoServices);
        return true;
    }();
    Q_UNUSED(resourcesReady)
    initializeStaticTile(
        QStringLiteral(":/Terrik/NullTile.png"), m_NullTileData, m_NullTileFormat, m_NullTileImage);
    initializeStaticTile(
        QStringLiteral(":/Terrik/ErrorTile.png"), m_ErrorTileData, m_ErrorTileFormat, m_ErrorTileImage);
}

// Loaded data is kept, so repeated calls cost one test, while a tile that came back empty is tried
// again. The format is taken from the path's suffix, here png, and not from the bytes.
void TilePackage::initializeStaticTile(const QString &path, QByteArray &data, QString &format, QImage &image)
{
    if (!data.isEmpty())
        return;
    data = Utility::readFile(path, -1);
    format = QFileInfo(path).suffix();
    image = QImage::fromData(data);
}
