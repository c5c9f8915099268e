/*
 * Gives QML typed access to the EXIF record of a picture, backed by one QExifImageHeader and a
 * validity flag. Three groups of tags, one enum each, have parallel calls to read, write, remove
 * and name a value. The static converters stand between the two worlds: QVariants become typed
 * EXIF values on the way in, and toVariant() turns them back on the way out. The properties share
 * the signal exifChanged, so one change makes QML bindings on any of them read again. ImageObject
 * keeps such an object beside its pixels and loads and saves both together.
 */
#pragma once

#include "FileInfo.h"
#include "QExifImageHeader.h"

#include <QVariant>

// The EXIF data of one JPEG file, tag by tag as QML values, with the GPS position in degrees and
// metres. Setting the path reads the file; save() writes the data back into a JPEG file.
class ExifInfo : public FileInfo
{
    Q_OBJECT

    // Whether the record holds EXIF data to work with: read from a file or set through this object.
    Q_PROPERTY(bool isExifValid READ isExifValid NOTIFY exifChanged)
    Q_PROPERTY(QVariantList imageTags READ imageTags NOTIFY exifChanged)
    Q_PROPERTY(QVariantList extendedTags READ extendedTags NOTIFY exifChanged)
    Q_PROPERTY(QVariantList gpsTags READ gpsTags NOTIFY exifChanged)
    // Decimal degrees, negative west; NaN when the record holds none.
    Q_PROPERTY(double gpsLongitude READ gpsLongitude WRITE setGpsLongitude NOTIFY exifChanged)
    // Decimal degrees, negative south; NaN when the record holds none.
    Q_PROPERTY(double gpsLatitude READ gpsLatitude WRITE setGpsLatitude NOTIFY exifChanged)
    // Metres, negative below sea level; NaN when the record holds none.
    Q_PROPERTY(double gpsAltitude READ gpsAltitude WRITE setGpsAltitude NOTIFY exifChanged)
    // Every value by its tag name; writing replaces the whole record.
    Q_PROPERTY(QVariantMap values READ values WRITE setValues NOTIFY exifChanged)

public:
    // The numbers are the tag ids that the TIFF and EXIF standards store in the file, so they must
    // not be renumbered: ImageOrientation, 274, is 0x0112 in a JPEG's main directory.
    enum ImageTag {
        ImageWidth = 256,
        ImageLength = 257,
        ImageBitsPerSample = 258,
        ImageCompression = 259,
        ImagePhotometricInterpretation = 262,
        ImageDescription = 270,
        ImageMake = 271,
        ImageModel = 272,
        ImageStripOffsets = 273,
        ImageOrientation = 274,
        ImageSamplesPerPixel = 277,
        ImageRowsPerStrip = 278,
        ImageStripByteCounts = 279,
        ImageXResolution = 282,
        ImageYResolution = 283,
        ImagePlanarConfiguration = 284,
        ImageResolutionUnit = 296,
        ImageTransferFunction = 301,
        ImageSoftware = 305,
        ImageDateTime = 306,
        ImageArtist = 315,
        ImageWhitePoint = 318,
        ImagePrimaryChromaciticies = 319,
        ImageYCbCrCoefficients = 529,
        ImageYCbCrSubSampling = 530,
        ImageYCbCrPosition = 531,
        ImageReferenceBlackWhite = 532,
        ImageRating = 18246,
        ImageRatingPercent = 18249,
        ImageCopyright = 33432,
        ImageXPTitle = 40091,
        ImageXPComment = 40092,
        ImageXPAuthor = 40093,
        ImageXPKeywords = 40094,
        ImageXPSubject = 40095,
        ImageLensSpecification = 42034,
        ImageLensMake = 42035,
        ImageLensModel = 42036,
        ImageLensSerialNumber = 42037
    };
    // Registers the enum with the meta-object system, which lets QML use its names and lets code
    // turn a number back into its key. Renaming an enumerator therefore also changes what scripts
    // see.
    Q_ENUM(ImageTag)

