/*
 * Finds single tiles in a compact tile package and hands back their bytes. Opening settles the
 * root, reads the descriptive metadata for the map name, and with it locates the layer folder and
 * its tiling configuration. A tile request then runs down a chain: the bundle is opened or taken
 * from the cache, the index gives an offset, the length is read there, and the data follows it.
 * The lower steps share one open bundle and one read position, so each relies on the step before.
 * How bytes are fetched is chosen per bundle and may change while it is open.
 */
#include "TilePackage.h"

#include "Utility.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QGeoCoordinate>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

const QString layersName = QStringLiteral("Layers");

// Bundles hold 128 rows by 128 columns, whatever the packet size says.
constexpr int bundleMask = ~127;

// An index of 5 * P * P + 32 bytes stays within the read bound up to this packet size.
constexpr qint64 maximumPacketSize = 3663;
// At the bound, 5 * 3663 * 3663 + 32 is 67,087,877 bytes. Changing the packet size limit, the read
// bound or the cache size so that they no longer nest stops the build here.
static_assert(5 * maximumPacketSize * maximumPacketSize + 32 <= ZipPackage::MaximumReadSize
        && ZipPackage::MaximumReadSize <= TilePackage::BundleCacheSize,
    "the largest index fits the bundle cache");

// Bundles kept at most, whatever their size: a map view's bundles over a few levels, with room to spare.
constexpr size_t maximumCachedBundles = 64;

// How far ahead a deflated bundle read in order may skip before it is inflated instead: a few tiles.
constexpr qint64 maximumStreamedSkip = 64 * 1024;

// Read-ahead of a bundle read in place: far when reading on, about a tile after a jump.
constexpr qint64 sequentialReadAhead = 64 * 1024;
constexpr qint64 randomReadAhead = 4 * 1024;

// The largest file mapped: any on 64 bits; on 32 bits a few such files must still leave the process
// room, and a larger one is read through the file.
constexpr qint64 maximumMappedSize
    = sizeof(void *) >= 8 ? std::numeric_limits<qint64>::max() : qint64(512) * 1024 * 1024;

// Reads `size` bytes at `position` of the file, or fewer at its end; -1 on failure.
qint64 readAt(QFile &file, qint64 position, char *buffer, qint64 size)
{
#ifdef Q_OS_UNIX
    // Where off_t is narrower than 64 bits, a range ending past its limit skips pread() and goes
    // through QFile below, which takes 64-bit positions.
    if (sizeof(off_t) >= sizeof(qint64) || position + size <= std::numeric_limits<off_t>::max()) {
        qint64 done = 0;
        // pread() may deliver less than asked without being at the end, so the loop goes on until
        // the range is full, the file ends or an error comes.
        while (done < size) {
            const ssize_t read
                = ::pread(file.handle(), buffer + done, size_t(size - done), off_t(position + done));
            // A signal that arrives before any byte is read is no failure: the same range is asked
            // for again.
            if (read < 0 && errno == EINTR)
                continue;
            // An error after some bytes reports those bytes as a short read; -1 means that nothing
            // was read.
            if (read < 0)
                return done > 0 ? done : -1;
            if (read == 0)
                break;
            done += read;
        }
        return done;
    }
#endif
    // Unlike pread(), this moves the file's own position. Callers give an absolute position each
    // time, so nothing depends on where it is left.
    return file.seek(position) ? file.read(buffer, size) : -1;
}

} // namespace

// The source is left empty, so its destructor does not unmap the pages now owned here.
// loadBundle() needs this when it moves a finished bundle into the list.
TilePackage::Mapping::Mapping(Mapping &&other) noexcept
    : m_Data(std::exchange(other.m_Data, nullptr))
    , m_Size(std::exchange(other.m_Size, 0))
{ }

TilePackage::Mapping &TilePackage::Mapping::operator=(Mapping &&other) noexcept
{
    // Without this check, assigning a mapping to itself would unmap its pages before taking them
    // over.
    if (this != &other) {
        unmap();
        m_Data = std::exchange(other.m_Data, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
    }
    return *this;
}

bool TilePackage::Mapping::map(const QFile &file)
{
    // The old mapping goes first, so a failed call leaves data() null, which activateBundle()
    // takes as the sign to read through a file.
    unmap();
#ifdef Q_OS_UNIX
    // An empty file has nothing to map; the mapping outlives the file's handle.
    const qint64 size = file.size();
    // A file that is not open has the handle -1, and mmap() refuses a length of zero.
    if (file.handle() < 0 || size <= 0 || size > maximumMappedSize)
        return false;
    void *address = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, file.handle(), 0);
    if (address == MAP_FAILED)
        return false;
    m_Data = static_cast<const char *>(address);
    m_Size = size;
    return true;
#else
    // Without mmap() every call reports failure, and the bundles are read through QFile.
    Q_UNUSED(file)
    return false;
#endif
}

