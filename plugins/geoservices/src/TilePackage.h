#pragma once

#include "ZipPackage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoRectangle>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Reads a compact tile package, an unpacked folder or a zip archive: its descriptive metadata, its
// tiling configuration and single tiles by level, row and column. Also owns the process-wide fallback
// tiles (the null tile and the error tile).
class TilePackage : public QObject
{
    Q_OBJECT

public:
    explicit TilePackage(bool debug = false, QObject *parent = nullptr);
    ~TilePackage() override;

    // Opening the path that is open already reads nothing; another path starts from a fresh reader.
    bool open(const QString &path);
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

    static inline QByteArray m_NullTileData;
    static inline QString m_NullTileFormat;
    static inline QImage m_NullTileImage;
    static inline QByteArray m_ErrorTileData;
    static inline QString m_ErrorTileFormat;
    static inline QImage m_ErrorTileImage;

private:
    void resetDescription();
    // A file of the package by its path below the package root; empty while no package is open.
    QString packageFilePath(const QString &name) const;
};