    enum ExtendedTag {
        ExtendedExposureTime = 33434,
        ExtendedFNumber = 33437,
        ExtendedExposureProgram = 34850,
        ExtendedSpectralSensitivity = 34852,
        ExtendedISOSpeedRatings = 34855,
        ExtendedOecf = 34856,
        ExtendedExifVersion = 36864,
        ExtendedDateTimeOriginal = 36867,
        ExtendedDateTimeDigitized = 36868,
        ExtendedComponentsConfiguration = 37121,
        ExtendedCompressedBitsPerPixel = 37122,
        ExtendedShutterSpeedValue = 37377,
        ExtendedApertureValue = 37378,
        ExtendedBrightnessValue = 37379,
        ExtendedExposureBiasValue = 37380,
        ExtendedMaxApertureValue = 37381,
        ExtendedSubjectDistance = 37382,
        ExtendedMeteringMode = 37383,
        ExtendedLightSource = 37384,
        ExtendedFlash = 37385,
        ExtendedFocalLength = 37386,
        ExtendedSubjectArea = 37396,
        ExtendedMakerNote = 37500,
        ExtendedUserComment = 37510,
        ExtendedSubSecTime = 37520,
        ExtendedSubSecTimeOriginal = 37521,
        ExtendedSubSecTimeDigitized = 37522,
        ExtendedFlashPixVersion = 40960,
        ExtendedColorSpace = 40961,
        ExtendedPixelXDimension = 40962,
        ExtendedPixelYDimension = 40963,
        ExtendedRelatedSoundFile = 40964,
        ExtendedFlashEnergy = 41483,
        ExtendedSpatialFrequencyResponse = 41484,
        ExtendedFocalPlaneXResolution = 41486,
        ExtendedFocalPlaneYResolution = 41487,
        ExtendedFocalPlaneResolutionUnit = 41488,
        ExtendedSubjectLocation = 41492,
        ExtendedExposureIndex = 41493,
        ExtendedSensingMethod = 41495,
        ExtendedFileSource = 41728,
        ExtendedSceneType = 41729,
        ExtendedCfaPattern = 41730,
        ExtendedCustomRendered = 41985,
        ExtendedExposureMode = 41986,
        ExtendedWhiteBalance = 41987,
        ExtendedDigitalZoomRatio = 41988,
        ExtendedFocalLengthIn35mmFilm = 41989,
        ExtendedSceneCaptureType = 41990,
        ExtendedGainControl = 41991,
        ExtendedContrast = 41992,
        ExtendedSaturation = 41993,
        ExtendedSharpness = 41994,
        ExtendedDeviceSettingDescription = 41995,
        ExtendedSubjectDistanceRange = 41996,
        ExtendedImageUniqueId = 42016
    };
    Q_ENUM(ExtendedTag)

    // Based on int: apps can pass any number, which is then refused as unknown.
    enum GpsTag : int {
        // GPS ids live in a directory of their own and start again from 0, so a bare number says
        // nothing without its enum. 0 is a real tag here and cannot serve as a mark for "no tag".
        GpsVersionId = 0,
        GpsLatitudeRef = 1,
        GpsLatitude = 2,
        GpsLongitudeRef = 3,
        GpsLongitude = 4,
        // The altitude itself is an unsigned rational, so the sign has to travel in this tag: by
        // the EXIF standard 0 means above sea level and 1 below it.
        GpsAltitudeRef = 5,
        GpsAltitude = 6,
        GpsTimeStamp = 7,
        GpsSatellites = 8,
        GpsStatus = 9,
        GpsMeasureMode = 10,
        GpsDop = 11,
        GpsSpeedRef = 12,
        GpsSpeed = 13,
        GpsTrackRef = 14,
        GpsTrack = 15,
        GpsImageDirectionRef = 16,
        GpsImageDirection = 17,
        GpsMapDatum = 18,
        GpsDestLatitudeRef = 19,
        GpsDestLatitude = 20,
        GpsDestLongitudeRef = 21,
        GpsDestLongitude = 22,
        GpsDestBearingRef = 23,
        GpsDestBearing = 24,
        GpsDestDistanceRef = 25,
        GpsDestDistance = 26,
        GpsProcessingMethod = 27,
        GpsAreaInformation = 28,
        GpsDateStamp = 29,
        GpsDifferential = 30,
        GpsHorizontalPositionError = 31
    };
    Q_ENUM(GpsTag)

    explicit ExifInfo(QObject *parent = nullptr);
    explicit ExifInfo(const QString &path, QObject *parent = nullptr);

    void setFilePath(const QString &path) override;
    void setUrl(const QUrl &url) override;

    // Returns the flag only and reads no file. ImageObject::save() asks it before writing a record
    // into a JPEG.
    bool isExifValid() const { return m_isExifValid; }
    QVariantList imageTags() const;
    QVariantList extendedTags() const;
    QVariantList gpsTags() const;

    // The NaN of an absent position is unequal even to itself, so callers must test with qIsNaN(),
    // or isNaN() in QML, and not with a comparison.
    double gpsLongitude() const;
    void setGpsLongitude(double longitude);
    double gpsLatitude() const;
    void setGpsLatitude(double latitude);
    double gpsAltitude() const;
    void setGpsAltitude(double altitude);

    QVariantMap values() const;
    void setValues(const QVariantMap &values);

    // ImageObject::load() calls this before it reads the record of a new picture, so that no tag
    // of the previous picture stays behind when the new file is not a JPEG.
    Q_INVOKABLE void clear();