void TilePackage::Mapping::unmap()
{
#ifdef Q_OS_UNIX
    // munmap() needs the length that was mapped, which is why the size is kept and not asked of
    // the file again.
    if (m_Data)
        ::munmap(const_cast<char *>(m_Data), size_t(m_Size));
#endif
    m_Data = nullptr;
    m_Size = 0;
}

namespace {

// A missing element yields a null QDomElement whose text is empty, so callers need no check:
// absent text reads as an empty string and an absent integer as 0.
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

bool TilePackage::open(const QString &path)
{
    // An empty path names no package, also while none is open.
    if (!path.isEmpty() && path == m_Path)
        return true;
    // This has to come before resetDescription(): closeBundle() looks at m_Zipped to tell an
    // archive entry from a folder's file, and the reset sets it to false.
    close();
    resetDescription();
    m_FileInfo.setFile(QDir::cleanPath(path));
    if (m_FileInfo.isDir()) {
        // In a folder, package files are found below the path as it was given.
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
    // Set before any metadata is read, because packageFilePath() returns an empty path as long as
    // m_Path is empty.
    m_Path = path;
    // Must precede the layer folder, which is built from the map name found here; with the default
    // name it is "v101/Layers".
    readMetaData();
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

void TilePackage::close()
{
    m_Path.clear();
    // The open bundle goes before the cache and the mapping, since m_Bundle points into the list
    // and m_BundleBytes may point into mapped pages.
    closeBundle();
    clearBundleCache();
    m_ArchiveMapping.unmap();
    m_ArchiveFile.close();
    m_ZipPackage.close();
}

void TilePackage::resetDescription()
{
    m_MapName.clear();
    m_Zipped = false;
    m_RootDir.setPath(QString());
    m_LayerDir.setPath(QString());
    m_ThumbnailData.clear();
    m_TileFormat.clear();
    m_StorageFormat.clear();
    m_Antialiasing = false;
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
    // The lowest level starts above and the highest below the usual levels, so the first level
    // read replaces both. A minimum above the maximum means that no level has been read.
    m_MinLevel = 9999;
    m_MaxLevel = -1;
    m_OriginX = 0.0;
    m_OriginY = 0.0;
    m_Dpi = 0;
    m_LevelsOfDetail.clear();
}

QString TilePackage::packageFilePath(const QString &name) const
{
    // Without a package there is nothing to read, least of all relative to the working folder.
    if (m_Path.isEmpty())
        return QString();
    return m_RootDir.filePath(name);
}

QByteArray TilePackage::readFile(const QString &path, int maxSize)
{
    // The path is passed on unchanged: an entry name for an archive, a file system path for a
    // folder.
    if (m_Zipped)
        return readPackageFile(path, maxSize);
    return Utility::readFile(path, maxSize);
}

QByteArray TilePackage::readPackageFile(const QString &path, int maxSize)
{
    // Reading another entry ends a streamed bundle's entry: close the bundle so the next tile opens it
    // again. Other bundles are not entries held open.
    if (m_Zipped && m_BundleAccess == BundleAccess::Streamed)
        closeBundle();
    return m_ZipPackage.readFile(path, maxSize);
}

QVariantMap TilePackage::readJson(const QString &path)
{
    return Utility::parseJson(readFile(path, -1));
}

QByteArray TilePackage::thumbnailData()
{
    // An empty result is not remembered as an answer: a package without a thumbnail is searched
    // again at each call.
    if (m_ThumbnailData.isEmpty())
        m_ThumbnailData = readFile(packageFilePath(QStringLiteral("qelvoinfo/thumbnail/thumbnail.png")), -1);
    return m_ThumbnailData;
}

QVariantMap TilePackage::mapServiceInfo()
{
    return readJson(packageFilePath(QStringLiteral("servicedescriptions/mapserver/mapserver.json")));
}

QVariantMap TilePackage::packageItemInfo() const
{
    // baseName() stops at the first dot, so "city.v2.tpk" looks for "city.iteminfo" in the same
    // folder.
    const QString path = m_FileInfo.dir().filePath(m_FileInfo.baseName() + QStringLiteral(".iteminfo"));
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << path;
    return Utility::readJson(path);
}

bool TilePackage::readItemInfo()
{
    const QString path = packageFilePath(QStringLiteral("qelvoinfo/iteminfo.xml"));
    const QDomDocument document = Utility::parseXml(readFile(path, -1));
    if (document.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null XML content:" << path;
        return false;
    }
    const QDomElement root = document.firstChildElement(QStringLiteral("QELVO_ItemInformation"));
    // Only gaps are filled here, so a value already taken from the side file wins over the one
    // inside the package.
    if (m_Title.isEmpty())
        m_Title = elementText(root, "title");
    if (m_Description.isEmpty())
        m_Description = elementText(root, "description");
    if (m_CopyrightText.isEmpty())
        m_CopyrightText = elementText(root, "accessinformation");
    const QDomElement extent = root.firstChildElement(QStringLiteral("extent"));
    // A missing or unreadable bound reads as 0.0, not as NaN like the numbers in
    // readConfiguration().
    const double xmin = elementText(extent, "xmin").toDouble();
    const double ymin = elementText(extent, "ymin").toDouble();
    const double xmax = elementText(extent, "xmax").toDouble();
    const double ymax = elementText(extent, "ymax").toDouble();
    // QGeoCoordinate takes latitude before longitude, so y comes before x, and the rectangle wants
    // its top left corner first.
    m_Extent = QGeoRectangle(QGeoCoordinate(ymax, xmin), QGeoCoordinate(ymin, xmax));
    return true;
}

bool TilePackage::readConfiguration()
{
    const QString path = m_LayerDir.filePath(QStringLiteral("conf.xml"));
    const QDomDocument document = Utility::parseXml(readFile(path, -1));
    if (document.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null XML content:" << path;
        return false;
    }
    // Reset here as well as in open(), so that calling this method again does not mix old levels
    // into the new range.
    m_MinLevel = 9999;
    m_MaxLevel = -1;
    const QDomElement cacheInfo = document.firstChildElement(QStringLiteral("CacheInfo"));
    const QDomElement tileCacheInfo = cacheInfo.firstChildElement(QStringLiteral("TileCacheInfo"));
    const QDomElement spatialReference = tileCacheInfo.firstChildElement(QStringLiteral("SpatialReference"));
    // Once the XML is parsed, absent integers become 0, not the -1 that resetDescription() sets.
    // Only a document that does not parse makes this method fail.
    m_Wkid = elementText(spatialReference, "WKID").toInt();
    m_Wkt = elementText(spatialReference, "WKT");
    m_TileCols = elementText(tileCacheInfo, "TileCols").toInt();
    m_TileRows = elementText(tileCacheInfo, "TileRows").toInt();
    m_Dpi = elementText(tileCacheInfo, "DPI").toInt();
    const QDomElement origin = tileCacheInfo.firstChildElement(QStringLiteral("TileOrigin"));
    const auto number = [](const QDomElement &parent, const char *name) {
        bool ok = false;
        const double value = elementText(parent, name).toDouble(&ok);
        return ok ? value : std::numeric_limits<double>::quiet_NaN();
    };
    m_OriginX = number(origin, "X");
    m_OriginY = number(origin, "Y");
    m_LevelsOfDetail.clear();
    const QString lodInfo = QStringLiteral("LODInfo");
    for (QDomElement lod
         = tileCacheInfo.firstChildElement(QStringLiteral("LODInfos")).firstChildElement(lodInfo);
         !lod.isNull(); lod = lod.nextSiblingElement(lodInfo)) {
        const int level = elementText(lod, "LevelID").toInt();
        // Levels are kept in file order and not sorted: levels listed as 3, 0, 7 stay so, while
        // the range becomes 0 to 7.
        m_LevelsOfDetail.append({ level, number(lod, "Scale"), number(lod, "Resolution") });
        m_MinLevel = qMin(m_MinLevel, level);
        m_MaxLevel = qMax(m_MaxLevel, level);
    }
    const QDomElement imageInfo = cacheInfo.firstChildElement(QStringLiteral("TileImageInfo"));
    m_TileFormat = elementText(imageInfo, "CacheTileFormat");
    m_Antialiasing
        = elementText(imageInfo, "Antialiasing").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const QDomElement storageInfo = cacheInfo.firstChildElement(QStringLiteral("CacheStorageInfo"));
    m_StorageFormat = elementText(storageInfo, "StorageFormat");
    m_PacketSize = elementText(storageInfo, "PacketSize").toInt();
    return true;
}

bool TilePackage::readMetaData()
{
    // Sources are asked in order of precedence: the side file, the item information in the
    // package, then the service description. The title alone falls back to the file name at the
    // end.
    const QVariantMap itemInfo = packageItemInfo();
    m_Title = itemInfo.value(QStringLiteral("title")).toString();
    m_Description = itemInfo.value(QStringLiteral("description")).toString();
    m_CopyrightText = itemInfo.value(QStringLiteral("accessInformation")).toString();

    // The result is ignored, because a package without this file can still be described by the
    // sources that follow.
    readItemInfo();

    const QVariantMap serviceInfo = mapServiceInfo();
    const QVariantMap contents = serviceInfo.value(QStringLiteral("contents")).toMap();
    const QString documentInfoKey = QStringLiteral("documentInfo");
    // Both this object and the map name may stand inside "contents" or at the top level; the one
    // inside "contents" wins when its key is there, even if its value is empty.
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
        // Clearing the refused name lets the next step put the default folder name in its place.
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

    if (m_Title.isEmpty())
        m_Title = m_FileInfo.fileName();
    if (m_Debug) {
        qDebug() << Q_FUNC_INFO << "\n\ttitle:" << m_Title << "\n\tdescription:" << m_Description
                 << "\n\tcopyrightText:" << m_CopyrightText;
    }
    return true;
}

bool TilePackage::openBundle(int level, int row, int column)
{
    // Clearing the low seven bits gives the bundle's first row and column: row 300 becomes 256 and
    // column 1000 becomes 896.
    const int bundleRow = row & bundleMask;
    const int bundleColumn = column & bundleMask;
    // Neighbouring tiles mostly end here. The empty path is what marks that no bundle is open; the
    // level, row and column keep old values after closeBundle().
    if (!m_BundlePath.isEmpty() && level == m_BundleLevel && bundleRow == m_BundleRow
        && bundleColumn == m_BundleColumn)
        return true;
    // Closed before the list is touched, as loading may drop the very bundle that m_Bundle points
    // to.
    closeBundle();
    // Without a package there is no layer folder, and paths would lead into the working folder.
    if (m_Path.isEmpty())
        return false;

    const auto cached = std::find_if(m_Bundles.begin(), m_Bundles.end(), [&](const CachedBundle &bundle) {
        return bundle.level == level && bundle.row == bundleRow && bundle.column == bundleColumn;
    });
    // splice() relinks the list node without copying it, which makes the bundle the most recently
    // used and leaves its address as it was.
    if (cached != m_Bundles.end())
        m_Bundles.splice(m_Bundles.begin(), m_Bundles, cached);
    else if (!loadBundle(level, bundleRow, bundleColumn))
        return false;
    return activateBundle(m_Bundles.front());
}

bool TilePackage::loadBundle(int level, int bundleRow, int bundleColumn)
{
    // Level 5, row 256 and column 896 give "_alllayers/L05/R0100C0380": the level is decimal with
    // two digits, the row and column are hexadecimal with at least four.
    const QString bundleName = QStringLiteral("_alllayers/L%1/R%2C%3")
                                   .arg(level, 2, 10, QLatin1Char('0'))
                                   .arg(bundleRow, 4, 16, QLatin1Char('0'))
                                   .arg(bundleColumn, 4, 16, QLatin1Char('0'));
    const QString bundlePath = m_LayerDir.filePath(bundleName + QStringLiteral(".bundle"));
    const QString indexPath = m_LayerDir.filePath(bundleName + QStringLiteral(".bundlx"));
    // The packet size comes from the configuration: past the read bound no index is read (nor computed).
    const qint64 packetSize = qAbs(qint64(m_PacketSize));
    // Each record takes 5 bytes: a packet size of 128 gives 81,952 bytes. The value is widened to
    // 64 bits before qAbs(), so neither the sign change nor the product overflows.
    const qint64 indexSize = packetSize <= maximumPacketSize ? 5 * packetSize * packetSize + 32 : -1;
    QByteArray index;
    if (indexSize >= 0) {
        // Room is made for one more bundle before the index is read, so the list never passes the
        // limit. No bundle is open at this point, so none in use can be dropped.
        while (m_Bundles.size() >= maximumCachedBundles) {
            m_BundleCacheBytes -= m_Bundles.back().index.size() + m_Bundles.back().data.size();
            m_Bundles.pop_back();
        }
        makeRoom(indexSize);
        index = readIndex(indexPath, indexSize);
    }
    // This also catches a packet size over the bound: its index size of -1 never equals the size 0
    // of the empty array.
    if (index.size() != indexSize) {
        if (m_Debug)
            qCritical() << Q_FUNC_INFO << "Error reading index data:" << indexPath;
        return false;
    }

    CachedBundle bundle;
    bundle.level = level;
    bundle.row = bundleRow;
    bundle.column = bundleColumn;
    bundle.path = bundlePath;
    bundle.index = index;
    bundle.access = BundleAccess::File;
    // Each bundle of a folder has its own mapping, while stored archive entries share one of the
    // whole archive. If mapping fails, activateBundle() opens the file by its path.
    if (!m_Zipped && m_MemoryMapping) {
        QFile file(bundlePath);
        if (file.open(QIODevice::ReadOnly))
            bundle.mapping.map(file);
    }
    if (m_Zipped) {
        // Opened only to learn how the entry is stored, then closed again. activateBundle() opens
        // it anew if it has to be streamed.
        if (!m_ZipPackage.openFile(bundlePath)) {
            if (m_Debug)
                qCritical() << Q_FUNC_INFO << "Error opening zip bundle:" << bundlePath;
            return false;
        }
        const ZipPackage::Storage storage = m_ZipPackage.currentFileStorage();
        m_ZipPackage.closeCurrentFile();
        // Streaming works for any entry that opens, so it is the starting choice and stays in
        // force when the archive file itself cannot be opened.
        bundle.access = BundleAccess::Streamed;
        bundle.size = qint64(qMin(storage.size, quint64(std::numeric_limits<qint64>::max())));
        // A stored entry's bytes lie unchanged in the archive, so any tile is reached by adding
        // the entry's offset, without passing through the zip reader.
        if (storage.stored) {
            // Opened and mapped at the first stored bundle, then shared by later ones until
            // close().
            if (!m_ArchiveFile.isOpen()) {
                m_ArchiveFile.setFileName(m_Path);
                if (m_ArchiveFile.open(QIODevice::ReadOnly) && m_MemoryMapping)
                    m_ArchiveMapping.map(m_ArchiveFile);
            }
            if (m_ArchiveFile.isOpen()) {
                bundle.access = BundleAccess::File;
                bundle.offset = storage.offset;
            }
        } else {
            // Larger entries would take more than the cache, or than one read may: they stay streamed.
            bundle.inflatable = storage.deflated && bundle.size <= ZipPackage::MaximumReadSize
                && index.size() + bundle.size <= BundleCacheSize;
        }
    }
    // Counted only now that loading has succeeded. Inflated data is added later by
    // inflateBundle(), and whoever removes a bundle subtracts both sizes.
    m_BundleCacheBytes += bundle.index.size();
    m_Bundles.push_front(std::move(bundle));
    return true;
}

// Copies the cached bundle's way of access into the members that seekBundle() and readBundle()
// work with. The cached entry itself is not changed, so "File" there may become "Mapped" here.
bool TilePackage::activateBundle(CachedBundle &bundle)
{
    m_BundleAccess = bundle.access;
    m_BundleOffset = bundle.offset;
    m_BundleSize = bundle.size;
    m_BundlePosition = 0;
    m_TileFile = nullptr;
    // Bytes read ahead from the previous bundle must not be served for this one, as positions
    // count from the start of each bundle.
    m_ReadAhead.resize(0);
    m_ReadAheadStart = 0;
    m_BundleBytes = nullptr;
    switch (bundle.access) {
    case BundleAccess::File:
        if (m_Zipped && m_ArchiveMapping.data()) {
            // The entry's place comes from the archive: only what lies within the file is the bundle.
            const qint64 start = qMin(bundle.offset, m_ArchiveMapping.size());
            m_BundleAccess = BundleAccess::Mapped;
            m_BundleBytes = m_ArchiveMapping.data() + start;
            // With a mapped archive of 1,000 bytes, an entry said to start at 900 with 200 bytes
            // is cut to 100, so reads stay inside the mapping.
            m_BundleSize = qMin(bundle.size, m_ArchiveMapping.size() - start);
        } else if (m_Zipped) {
            // The offset and size copied above stay in force here, since the bundle is only a part
            // of the archive file.
            m_TileFile = &m_ArchiveFile;
        } else if (bundle.mapping.data()) {
            m_BundleAccess = BundleAccess::Mapped;
            m_BundleBytes = bundle.mapping.data();
            // loadBundle() leaves the size of a folder's bundle at 0, so it is taken from the
            // mapping here, or from the opened file below.
            m_BundleSize = bundle.mapping.size();
        } else {
            m_BundleFile.setFileName(bundle.path);
            if (!m_BundleFile.open(QIODevice::ReadOnly)) {
                if (m_Debug)
                    qCritical() << Q_FUNC_INFO << "Error opening bundle:" << bundle.path;
                m_BundleAccess = BundleAccess::None;
                return false;
            }
            m_TileFile = &m_BundleFile;
            m_BundleSize = m_BundleFile.size();
        }
        break;
    case BundleAccess::Inflated:
        // QByteArray shares its data, so this copies no tile bytes and keeps them alive for as
        // long as the bundle is open.
        m_BundleData = bundle.data;
        m_BundleBytes = m_BundleData.constData();
        break;
    case BundleAccess::Streamed:
        if (!m_ZipPackage.openFile(bundle.path)) {
            if (m_Debug)
                qCritical() << Q_FUNC_INFO << "Error opening zip bundle:" << bundle.path;
            m_BundleAccess = BundleAccess::None;
            return false;
        }
        break;
    // Neither is a way in which a bundle is cached, so there is nothing to open.
    case BundleAccess::Mapped:
    case BundleAccess::None:
        return false;
    }
    // The identity is set only after access has worked. On an earlier return m_BundlePath is still
    // empty, so the next request tries again instead of taking the bundle as open.
    m_Bundle = &bundle;
    m_BundleIndex = bundle.index;
    m_BundlePath = bundle.path;
    m_BundleLevel = bundle.level;
    m_BundleRow = bundle.row;
    m_BundleColumn = bundle.column;
    return true;
}

bool TilePackage::inflateBundle()
{
    CachedBundle &bundle = *m_Bundle;
    // Cleared before anything can fail: the bundle is inflated at most once while cached, and the
    // repeated call in seekBundle() cannot come back here.
    bundle.inflatable = false;
    // The open bundle is kept, as it is still in use here. The read below goes to m_ZipPackage
    // directly, because readPackageFile() would close this bundle and reset m_Bundle.
    makeRoom(bundle.size, &bundle);
    // The declared size bounds the buffer, and minizip delivers no more than the entry declares.
    QByteArray data = m_ZipPackage.readFile(bundle.path, -1);
    if (data.size() != bundle.size) {
        // Tiles before the damage may still read, as they always did.
        qWarning() << Q_FUNC_INFO << "Damaged bundle entry, read as it streams:" << bundle.path;
        // The failed read has used up the archive's open entry, so streaming starts again from the
        // first byte and the position has to agree.
        m_BundlePosition = 0;
        if (!m_ZipPackage.openFile(bundle.path))
            m_BundleAccess = BundleAccess::None;
        return false;
    }
    bundle.data = data;
    // Recorded in the cached bundle too, so opening it later needs no access to the archive.
    bundle.access = BundleAccess::Inflated;
    m_BundleCacheBytes += data.size();
    m_BundleData = data;
    m_BundleBytes = m_BundleData.constData();
    m_BundleAccess = BundleAccess::Inflated;
    return true;
}

QByteArray TilePackage::readIndex(const QString &path, qint64 size)
{
    // Keeps the size within what one read may take before it is narrowed to int.
    if (size > ZipPackage::MaximumReadSize)
        return QByteArray();
    if (!m_Zipped)
        return readFile(path, int(size));
    // An archive entry shorter than asked comes with a zero tail, which would read as offsets: require
    // the full index, and read no more than it of a longer entry.
    if (!m_ZipPackage.locateFile(path) || m_ZipPackage.currentFileSize() < size)
        return QByteArray();
    return readFile(path, int(size));
}

void TilePackage::makeRoom(qint64 bytes, const CachedBundle *keep)
{
    // Walks from the least recently used end. If 80 MiB are held and 30 more are wanted under the
    // 96 MiB limit, bundles go until at most 66 MiB remain. The open bundle must be closed or
    // passed as `keep`, or m_Bundle would dangle.
    auto bundle = m_Bundles.end();
    while (bundle != m_Bundles.begin() && m_BundleCacheBytes + bytes > BundleCacheSize) {
        --bundle;
        if (&*bundle == keep)
            continue;
        m_BundleCacheBytes -= bundle->index.size() + bundle->data.size();
        // erase() returns the element after the removed one, so the next decrement lands on the
        // next more recently used bundle.
        bundle = m_Bundles.erase(bundle);
    }
}

void TilePackage::clearBundleCache()
{
    m_Bundles.clear();
    m_BundleCacheBytes = 0;
}

// Ends the use of the open bundle but leaves it cached, with its index, mapping and inflated data,
// so opening it again is cheap. The shared archive file also stays open.
void TilePackage::closeBundle()
{
    if (m_Zipped)
        m_ZipPackage.closeCurrentFile();
    else
        m_BundleFile.close();
    m_BundlePath.clear();
    m_BundleIndex.clear();
    m_BundleData.clear();
    m_BundleBytes = nullptr;
    m_Bundle = nullptr;
    m_BundleAccess = BundleAccess::None;
    m_TileFile = nullptr;
}

bool TilePackage::seekBundle(qint64 position)
{
    switch (m_BundleAccess) {
    case BundleAccess::Streamed:
        // Reading on streams; a step back would start the entry again, and a long step ahead would
        // inflate what it skips: inflate the bundle once instead.
        if (m_Bundle->inflatable
            && (position < m_BundlePosition || position - m_BundlePosition > maximumStreamedSkip)) {
            // From position 100,000, a seek to 90,000 or to 170,000 inflates, while one to 120,000
            // goes on streaming. The access has changed or inflating is ruled out afterwards, so
            // the second call takes another way.
            inflateBundle();
            return seekBundle(position);
        }
        // The position is updated only after the seek succeeds.
        if (!m_ZipPackage.seekCurrentFile(quint64(position)))
            return false;
        m_BundlePosition = position;
        return true;
    case BundleAccess::File:
    case BundleAccess::Mapped:
    case BundleAccess::Inflated: {
        // Past the end leaves the position at the end, where reads deliver nothing.
        m_BundlePosition = qMin(position, m_BundleSize);
        return true;
    }
    case BundleAccess::None:
        break;
    }
    return false;
}

qint64 TilePackage::readFileBundle(char *buffer, qint64 size)
{
    if (size <= 0)
        return 0;
    // The buffer covers the range from m_ReadAheadStart up to, but not including, this end; only a
    // request that lies wholly inside it is served without a read.
    const qint64 aheadEnd = m_ReadAheadStart + m_ReadAhead.size();
    if (m_BundlePosition >= m_ReadAheadStart && m_BundlePosition + size <= aheadEnd) {
        std::memcpy(buffer, m_ReadAhead.constData() + (m_BundlePosition - m_ReadAheadStart), size_t(size));
        return size;
    }
    // Reading on reads far ahead; a jump reads little more than the tile it is for.
    const bool onward = m_BundlePosition >= m_ReadAheadStart && m_BundlePosition <= aheadEnd;
    // With bytes 10,000 to 14,096 buffered, 500 bytes at 14,000 do not fit but count as reading
    // on, so 64 KiB are read from there. A request at 50,000 is a jump and reads 4 KiB.
    const qint64 chunk = onward ? sequentialReadAhead : randomReadAhead;
    // A request larger than the chunk goes straight into the caller's buffer and leaves the
    // read-ahead as it was.
    if (size > chunk)
        return readAt(*m_TileFile, m_BundleOffset + m_BundlePosition, buffer, size);
    // Reserving the larger size once lets the buffer switch between both chunk sizes without a new
    // allocation.
    m_ReadAhead.reserve(int(sequentialReadAhead));
    // The read never runs past the bundle into whatever follows it in the archive. readBundle()
    // has already cut the request to the same rest, so the chunk always covers it.
    m_ReadAhead.resize(int(qMin(chunk, m_BundleSize - m_BundlePosition)));
    m_ReadAheadStart = m_BundlePosition;
    const qint64 read
        = readAt(*m_TileFile, m_BundleOffset + m_BundlePosition, m_ReadAhead.data(), m_ReadAhead.size());
    // Shrunk to what really arrived, and to nothing on failure, so later requests cannot be served
    // bytes that were never read.
    m_ReadAhead.resize(int(qMax(read, qint64(0))));
    const qint64 delivered = qMin(size, qint64(m_ReadAhead.size()));
    std::memcpy(buffer, m_ReadAhead.constData(), size_t(delivered));
    return read < 0 ? -1 : delivered;
}

// Returns the number of bytes delivered, which may be fewer than asked, or -1 on failure. The
// position moves on by that number, which lets tileLength() and readTile() read one after the
// other.
qint64 TilePackage::readBundle(char *buffer, qint64 size)
{
    qint64 read = -1;
    switch (m_BundleAccess) {
    case BundleAccess::Streamed:
        // The zip reader takes an int, so the size is bounded before it is narrowed.
        read = m_ZipPackage.readCurrentFile(buffer, int(qMin(size, qint64(ZipPackage::MaximumReadSize))));
        break;
    case BundleAccess::File:
        read = readFileBundle(buffer, qMin(size, m_BundleSize - m_BundlePosition));
        break;
    case BundleAccess::Mapped:
    case BundleAccess::Inflated:
        // The position never passes the size, which lies within the mapping or the inflated data.
        read = qMin(size, m_BundleSize - m_BundlePosition);
        std::memcpy(buffer, m_BundleBytes + m_BundlePosition, size_t(read));
        break;
    case BundleAccess::None:
        break;
    }
    if (read > 0)
        m_BundlePosition += read;
    return read;
}

qint64 TilePackage::tileOffset(int level, int row, int column)
{
    qint64 record = -1;
    if (openBundle(level, row, column)) {
        // Records run down the rows of one column before the next column. With packet size 128,
        // row 300 and column 1000 give (1000 - 896) * 128 + (300 - 256) = 13,356.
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
    // Skips the 16 bytes before the first record: record 13,356 starts at byte 66,796. Unsigned
    // bytes keep the fifth one from being sign-extended.
    const auto *bytes = reinterpret_cast<const uchar *>(m_BundleIndex.constData() + 16 + 5 * record);
    // An offset has 40 bits, lowest byte first: the bytes 10 00 00 00 01 in hexadecimal mean 16 +
    // 2^32 = 4,294,967,312. The result is therefore never negative, which leaves -1 free for
    // failure.
    return qint64(qFromLittleEndian<quint32>(bytes)) | (qint64(bytes[4]) << 32);
}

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
    if (!seekBundle(offset)) {
        if (m_Zipped)
            qCritical() << Q_FUNC_INFO << "Package seek error:" << offset;
        else
            qCritical() << Q_FUNC_INFO << "Local seek error:" << offset;
        return -1;
    }
    char bytes[4];
    const qint64 read = readBundle(bytes, 4);
    // Covers a failed read (-1) as well as a bundle that ends within the four bytes.
    if (read < 4) {
        qCritical() << Q_FUNC_INFO << "Tile length read error" << read << "@" << offset;
        return -1;
    }
    // Read as signed, so a length with its top bit set comes out negative and readTile() treats it
    // as a failure.
    return qFromLittleEndian<qint32>(bytes);
}

QByteArray TilePackage::readTile(int level, int row, int column, const QByteArray &emptyTile)
{
    // Has to run first: it opens the bundle and leaves the position on the tile's first byte, from
    // where the data is read below.
    const qint64 length = tileLength(level, row, column);
    if (length < 0) {
        if (m_Debug) {
            qCritical() << Q_FUNC_INFO << "Error getting length: Level" << level << "Row" << row << "Col"
                        << column << "Length" << length;
        }
        return QByteArray();
    }
    // A zero length is an answer and not an error. A caller that passes no `emptyTile` gets a null
    // array in both cases and cannot tell them apart.
    if (length == 0)
        return emptyTile;
    // The length comes from the bundle: allocate only what a tile can be and the bundle can hold.
    if (length > ZipPackage::MaximumReadSize) {
        qCritical() << Q_FUNC_INFO << "Tile length out of range:" << length << "Level" << level << "Row"
                    << row << "Col" << column;
        return QByteArray();
    }
    // For a streamed entry, data that ends too early shows up as a short read further down.
    if (m_BundleAccess != BundleAccess::Streamed && length > m_BundleSize - m_BundlePosition) {
        qCritical() << Q_FUNC_INFO << "Tile data past the end of the bundle:" << length << "@"
                    << m_BundlePosition;
        return QByteArray();
    }
    // The buffer is left unfilled because it is returned only if the read below has written every
    // byte of it.
    QByteArray data(int(length), Qt::Uninitialized);
    const qint64 read = readBundle(data.data(), length);
    if (read != length) {
        qCritical() << Q_FUNC_INFO << "Tile data read error" << read << "of" << length;
        return QByteArray();
    }
    return data;
}

void TilePackage::registerResources()
{
    // The initializer of a local static runs once, even when several threads arrive together.
    static const bool resourcesReady = [] {
        Q_INIT_RESOURCE(TerrikGeoServices);
        return true;
    }();
    Q_UNUSED(resourcesReady)
}

void TilePackage::initializeStaticTiles()
{
    // The ":/" paths below can be read only once the resources are registered.
    registerResources();
    initializeStaticTile(
        QStringLiteral(":/Terrik/NullTile.png"), m_NullTileData, m_NullTileFormat, m_NullTileImage);
    initializeStaticTile(
        QStringLiteral(":/Terrik/ErrorTile.png"), m_ErrorTileData, m_ErrorTileFormat, m_ErrorTileImage);
}

void TilePackage::initializeStaticTile(const QString &path, QByteArray &data, QString &format, QImage &image)
{
    // The tiles are static and shared by all readers, so they are loaded once. After a failed read
    // the data is still empty, and the next call tries again.
    if (!data.isEmpty())
        return;
    data = Utility::readFile(path, -1);
    // The format is the file's suffix, "png" for both built-in tiles, and is not derived from the
    // data.
    format = QFileInfo(path).suffix();
    image = QImage::fromData(data);
}
