#pragma once

#include "QExifValue.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSysInfo>

class QIODevice;

// The EXIF block of a JPEG file: the TIFF header with IFD0, the Exif and GPS sub-directories and the
// IFD1 thumbnail, read into memory, changed by its owner and written back into a JPEG file.
// Not thread-safe: one header is used by one thread at a time.
class QExifImageHeader
{
public:
    // Tag numbers of the three directories; any number may be used, the named ones live in ExifInfo.
    enum ImageTag : quint16 {};
    enum ExifExtendedTag : quint16 {};
    enum GpsTag : quint16 {};

    // The APP1 segment's 16-bit length (which counts itself) limits "Exif", its pad and the block.
    static constexpr int MaxSegmentData = 65533;

    QExifImageHeader();
    explicit QExifImageHeader(const QString &fileName);

    void clear();

    QSysInfo::Endian byteOrder() const { return m_byteOrder; }
    qint64 size() const;

    QList<ImageTag> imageTags() const;
    QList<ExifExtendedTag> extendedTags() const;
    QList<GpsTag> gpsTags() const;

    bool contains(ImageTag tag) const;
    bool contains(ExifExtendedTag tag) const;
    bool contains(GpsTag tag) const;

    void remove(ImageTag tag);
    void remove(ExifExtendedTag tag);
    void remove(GpsTag tag);

    QExifValue value(ImageTag tag) const;
    QExifValue value(ExifExtendedTag tag) const;
    QExifValue value(GpsTag tag) const;

    void setValue(ImageTag tag, const QExifValue &value);
    void setValue(ExifExtendedTag tag, const QExifValue &value);
    void setValue(GpsTag tag, const QExifValue &value);

    // The IFD1 image, turned upright by its orientation.
    QImage thumbnail() const;
    void setThumbnail(const QImage &thumbnail);

    // The TIFF block at the device's current position, whose offsets count from that position.
    bool read(QIODevice *device);
    qint64 write(QIODevice *device) const;

    bool loadFromJpeg(const QString &fileName);
    bool loadFromJpeg(QIODevice *device);
    // Puts the block right after the start of image, in place of every old EXIF segment; every other
    // segment is copied as it was.
    bool saveToJpeg(const QString &fileName) const;
    bool saveToJpeg(QIODevice *fileIn, QIODevice *fileOut) const;

private:
    using ValueMap = QMap<quint16, QExifValue>;

    QByteArray block() const;

    QSysInfo::Endian m_byteOrder = QSysInfo::LittleEndian;
    ValueMap m_imageValues;
    ValueMap m_extendedValues;
    ValueMap m_gpsValues;
    QByteArray m_thumbnailData;
    QExifValue m_thumbnailXResolution;
    QExifValue m_thumbnailYResolution;
    QExifValue m_thumbnailResolutionUnit;
    QExifValue m_thumbnailOrientation;
    mutable qint64 m_size = -1;
};