    Q_INVOKABLE QVariant imageValue(ImageTag imageTag) const;
    Q_INVOKABLE QVariant extendedValue(ExtendedTag extendedTag) const;
    Q_INVOKABLE QVariant gpsValue(GpsTag gpsTag) const;

    Q_INVOKABLE void setImageValue(ImageTag imageTag, const QVariant &value);
    Q_INVOKABLE void setExtendedValue(ExtendedTag extendedTag, const QVariant &value);
    Q_INVOKABLE void setGpsValue(GpsTag gpsTag, const QVariant &value);

    Q_INVOKABLE void removeImageValue(ImageTag imageTag);
    Q_INVOKABLE void removeExtendedValue(ExtendedTag extendedTag);
    Q_INVOKABLE void removeGpsValue(GpsTag gpsTag);

    Q_INVOKABLE QString imageTagName(ImageTag imageTag) const;
    Q_INVOKABLE QString extendedTagName(ExtendedTag extendedTag) const;
    Q_INVOKABLE QString gpsTagName(GpsTag gpsTag) const;

    // ImageObject::load() ignores the result: a JPEG without EXIF data still counts as a loaded
    // picture.
    Q_INVOKABLE bool load(const QString &filePath);
    Q_INVOKABLE bool load(const QUrl &fileUrl);
    // Needs the JPEG to be there first. ImageObject::save() writes the pixels and then calls this
    // on the same path; in the reverse order the image writer would replace the file and the
    // record would be lost.
    Q_INVOKABLE bool save(const QString &filePath);
    Q_INVOKABLE bool save(const QUrl &fileUrl);

    // Replaces this record's values by the other's, each converted again by this record's tables.
    void setAllValues(const ExifInfo *other);
    void setAllValues(const QVariant &other);
    void log();

    // A reference to the member, not a copy: it is valid only while this object lives, and it
    // shows later edits.
    const QExifImageHeader &header() const { return m_header; }

    // QML values into EXIF values; a count above 0 fixes the number of components.
    static QExifValue toExifValue(const QVariant &value);
    // In the EXIF standard the count of a text includes its closing NUL: a time written as
    // YYYY:MM:DD HH:MM:SS has 19 characters and the count 20.
    static QExifValue toExifValueAscii(const QVariant &value, int count);
    static QExifValue toExifValueUndefined(const QVariant &value, int count);
    static QExifValue toExifValueByte(const QVariant &value, int count);
    static QExifValue toExifValueShort(const QVariant &value, int count);
    static QExifValue toExifValueLong(const QVariant &value, int count);
    static QExifValue toExifValueSignedLong(const QVariant &value, int count);
    static QExifValue toExifValueRational(const QVariant &value, int count);
    // EXIF holds an angle as three unsigned rationals for degrees, minutes and seconds, so 33.85
    // is 33, 51 and 0. The sign has no place there and belongs in the matching Ref tag.
    static QExifValue toExifValueRationalAngle(const QVariant &value, int count);
    // For tags that may go below zero, such as the exposure bias; the plain rational is unsigned.
    static QExifValue toExifValueSignedRational(const QVariant &value, int count);
    // The XP tags, 40091 to 40095, are byte arrays that hold text in two-byte characters, low byte
    // first: "A" is the bytes 65 and 0.
    static QExifValue toExifValueByteUCS2(const QVariant &value, int count);

    // An EXIF rational is a pair of 32-bit integers, numerator and denominator: 0.5 can be 1 over
    // 2, but a number such as pi can only be approximated.
    static QExifURational toExifRational(double value);
    static QExifSRational toExifSignedRational(double value);
    // Degrees, minutes and seconds of the magnitude; the empty list for a value that is no number.
    static QVariantList toDMS(const QVariant &value);
    static QVariant toVariant(const QExifValue &value);

signals:
    void exifChanged();

private:
    // Can be instantiated only where its definition is visible. As it is private, that concerns
    // this class alone.
    template<typename T>
    static QExifValue toExifValueNumber(const QVariant &value, int count);
    static QExifValue toExifValueRationalList(const QVariantList &values, int count);

    void loadExif();
    // The EXIF standard makes a version tag mandatory in the extended directory, and likewise
    // GpsVersionId in the GPS directory.
    void ensureExifVersion();
    void ensureGpsVersion();
    void changed();
    // The two tags must belong together, and negative is the reference letter of the half counted
    // below zero: S for latitude, W for longitude. 33, 51 and 0 with S is -(33 + 51/60 + 0/3600) =
    // -33.85.
    double gpsCoordinate(GpsTag tag, GpsTag refTag, QChar negative) const;

    // With the flag below, the whole state this class adds. Tag lists, coordinates and values have
    // no member of their own, so there is no second copy to keep in step.
    QExifImageHeader m_header;
    bool m_isExifValid = false;
};
