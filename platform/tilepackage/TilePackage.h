#pragma once

#include "TilePackageExport.h"
#include "ZipPackage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoRectangle>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <list>

// Reads a compact tile package, an unpacked folder or a zip archive: its descriptive metadata, its
// tiling configuration and single tiles by level, row and column. Also owns the process-wide fallback
// tiles (the null tile and the error tile).
//
// A map view asks for tiles in any order, so no tile read starts a bundle over: the indexes of recently
// used bundles stay in memory, tiles of a folder or of a stored archive entry are read where they lie
// (from a read-only memory mapping of the file where it can be mapped, else from the file), and a
// deflated bundle entry is inflated once and kept. One reader is used by one thread at a time.
//
// A mapped file that shrinks while mapped faults the process on the next read past its new end: a
// package file must not be truncated or rewritten in place while a reader has it open (replacing it by
// a rename is safe). Where that cannot be ruled out, setMemoryMapping(false) reads through the file.
class PALLORA_TILEPACKAGE_EXPORT TilePackage : public QObject
{
    Q_OBJECT

public:
    // The most bytes one open reader keeps of its bundles: indexes and inflated bundle entries, least
    // recently used first out. A deflated bundle that does not fit beside its index (or is larger than
    // one read may be) is read from the archive as it streams, where a step back starts it again.
    static constexpr qint64 BundleCacheSize = 96 * 1024 * 1024;

    explicit TilePackage(bool debug = false, QObject *parent = nullptr);
    ~TilePackage() override;

    // Opening the path that is open already reads nothing; another path starts from a fresh reader.
    bool open(const QString &path);
    // Whether tiles are read from memory mappings of the package files (the default) or through the
    // files; applies to packages opened after the call.
    void setMemoryMapping(bool enabled) { m_MemoryMapping = enabled; }
    void close();

    // A file of the package: an entry of the archive, or a file of the folder.
    QByteArray readFile(const QString &path, int maxSize = -1);
    QByteArray readPackageFile(const QString &path, int maxSize = -1);
    QVariantMap readJson(const QString &path);
    QByteArray thumbnailData();
    QVariantMap mapServiceInfo();
    // The side file "<base name>.iteminfo" beside the package.
    QVariantMap packageItemInfo() const;
    bool readItemInfo();
    bool readConfiguration();
    bool readMetaData();

    bool openBundle(int level, int row, int column);
    void closeBundle();
    qint64 tileOffset(int level, int row, int column);
    // Leaves the open bundle positioned at the tile's bytes.
    qint64 tileLength(int level, int row, int column);
    // The tile's bytes, `emptyTile` for a tile the bundle has no data for, a null array on failure.
    QByteArray readTile(int level, int row, int column, const QByteArray &emptyTile = QByteArray());
    // What the bundle cache holds now, never more than BundleCacheSize.
    qint64 bundleCacheBytes() const { return m_BundleCacheBytes; }

    // Registers the "TerrikGeoServices" resources (the placeholder tiles and the built-in catalogue);
    // registering again is harmless.
    static void registerResources();
    static void initializeStaticTiles();
    static void initializeStaticTile(const QString &path, QByteArray &data, QString &format, QImage &image);

    bool m_Debug = false;
    QString m_Path;
    QFileInfo m_FileInfo;
    QString m_MapName;
    QString m_BundlePath;
    QByteArray m_BundleIndex;
    QFile m_BundleFile;
    int m_BundleRow = 0;
    int m_BundleColumn = 0;
    bool m_Zipped = false;
    ZipPackage m_ZipPackage;
    QDir m_RootDir;
    QDir m_LayerDir;
    QByteArray m_ThumbnailData;
    QString m_TileFormat;
    QString m_StorageFormat;
    bool m_Antialiasing = false;
    int m_PacketSize = 0;
    QString m_Title;
    QString m_Author;
    QString m_Comments;
    QString m_Description;
    QString m_CopyrightText;
    QGeoRectangle m_Extent;
    int m_Wkid = -1;
    QString m_Wkt;
    int m_TileCols = -1;
    int m_TileRows = -1;
    int m_MinLevel = 9999;
    int m_MaxLevel = -1;
    // The tiling scheme of the configuration: the grid's top left corner, its dots per inch and its
    // levels in the order listed. A missing or unreadable number reads as NaN (the corner, scale and
    // resolution) or 0 (dots per inch).
    struct LevelOfDetail
    {
        int level = 0;
        double scale = 0.0;
        double resolution = 0.0;
    };
    double m_OriginX = 0.0;
    double m_OriginY = 0.0;
    int m_Dpi = 0;
    QList<LevelOfDetail> m_LevelsOfDetail;

    static inline QByteArray m_NullTileData;
    static inline QString m_NullTileFormat;
    static inline QImage m_NullTileImage;
    static inline QByteArray m_ErrorTileData;
    static inline QString m_ErrorTileFormat;
    static inline QImage m_ErrorTileImage;

private:
    enum class BundleAccess {
        None,
        File, // a bundle file of a folder, or a stored entry read in place in the archive file
        Mapped, // the same, read from the file's memory mapping (never the access of a cached bundle)
        Inflated, // a deflated entry inflated into memory
        Streamed, // the archive's open entry
    };
    // A whole file mapped read-only, or nothing where it cannot be: the page cache holds its bytes, so
    // it takes no room in the bundle cache.
    class Mapping
    {
    public:
        Mapping() = default;
        Mapping(Mapping &&other) noexcept;
        Mapping &operator=(Mapping &&other) noexcept;
        Mapping(const Mapping &) = delete;
        Mapping &operator=(const Mapping &) = delete;
        ~Mapping() { unmap(); }
        bool map(const QFile &file);
        void unmap();
        const char *data() const { return m_Data; }
        qint64 size() const { return m_Size; }

    private:
        const char *m_Data = nullptr;
        qint64 m_Size = 0;
    };
    struct CachedBundle
    {
        int level = 0;
        int row = 0;
        int column = 0;
        QString path;
        QByteArray index;
        QByteArray data;
        // The bundle file of a folder, where it maps.
        Mapping mapping;
        BundleAccess access = BundleAccess::None;
        qint64 offset = 0; // of the bundle's first byte in the archive file
        qint64 size = 0;
        // A deflated entry that fits the cache: streamed while read in order, inflated at the first
        // step back or far ahead.
        bool inflatable = false;
    };

    void resetDescription();
    // A file of the package by its path below the package root; empty while no package is open.
    QString packageFilePath(const QString &name) const;
    bool loadBundle(int level, int bundleRow, int bundleColumn);
    bool activateBundle(CachedBundle &bundle);
    bool inflateBundle();
    QByteArray readIndex(const QString &path, qint64 size);
    // Drops the least recently used bundles, but `keep`, until `bytes` more fit.
    void makeRoom(qint64 bytes, const CachedBundle *keep = nullptr);
    void clearBundleCache();
    bool seekBundle(qint64 position);
    qint64 readBundle(char *buffer, qint64 size);
    qint64 readFileBundle(char *buffer, qint64 size);

    // Most recently used first; the open bundle is one of them.
    std::list<CachedBundle> m_Bundles;
    qint64 m_BundleCacheBytes = 0;
    CachedBundle *m_Bundle = nullptr;
    int m_BundleLevel = 0;
    BundleAccess m_BundleAccess = BundleAccess::None;
    QByteArray m_BundleData;
    // The open bundle's first byte, read from memory: mapped or inflated.
    const char *m_BundleBytes = nullptr;
    bool m_MemoryMapping = true;
    // The archive itself, for stored bundle entries; open (and mapped where it maps) from the first
    // such bundle until close().
    QFile m_ArchiveFile;
    Mapping m_ArchiveMapping;
    QFile *m_TileFile = nullptr;
    // Bytes of the open bundle from m_ReadAheadStart: one read serves the next tiles read in order.
    QByteArray m_ReadAhead;
    qint64 m_ReadAheadStart = 0;
    qint64 m_BundleOffset = 0;
    qint64 m_BundleSize = 0;
    qint64 m_BundlePosition = 0;
};
