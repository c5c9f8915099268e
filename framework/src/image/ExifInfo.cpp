/*
 * Reads, edits and writes the EXIF header of a JPEG file for QML. A setter unwraps script values,
 * finds the tag's row in one of three tables and lets convert() build the EXIF value, which goes
 * into m_header; the getters turn stored values back into plain variants, mostly through
 * toVariant(). Edits stay in memory until save(), which first makes sure of both version tags.
 * m_isExifValid takes the result of loading and becomes true on an edit.
 */
#include "ExifInfo.h"

#include "EnumUtility.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"

#include <QDebug>
#include <QFileInfo>
#include <QJSValue>
#include <QQmlInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace {

// EXIF's form of date and time, 19 characters long. Writing in toExifValueAscii() and parsing in
// toVariant() share it, and the pattern by which toVariant() recognises a date has to match it
// too.
const char kDateTimeFormat[] = "yyyy:MM:dd HH:mm:ss";

// RationalAngle differs from Rational in that a single number is split into degrees, minutes and
// seconds. Ucs2 text is stored as plain bytes, two for each UTF-16 unit. A new kind needs its own
// case in convert(), or its tags get an empty value.
enum class Conversion { Ascii, Undefined, Byte, Short, Long, Rational, RationalAngle, SignedRational, Ucs2 };

// How a tag's QML value becomes its EXIF value; count 0 leaves the number of components open.
struct TagRow
{
    int tag;
    Conversion conversion;
    // For Ascii the count includes the terminating null, so the text holds one character less.
    // Ucs2 ignores it. The other kinds cut or pad their components to it.
    int count;
};

// Values are cut or filled up to the row's count: ImageBitsPerSample given the single number 8 is
// stored as 8, 0, 0. imageValue() also looks here, to learn from a Ucs2 row that stored bytes are
// really text.
const TagRow kImageRows[] = {
    { ExifInfo::ImageWidth, Conversion::Long, 1 },
    { ExifInfo::ImageLength, Conversion::Long, 1 },
    { ExifInfo::ImageRowsPerStrip, Conversion::Long, 1 },
    { ExifInfo::ImageStripOffsets, Conversion::Long, 0 },
    { ExifInfo::ImageStripByteCounts, Conversion::Long, 0 },
    { ExifInfo::ImageCompression, Conversion::Short, 1 },
    { ExifInfo::ImagePhotometricInterpretation, Conversion::Short, 1 },
    { ExifInfo::ImageOrientation, Conversion::Short, 1 },
    { ExifInfo::ImageSamplesPerPixel, Conversion::Short, 1 },
    { ExifInfo::ImagePlanarConfiguration, Conversion::Short, 1 },
    { ExifInfo::ImageResolutionUnit, Conversion::Short, 1 },
    { ExifInfo::ImageRating, Conversion::Short, 1 },
    { ExifInfo::ImageRatingPercent, Conversion::Short, 1 },
    { ExifInfo::ImageYCbCrSubSampling, Conversion::Short, 2 },
    { ExifInfo::ImageBitsPerSample, Conversion::Short, 3 },
    { ExifInfo::ImageTransferFunction, Conversion::Short, 768 },
    { ExifInfo::ImageXResolution, Conversion::Rational, 1 },
    { ExifInfo::ImageYResolution, Conversion::Rational, 1 },
    { ExifInfo::ImageWhitePoint, Conversion::Rational, 2 },
    { ExifInfo::ImageYCbCrCoefficients, Conversion::Rational, 3 },
    { ExifInfo::ImageLensSpecification, Conversion::Rational, 4 },
    { ExifInfo::ImagePrimaryChromaciticies, Conversion::Rational, 6 },
    { ExifInfo::ImageReferenceBlackWhite, Conversion::Rational, 6 },
    { ExifInfo::ImageDateTime, Conversion::Ascii, 20 },
    { ExifInfo::ImageDescription, Conversion::Ascii, 0 },
    { ExifInfo::ImageMake, Conversion::Ascii, 0 },
    { ExifInfo::ImageModel, Conversion::Ascii, 0 },
    { ExifInfo::ImageSoftware, Conversion::Ascii, 0 },
    { ExifInfo::ImageArtist, Conversion::Ascii, 0 },
    { ExifInfo::ImageCopyright, Conversion::Ascii, 0 },
    { ExifInfo::ImageLensMake, Conversion::Ascii, 0 },
    { ExifInfo::ImageLensModel, Conversion::Ascii, 0 },
    { ExifInfo::ImageLensSerialNumber, Conversion::Ascii, 0 },
    { ExifInfo::ImageXPTitle, Conversion::Ucs2, 0 },
    { ExifInfo::ImageXPComment, Conversion::Ucs2, 0 },
    { ExifInfo::ImageXPAuthor, Conversion::Ucs2, 0 },
    { ExifInfo::ImageXPKeywords, Conversion::Ucs2, 0 },
    { ExifInfo::ImageXPSubject, Conversion::Ucs2, 0 },
};

// The two dates have count 20, for 19 characters and the terminator. Undefined rows keep raw
// bytes, so reading them back gives a byte array and not text or numbers.
const TagRow kExtendedRows[] = {
    { ExifInfo::ExtendedExifVersion, Conversion::Undefined, 4 },
    { ExifInfo::ExtendedFlashPixVersion, Conversion::Undefined, 4 },
    { ExifInfo::ExtendedComponentsConfiguration, Conversion::Undefined, 4 },
    { ExifInfo::ExtendedFileSource, Conversion::Undefined, 1 },
    { ExifInfo::ExtendedSceneType, Conversion::Undefined, 1 },
    { ExifInfo::ExtendedMakerNote, Conversion::Undefined, 0 },
    { ExifInfo::ExtendedUserComment, Conversion::Undefined, 0 },
    { ExifInfo::ExtendedOecf, Conversion::Undefined, 0 },
    { ExifInfo::ExtendedSpatialFrequencyResponse, Conversion::Undefined, 0 },
    { ExifInfo::ExtendedCfaPattern, Conversion::Undefined, 0 },
    { ExifInfo::ExtendedDeviceSettingDescription, Conversion::Undefined, 0 },
    { ExifInfo::ExtendedPixelXDimension, Conversion::Long, 1 },
    { ExifInfo::ExtendedPixelYDimension, Conversion::Long, 1 },
    { ExifInfo::ExtendedColorSpace, Conversion::Short, 1 },
    { ExifInfo::ExtendedExposureProgram, Conversion::Short, 1 },
    { ExifInfo::ExtendedMeteringMode, Conversion::Short, 1 },
    { ExifInfo::ExtendedLightSource, Conversion::Short, 1 },
    { ExifInfo::ExtendedFlash, Conversion::Short, 1 },
    { ExifInfo::ExtendedFocalPlaneResolutionUnit, Conversion::Short, 1 },
    { ExifInfo::ExtendedSensingMethod, Conversion::Short, 1 },
    { ExifInfo::ExtendedCustomRendered, Conversion::Short, 1 },
    { ExifInfo::ExtendedExposureMode, Conversion::Short, 1 },
    { ExifInfo::ExtendedWhiteBalance, Conversion::Short, 1 },
    { ExifInfo::ExtendedFocalLengthIn35mmFilm, Conversion::Short, 1 },
    { ExifInfo::ExtendedSceneCaptureType, Conversion::Short, 1 },
    { ExifInfo::ExtendedContrast, Conversion::Short, 1 },
    { ExifInfo::ExtendedSaturation, Conversion::Short, 1 },
    { ExifInfo::ExtendedSharpness, Conversion::Short, 1 },
    { ExifInfo::ExtendedSubjectDistanceRange, Conversion::Short, 1 },
    { ExifInfo::ExtendedSubjectLocation, Conversion::Short, 2 },
    { ExifInfo::ExtendedISOSpeedRatings, Conversion::Short, 0 },
    { ExifInfo::ExtendedSubjectArea, Conversion::Short, 0 },
    { ExifInfo::ExtendedCompressedBitsPerPixel, Conversion::Rational, 1 },
    { ExifInfo::ExtendedExposureTime, Conversion::Rational, 1 },
    { ExifInfo::ExtendedFNumber, Conversion::Rational, 1 },
    { ExifInfo::ExtendedApertureValue, Conversion::Rational, 1 },
    { ExifInfo::ExtendedMaxApertureValue, Conversion::Rational, 1 },
    { ExifInfo::ExtendedSubjectDistance, Conversion::Rational, 1 },
    { ExifInfo::ExtendedFocalLength, Conversion::Rational, 1 },
    { ExifInfo::ExtendedFlashEnergy, Conversion::Rational, 1 },
    { ExifInfo::ExtendedFocalPlaneXResolution, Conversion::Rational, 1 },
    { ExifInfo::ExtendedFocalPlaneYResolution, Conversion::Rational, 1 },
    { ExifInfo::ExtendedExposureIndex, Conversion::Rational, 1 },
    { ExifInfo::ExtendedDigitalZoomRatio, Conversion::Rational, 1 },
    { ExifInfo::ExtendedGainControl, Conversion::Rational, 1 },
    { ExifInfo::ExtendedShutterSpeedValue, Conversion::SignedRational, 1 },
    { ExifInfo::ExtendedBrightnessValue, Conversion::SignedRational, 1 },
    { ExifInfo::ExtendedExposureBiasValue, Conversion::SignedRational, 1 },
    { ExifInfo::ExtendedRelatedSoundFile, Conversion::Ascii, 13 },
    { ExifInfo::ExtendedDateTimeOriginal, Conversion::Ascii, 20 },
    { ExifInfo::ExtendedDateTimeDigitized, Conversion::Ascii, 20 },
    { ExifInfo::ExtendedImageUniqueId, Conversion::Ascii, 33 },
    { ExifInfo::ExtendedSubSecTime, Conversion::Ascii, 0 },
    { ExifInfo::ExtendedSubSecTimeOriginal, Conversion::Ascii, 0 },
    { ExifInfo::ExtendedSubSecTimeDigitized, Conversion::Ascii, 0 },
    { ExifInfo::ExtendedSpectralSensitivity, Conversion::Ascii, 0 },
};

// Most reference tags have count 2, one letter and the terminator, so North is stored as N. The
// four coordinates accept a single number in decimal degrees, while the time stamp accepts a
// QDateTime or a list of hour, minute and second.
const TagRow kGpsRows[] = {
    { ExifInfo::GpsVersionId, Conversion::Byte, 4 },
    { ExifInfo::GpsAltitudeRef, Conversion::Byte, 1 },
    { ExifInfo::GpsDifferential, Conversion::Short, 1 },
    { ExifInfo::GpsAltitude, Conversion::Rational, 1 },
    { ExifInfo::GpsDop, Conversion::Rational, 1 },
    { ExifInfo::GpsSpeed, Conversion::Rational, 1 },
    { ExifInfo::GpsTrack, Conversion::Rational, 1 },
    { ExifInfo::GpsImageDirection, Conversion::Rational, 1 },
    { ExifInfo::GpsDestBearing, Conversion::Rational, 1 },
    { ExifInfo::GpsDestDistance, Conversion::Rational, 1 },
    { ExifInfo::GpsHorizontalPositionError, Conversion::Rational, 1 },
    { ExifInfo::GpsTimeStamp, Conversion::Rational, 3 },
    { ExifInfo::GpsLatitude, Conversion::RationalAngle, 3 },
    { ExifInfo::GpsLongitude, Conversion::RationalAngle, 3 },
    { ExifInfo::GpsDestLatitude, Conversion::RationalAngle, 3 },
    { ExifInfo::GpsDestLongitude, Conversion::RationalAngle, 3 },
    { ExifInfo::GpsLatitudeRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsLongitudeRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsStatus, Conversion::Ascii, 2 },
    { ExifInfo::GpsMeasureMode, Conversion::Ascii, 2 },
    { ExifInfo::GpsSpeedRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsTrackRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsImageDirectionRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsDestLatitudeRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsDestLongitudeRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsDestBearingRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsDestDistanceRef, Conversion::Ascii, 2 },
    { ExifInfo::GpsDateStamp, Conversion::Ascii, 11 },
    { ExifInfo::GpsSatellites, Conversion::Ascii, 0 },
    { ExifInfo::GpsMapDatum, Conversion::Ascii, 0 },
    { ExifInfo::GpsProcessingMethod, Conversion::Undefined, 0 },
    { ExifInfo::GpsAreaInformation, Conversion::Undefined, 0 },
};

// The table's size is deduced from the argument, so no length has to be passed along. The result
// points into static data and stays valid for the whole run; null means that the tag has no row.
template<size_t N>
const TagRow *findRow(const TagRow (&rows)[N], int tag)
{
    for (const TagRow &row : rows) {
        if (row.tag == tag)
            return &row;
    }
    return nullptr;
}

// With a row, the table decides the EXIF type whatever the value's own type is, so a whole number
// given for a Rational tag still becomes a fraction. Without one, the value's type decides.
QExifValue convert(const TagRow *row, const QVariant &value)
{
    if (!row)
        return ExifInfo::toExifValue(value);
    switch (row->conversion) {
    case Conversion::Ascii:
        return ExifInfo::toExifValueAscii(value, row->count);
    case Conversion::Undefined:
        return ExifInfo::toExifValueUndefined(value, row->count);
    case Conversion::Byte:
        return ExifInfo::toExifValueByte(value, row->count);
    case Conversion::Short:
        return ExifInfo::toExifValueShort(value, row->count);
    case Conversion::Long:
        return ExifInfo::toExifValueLong(value, row->count);
    case Conversion::Rational:
        return ExifInfo::toExifValueRational(value, row->count);
    case Conversion::RationalAngle:
        return ExifInfo::toExifValueRationalAngle(value, row->count);
    case Conversion::SignedRational:
        return ExifInfo::toExifValueSignedRational(value, row->count);
    case Conversion::Ucs2:
        return ExifInfo::toExifValueByteUCS2(value, row->count);
    }
    return QExifValue();
}

// A script value (an array or object from QML) stands for the plain value it holds.
bool isScriptValue(const QVariant &value)
{
    return value.userType() == qMetaTypeId<QJSValue>();
}

// Looks at the stored type, not at whether a conversion would work. A boolean or a number held as
// text is therefore neither signed, unsigned nor double for these helpers.
bool isSigned(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    }
    return false;
}

bool isUnsigned(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    }
    return false;
}

bool isDouble(const QVariant &value)
{
    return value.userType() == QMetaType::Double || value.userType() == QMetaType::Float;
}

// A QStringList counts as well, since QVariant::toList() can turn it into a list of variants.
bool isList(const QVariant &value)
{
    return value.userType() == QMetaType::QVariantList || value.userType() == QMetaType::QStringList;
}

// Truncated toward zero and held to the type's range, so no conversion is undefined.
quint32 toUnsigned32(double value)
{
    // Written as a negation so that NaN, which is not greater than anything, gives 0 as well.
    if (!(value > 0))
        return 0;
    if (value >= 4294967295.0)
        return std::numeric_limits<quint32>::max();
    return quint32(value);
}

qint32 toSigned32(double value)
{
    // Tested on its own, since NaN would fail both range checks below and reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<qint32>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

qint64 toSigned64(double value)
{
    if (std::isnan(value))
        return 0;
    // This is the largest double below 2 to the power of 63, because the highest qint64 has no
    // exact double. The lower bound has one: it is exactly minus 2 to the power of 63.
    if (value >= 9.2233720368547748e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Goes through 32 bits and then keeps the low bits that fit T. For quint16, 70000.9 becomes 70000
// and then 4464, while a negative number becomes 0.
template<typename T>
T fromDouble(double value)
{
    return T(toUnsigned32(value));
}

// The signed type needs its own version, because the general one turns negative numbers into 0.
template<>
qint32 fromDouble<qint32>(double value)
{
    return toSigned32(value);
}

// Drops closing zero pairs, then joins each low byte with the high byte after it: 65, 0, 66, 0, 0,
// 0 gives AB. The parameter is a copy, so chopping leaves the caller's bytes alone. An odd byte at
// the end is left out by the halved size.
QString utf16LittleEndianText(QByteArray bytes)
{
    while (bytes.size() >= 2 && bytes.endsWith(QByteArray(2, '\0')))
        bytes.chop(2);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        text[i]
            = QChar(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(bytes.constData()) + 2 * i));
    return text;
}

// Lets ensureGpsVersion() index the list and read its elements as integers without further checks.
bool isIntegerList(const QVariant &value, int size)
{
    if (!isList(value))
        return false;
    const QVariantList list = value.toList();
    if (list.size() != size)
        return false;
    for (const QVariant &element : list) {
        if (!isSigned(element) && !isUnsigned(element))
            return false;
    }
    return true;
}

// Divides as doubles, so a zero denominator gives infinity or NaN and not an integer division by
// zero: 1/0 is infinite, 0/0 is NaN.
double rationalValue(quint32 numerator, quint32 denominator)
{
    return double(numerator) / double(denominator);
}

} // namespace

ExifInfo::ExifInfo(QObject *parent)
    : FileInfo(parent)
{ }

ExifInfo::ExifInfo(const QString &path, QObject *parent)
    : FileInfo(path, parent)
{
    loadExif();
}

void ExifInfo::setFilePath(const QString &path)
{
    // Also for the same path, so that setting it again reads the file again.
    setFileRecord(FileUtility::resolvedPath(path, true));
    loadExif();
    // Signalled after loading, so that handlers already read the new file's values.
    emit filePathChanged();
    emit exifChanged();
}

void ExifInfo::setUrl(const QUrl &url)
{
    // Unlike setFilePath(), the URL already in use is ignored and the file is not read again.
    // load() with a URL does read it again, because it goes through the path.
    if (url == this->url())
        return;
    setFileRecord(FileUtility::resolvedPath(url, true));
    loadExif();
    emit filePathChanged();
    emit exifChanged();
}

void ExifInfo::loadExif()
{
    // Emptied before the checks, so that a missing or unreadable file does not leave the previous
    // file's tags behind.
    m_header.clear();
    m_isExifValid = false;
    const QString path = filePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // On Android the storage permission is requested first. A refusal is only reported: loading is
    // still tried, and its result sets the flag.
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::READ_EXTERNAL_STORAGE"
                         << " false";
    m_isExifValid = m_header.loadFromJpeg(path);
}

// An edited header counts as valid even if no file was loaded, and also when the edit removed its
// last tag.
void ExifInfo::changed()
{
    m_isExifValid = true;
    emit exifChanged();
}

// The tags go out as plain integers, which QML can compare with the enum's values. The two methods
// below do the same for their directories.
QVariantList ExifInfo::imageTags() const
{
    QVariantList tags;
    const auto list = m_header.imageTags();
    for (auto tag : list)
        tags.append(int(tag));
    return tags;
}

QVariantList ExifInfo::extendedTags() const
{
    QVariantList tags;
    const auto list = m_header.extendedTags();
    for (auto tag : list)
        tags.append(int(tag));
    return tags;
}

QVariantList ExifInfo::gpsTags() const
{
    QVariantList tags;
    const auto list = m_header.gpsTags();
    for (auto tag : list)
        tags.append(int(tag));
    return tags;
}

// Adds up degrees, minutes/60 and seconds/3600, then applies the sign from the reference letter.
// The parts 48, 30 and 36 give 48 + 0.5 + 0.01 = 48.51, or -48.51 if the reference starts with the
// negative letter. An invalid header, a missing tag or fewer than three parts give NaN.
double ExifInfo::gpsCoordinate(GpsTag tag, GpsTag refTag, QChar negative) const
{
    const auto key = QExifImageHeader::GpsTag(tag);
    if (!m_isExifValid || !m_header.contains(key))
        return qQNaN();
    const QVector<QExifURational> parts = m_header.value(key).toRationalVector();
    if (parts.size() < 3)
        return qQNaN();
    const double coordinate = rationalValue(parts.at(0).first, parts.at(0).second)
        + rationalValue(parts.at(1).first, parts.at(1).second) / 60
        + rationalValue(parts.at(2).first, parts.at(2).second) / 3600;
    // Without a reference tag the coordinate counts as positive.
    const auto refKey = QExifImageHeader::GpsTag(refTag);
    if (m_header.contains(refKey) && m_header.value(refKey).toString().startsWith(negative))
        return -coordinate;
    return coordinate;
}

double ExifInfo::gpsLongitude() const
{
    return gpsCoordinate(GpsLongitude, GpsLongitudeRef, QLatin1Char('W'));
}

void ExifInfo::setGpsLongitude(double longitude)
{
    setGpsValue(GpsLongitude, longitude);
    setGpsValue(GpsLongitudeRef, longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

double ExifInfo::gpsLatitude() const
{
    return gpsCoordinate(GpsLatitude, GpsLatitudeRef, QLatin1Char('S'));
}

// Works like the longitude, with N for zero and above and S below zero.
void ExifInfo::setGpsLatitude(double latitude)
{
    setGpsValue(GpsLatitude, latitude);
    setGpsValue(GpsLatitudeRef, latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S"));
}

// Accepts a single number in any of the integer or fraction types, not just the Rational that
// setGpsAltitude() writes, since files may hold another one. NaN stands for a missing or unusable
// value.
double ExifInfo::gpsAltitude() const
{
    const auto key = QExifImageHeader::GpsTag(GpsAltitude);
    if (!m_isExifValid || !m_header.contains(key))
        return qQNaN();
    const QExifValue value = m_header.value(key);
    if (value.count() != 1)
        return qQNaN();

    double altitude = qQNaN();
    switch (value.type()) {
    case QExifValue::Byte:
    case QExifValue::Short:
    case QExifValue::SignedLong:
        altitude = value.toSignedLong();
        break;
    case QExifValue::Long:
        altitude = value.toLong();
        break;
    case QExifValue::Rational:
        altitude = rationalValue(value.toRational().first, value.toRational().second);
        break;
    case QExifValue::SignedRational:
        altitude = double(value.toSignedRational().first) / double(value.toSignedRational().second);
        break;
    // Types that hold no number, such as Ascii, end here.
    default:
        return qQNaN();
    }
    // In EXIF a reference of 1 means below sea level, so the stored height is negated. Without the
    // tag the height is returned as it is.
    const auto refKey = QExifImageHeader::GpsTag(GpsAltitudeRef);
    if (m_header.contains(refKey) && toVariant(m_header.value(refKey)).toDouble() == 1)
        return -altitude;
    return altitude;
}

// EXIF's Rational has no sign, so height and direction are stored apart: -12.5 becomes 125/10 with
// reference 1.
void ExifInfo::setGpsAltitude(double altitude)
{
    setGpsValue(GpsAltitude, std::abs(altitude));
    setGpsValue(GpsAltitudeRef, altitude < 0 ? 1 : 0);
}

// The keys are the enum names, whose prefixes Image, Extended and Gps are what setValues() sorts
// by, so a map from here can be handed to it.
QVariantMap ExifInfo::values() const
{
    // Raw bytes are shown as UTF-8 text; other values pass through unchanged.
    const auto plain = [](QVariant value) {
        if (value.userType() == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(value.toByteArray()));
        return value;
    };
    QVariantMap map;
    for (auto tag : m_header.imageTags())
        map.insert(imageTagName(ImageTag(tag)), plain(imageValue(ImageTag(tag))));
    for (auto tag : m_header.extendedTags())
        map.insert(extendedTagName(ExtendedTag(tag)), plain(extendedValue(ExtendedTag(tag))));
    for (auto tag : m_header.gpsTags())
        map.insert(gpsTagName(GpsTag(tag)), plain(gpsValue(GpsTag(tag))));
    return map;
}

// Replaces the whole header: tags that the map does not mention are gone afterwards, and keys with
// none of the three prefixes are skipped. clear() and the setters signal too, so handlers can run
// while only part of the map has been applied.
void ExifInfo::setValues(const QVariantMap &values)
{
    clear();
    const QMetaEnum imageEnum = QMetaEnum::fromType<ImageTag>();
    const QMetaEnum extendedEnum = QMetaEnum::fromType<ExtendedTag>();
    const QMetaEnum gpsEnum = QMetaEnum::fromType<GpsTag>();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The prefix decides the directory and is case-sensitive; the name within it is not.
        const QString &key = it.key();
        if (key.startsWith(QLatin1String("Image")))
            setImageValue(ImageTag(EnumUtility::enumValue(imageEnum, key, 0)), it.value());
        else if (key.startsWith(QLatin1String("Extended")))
            setExtendedValue(ExtendedTag(EnumUtility::enumValue(extendedEnum, key, 0)), it.value());
        else if (key.startsWith(QLatin1String("Gps")))
            setGpsValue(GpsTag(EnumUtility::enumValue(gpsEnum, key, 0)), it.value());
    }
    emit exifChanged();
}

// Leaves an empty header that counts as valid, because changed() sets the flag.
void ExifInfo::clear()
{
    m_header.clear();
    changed();
}

// Returns an invalid variant for a tag that is not in the header, which tells it apart from a
// stored 0 or an empty text.
QVariant ExifInfo::imageValue(ImageTag imageTag) const
{
    const auto key = QExifImageHeader::ImageTag(imageTag);
    if (!m_header.contains(key))
        return QVariant();
    const QExifValue value = m_header.value(key);
    const TagRow *row = findRow(kImageRows, imageTag);
    // Such text is stored as bytes, which toVariant() would return as a list of numbers. The
    // stored type is checked too, since a file may hold the tag in another type.
    if (row && row->conversion == Conversion::Ucs2 && value.type() == QExifValue::Byte) {
        const QVector<quint8> bytes = value.toByteVector();
        return utf16LittleEndianText(
            QByteArray(reinterpret_cast<const char *>(bytes.constData()), bytes.size()));
    }
    return toVariant(value);
}

QVariant ExifInfo::extendedValue(ExtendedTag extendedTag) const
{
    const auto key = QExifImageHeader::ExifExtendedTag(extendedTag);
    return m_header.contains(key) ? toVariant(m_header.value(key)) : QVariant();
}

QVariant ExifInfo::gpsValue(GpsTag gpsTag) const
{
    const auto key = QExifImageHeader::GpsTag(gpsTag);
    return m_header.contains(key) ? toVariant(m_header.value(key)) : QVariant();
}

// A script value is unwrapped first and the method called again, because the converters look at
// the variant's type and know nothing of QJSValue. A QML array arrives in the second call as a
// list.
void ExifInfo::setImageValue(ImageTag imageTag, const QVariant &value)
{
    if (isScriptValue(value)) {
        setImageValue(imageTag, value.value<QJSValue>().toVariant());
        return;
    }
    m_header.setValue(QExifImageHeader::ImageTag(imageTag), convert(findRow(kImageRows, imageTag), value));
    changed();
}

void ExifInfo::setExtendedValue(ExtendedTag extendedTag, const QVariant &value)
{
    if (isScriptValue(value)) {
        setExtendedValue(extendedTag, value.value<QJSValue>().toVariant());
        return;
    }
    m_header.setValue(
        QExifImageHeader::ExifExtendedTag(extendedTag), convert(findRow(kExtendedRows, extendedTag), value));
    // Runs after the value is stored, so it also applies to the version tag itself: setting
    // ExtendedExifVersion to 0220 ends with 0230.
    ensureExifVersion();
    changed();
}

void ExifInfo::setGpsValue(GpsTag gpsTag, const QVariant &value)
{
    if (isScriptValue(value)) {
        setGpsValue(gpsTag, value.value<QJSValue>().toVariant());
        return;
    }
    m_header.setValue(QExifImageHeader::GpsTag(gpsTag), convert(findRow(kGpsRows, gpsTag), value));
    // As with the EXIF version, a GPS version below 2.3 set by the caller is raised at once.
    ensureGpsVersion();
    changed();
}

void ExifInfo::removeImageValue(ImageTag imageTag)
{
    m_header.remove(QExifImageHeader::ImageTag(imageTag));
    changed();
}

// If the version tag itself is removed, it returns with the next extended value that is set, or on
// saving.
void ExifInfo::removeExtendedValue(ExtendedTag extendedTag)
{
    m_header.remove(QExifImageHeader::ExifExtendedTag(extendedTag));
    changed();
}

void ExifInfo::removeGpsValue(GpsTag gpsTag)
{
    m_header.remove(QExifImageHeader::GpsTag(gpsTag));
    changed();
}

QString ExifInfo::imageTagName(ImageTag imageTag) const
{
    return EnumUtility::enumValueName(QMetaEnum::fromType<ImageTag>(), imageTag);
}

QString ExifInfo::extendedTagName(ExtendedTag extendedTag) const
{
    return EnumUtility::enumValueName(QMetaEnum::fromType<ExtendedTag>(), extendedTag);
}

QString ExifInfo::gpsTagName(GpsTag gpsTag) const
{
    return EnumUtility::enumValueName(QMetaEnum::fromType<GpsTag>(), gpsTag);
}

// Goes through setFilePath(), so both signals have been sent by the time the result is returned.
bool ExifInfo::load(const QString &filePath)
{
    setFilePath(filePath);
    return m_isExifValid;
}

bool ExifInfo::load(const QUrl &fileUrl)
{
    return load(FileUtility::resolvedPath(fileUrl, true));
}

// Both version tags are added or raised before writing, so a header without GPS values gets a GPS
// version as well. The object's own file path stays as it is, even when saving to another file.
bool ExifInfo::save(const QString &filePath)
{
    ensureExifVersion();
    ensureGpsVersion();
    return m_header.saveToJpeg(FileUtility::resolvedPath(filePath, true));
}

bool ExifInfo::save(const QUrl &fileUrl)
{
    return save(FileUtility::resolvedPath(fileUrl, true));
}

// Keeps a version of 0230 or later and replaces an older, missing or wrongly typed one. It sends
// no signal; in setExtendedValue() the call to changed() follows.
void ExifInfo::ensureExifVersion()
{
    const auto key = QExifImageHeader::ExifExtendedTag(ExtendedExifVersion);
    const QVariant version = extendedValue(ExtendedExifVersion);
    // Comparing as text works because versions are four digits with leading zeros: 0220 sorts
    // before 0230, and 0231 after it.
    if (m_header.contains(key) && version.userType() == QMetaType::QByteArray
        && QString::fromUtf8(version.toByteArray()) >= QLatin1String("0230"))
        return;
    m_header.setValue(key, QExifValue(QByteArray("0230")));
    m_isExifValid = true;
}

// The counterpart for GPS, whose version is four separate bytes and not text. Anything other than
// a list of four integers is replaced.
void ExifInfo::ensureGpsVersion()
{
    const auto key = QExifImageHeader::GpsTag(GpsVersionId);
    const QVariant version = gpsValue(GpsVersionId);
    if (m_header.contains(key) && isIntegerList(version, 4)) {
        const QVariantList parts = version.toList();
        // Joins the parts into one number with two digits for each later part: 2, 3, 0, 0 gives
        // 2030000 and is kept, while 2, 2, 0, 0 gives 2020000 and is replaced.
        const qint64 number = parts.at(0).toLongLong() * 1000000 + parts.at(1).toLongLong() * 10000
            + parts.at(2).toLongLong() * 100 + parts.at(3).toLongLong();
        if (number > 2029999)
            return;
    }
    m_header.setValue(key, QExifValue(QVector<quint8> { 2, 3, 0, 0 }));
    m_isExifValid = true;
}

// Replaces this header with the tags of the other object. Each value is read as a variant and
// converted again by the tables, so a tag that the other file held in an unusual type ends up in
// the type of its row. Null changes nothing.
void ExifInfo::setAllValues(const ExifInfo *other)
{
    if (!other)
        return;
    clear();
    for (auto tag : other->m_header.imageTags())
        setImageValue(ImageTag(tag), other->imageValue(ImageTag(tag)));
    for (auto tag : other->m_header.extendedTags())
        setExtendedValue(ExtendedTag(tag), other->extendedValue(ExtendedTag(tag)));
    for (auto tag : other->m_header.gpsTags())
        setGpsValue(GpsTag(tag), other->gpsValue(GpsTag(tag)));
    m_isExifValid = true;
}

// For callers that pass the object inside a variant. The cast gives null for another kind of
// object or a plain value, and then nothing happens.
void ExifInfo::setAllValues(const QVariant &other)
{
    if (auto info = qobject_cast<ExifInfo *>(other.value<QObject *>()))
        setAllValues(info);
}

// Writes the stored type and count next to the converted value, which shows when a file holds a
// tag in a type other than the table's.
void ExifInfo::log()
{
    if (!m_isExifValid) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "No EXIF info";
        return;
    }
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Image tags";
    for (auto tag : m_header.imageTags()) {
        const QExifValue value = m_header.value(tag);
        qCDebug(FRAMEWORK_FILE) << "imageTag" << int(tag) << "type" << value.type() << "count"
                                << value.count() << "=" << imageValue(ImageTag(tag));
    }
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Extended tags";
    for (auto tag : m_header.extendedTags()) {
        const QExifValue value = m_header.value(tag);
        qCDebug(FRAMEWORK_FILE) << "extendedTag" << int(tag) << "type" << value.type() << "count"
                                << value.count() << "=" << extendedValue(ExtendedTag(tag));
    }
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "GPS tags";
    for (auto tag : m_header.gpsTags()) {
        const QExifValue value = m_header.value(tag);
        qCDebug(FRAMEWORK_FILE) << "gpsTag" << int(tag) << "type" << value.type() << "count" << value.count()
                                << "=" << gpsValue(GpsTag(tag));
    }
}

// Guesses the EXIF type for tags without a row. A lone signed integer becomes a Short, an unsigned
// one a Long, a floating-point number a Rational, text or a date Ascii, and a byte array
// Undefined. Types not handled here, such as booleans, give an empty value.
QExifValue ExifInfo::toExifValue(const QVariant &value)
{
    if (isList(value)) {
        const QVariantList list = value.toList();
        if (list.isEmpty())
            return QExifValue();
        // The first element decides for the whole list. Signed integers become bytes here, unlike
        // a lone one, which becomes a Short.
        const QVariant &first = list.first();
        if (isUnsigned(first))
            return toExifValueLong(value, 0);
        if (isDouble(first))
            return toExifValueRational(value, 0);
        if (isSigned(first))
            return toExifValueByte(value, 0);
        qDebug() << Q_FUNC_INFO << first.typeName() << "not implemented (yet)";
        return QExifValue();
    }
    if (isSigned(value))
        return toExifValueShort(value, 0);
    if (isUnsigned(value))
        return toExifValueLong(value, 0);
    if (isDouble(value))
        return toExifValueRational(value, 0);
    if (value.userType() == QMetaType::QString || value.userType() == QMetaType::QDateTime)
        return toExifValueAscii(value, 0);
    if (value.userType() == QMetaType::QByteArray)
        return toExifValueUndefined(value, 0);
    return QExifValue();
}

// A date is written in EXIF's format, other values as their text. With count 11, as for
// GpsDateStamp, only the first ten characters of a formatted date remain, which are its date part.
QExifValue ExifInfo::toExifValueAscii(const QVariant &value, int count)
{
    QString text = value.userType() == QMetaType::QDateTime
        ? value.toDateTime().toString(QLatin1String(kDateTimeFormat))
        : value.toString();
    // One place is kept for the terminating null that EXIF counts. Shorter text is filled with
    // blanks to reach the fixed length.
    if (count > 0)
        text = text.left(count - 1).leftJustified(count - 1, QLatin1Char(' '));
    return QExifValue(text);
}

// A number gives one byte, its lowest: 258 is stored as 2. Text is stored as Latin-1, one byte for
// each character. Other types are logged and add no bytes.
QExifValue ExifInfo::toExifValueUndefined(const QVariant &value, int count)
{
    QByteArray bytes;
    if (isSigned(value))
        bytes.append(char(value.toLongLong() & 0xFF));
    else if (isUnsigned(value))
        bytes.append(char(value.toULongLong() & 0xFF));
    else if (isDouble(value))
        bytes.append(char(toSigned64(value.toDouble()) & 0xFF));
    else if (value.userType() == QMetaType::QString)
        bytes = value.toString().toLatin1();
    else if (value.userType() == QMetaType::QByteArray)
        bytes = value.toByteArray();
    else
        qDebug() << Q_FUNC_INFO << value.typeName() << "not implemented (yet)";

    // Cutting comes first, so the number of zero bytes to add cannot be negative.
    if (count > 0) {
        bytes = bytes.left(count);
        bytes.append(QByteArray(count - bytes.size(), '\0'));
    }
    return QExifValue(bytes);
}

// Builds the Byte, Short, Long and SignedLong values from a single number, a list or a text of
// digits. The components are first gathered as variants, then cut to the count, converted to T and
// filled up with zeros.
template<typename T>
QExifValue ExifInfo::toExifValueNumber(const QVariant &value, int count)
{
    // Matches single digits separated by commas, such as 2,2 for ImageYCbCrSubSampling. A text
    // like 10 does not match and is then treated as one element without a numeric type.
    static const QRegularExpression digits(QStringLiteral("^(\\d)(,\\d)*$"));

    QVariantList elements;
    if (value.userType() == QMetaType::QString && digits.match(value.toString()).hasMatch()) {
        const QStringList parts = value.toString().split(QLatin1Char(','));
        for (const QString &part : parts)
            elements.append(part.toInt());
    } else if (isList(value)) {
        elements = value.toList();
    } else {
        elements.append(value);
    }
    if (count > 0)
        elements = elements.mid(0, count);

    QVector<T> numbers;
    for (const QVariant &element : qAsConst(elements)) {
        // Integers keep only the low bits that fit T, so 65537 becomes 1 as a quint16. The check
        // for the type comes before the conversion, because the signed and unsigned 64-bit ranges
        // differ.
        if (isUnsigned(element)) {
            numbers.append(T(element.toULongLong()));
        } else if (isSigned(element)) {
            numbers.append(T(element.toLongLong()));
        } else if (isDouble(element)) {
            numbers.append(fromDouble<T>(element.toDouble()));
        } else {
            // An unsupported element is left out and later ones move up: a word followed by 5,
            // with count 2, gives 5, 0.
            qDebug() << Q_FUNC_INFO << element.typeName() << "not implemented (yet)";
        }
    }
    while (count > 0 && numbers.size() < count)
        numbers.append(T(0));
    return QExifValue(numbers);
}

QExifValue ExifInfo::toExifValueByte(const QVariant &value, int count)
{
    return toExifValueNumber<quint8>(value, count);
}

QExifValue ExifInfo::toExifValueShort(const QVariant &value, int count)
{
    return toExifValueNumber<quint16>(value, count);
}

QExifValue ExifInfo::toExifValueLong(const QVariant &value, int count)
{
    return toExifValueNumber<quint32>(value, count);
}

QExifValue ExifInfo::toExifValueSignedLong(const QVariant &value, int count)
{
    return toExifValueNumber<qint32>(value, count);
}

QExifValue ExifInfo::toExifValueRationalList(const QVariantList &values, int count)
{
    QVector<QExifURational> rationals;
    for (const QVariant &element : values) {
        if (count > 0 && rationals.size() >= count)
            break;
        rationals.append(toExifRational(element.toDouble()));
    }
    // Filled with 0/1, because 0/0 would read back as NaN.
    while (count > 0 && rationals.size() < count)
        rationals.append(QExifURational(0, 1));
    return QExifValue(rationals);
}

// A date and time gives its time of day as three fractions, as GpsTimeStamp needs. It is converted
// to UTC, which EXIF uses for GPS time: 14:05:30.250 UTC becomes 14/1, 5/1 and 3025/100.
QExifValue ExifInfo::toExifValueRational(const QVariant &value, int count)
{
    if (value.userType() == QMetaType::QDateTime) {
        const QTime time = value.toDateTime().toUTC().time();
        return toExifValueRationalList(
            { time.hour(), time.minute(), time.second() + time.msec() / 1000.0 }, count);
    }
    return toExifValueRationalList(isList(value) ? value.toList() : QVariantList { value }, count);
}

// A list is taken as degrees, minutes and seconds already and is stored as given. Only a single
// value is split by toDMS(); if that fails, the list is empty and a count of 3 gives three times
// 0/1.
QExifValue ExifInfo::toExifValueRationalAngle(const QVariant &value, int count)
{
    if (value.userType() == QMetaType::QDateTime || isList(value))
        return toExifValueRational(value, count);
    return toExifValueRationalList(toDMS(value), count);
}

// Cuts and fills like the unsigned form, but keeps the sign, which exposure values below zero
// need.
QExifValue ExifInfo::toExifValueSignedRational(const QVariant &value, int count)
{
    const QVariantList values = isList(value) ? value.toList() : QVariantList { value };
    QVector<QExifSRational> rationals;
    for (const QVariant &element : values) {
        if (count > 0 && rationals.size() >= count)
            break;
        rationals.append(toExifSignedRational(element.toDouble()));
    }
    while (count > 0 && rationals.size() < count)
        rationals.append(QExifSRational(0, 1));
    return QExifValue(rationals);
}

// The reverse of utf16LittleEndianText(): the letter A becomes 65, 0. No terminator is added, and
// a character outside the basic plane takes four bytes, as QString holds it in two units.
QExifValue ExifInfo::toExifValueByteUCS2(const QVariant &value, int count)
{
    Q_UNUSED(count)
    const QString text = value.toString();
    QVector<quint8> bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(quint8(c.unicode() & 0xFF));
        bytes.append(quint8(c.unicode() >> 8));
    }
    return QExifValue(bytes);
}

// Looks for a fraction with a power of ten below the line. 2.8 starts as 3/1, which is off by 0.2,
// and then becomes 28/10, which fits. NaN ends as 0/1, since it becomes 0 and the loop's
// comparison is false for it.
QExifURational ExifInfo::toExifRational(double value)
{
    // The type has no sign, so a negative number becomes a zero fraction.
    if (value < 0)
        return QExifURational(0, 9999);
    if (value == 0)
        return QExifURational(0, 1);

    quint32 denominator = 1;
    quint32 numerator = toUnsigned32(value + 0.5);
    // Stops once the error is at most a millionth of the value, or after ten steps. Adding 0.5
    // makes the truncating conversion round to the nearest number.
    for (int i = 0; i < 10 && std::abs(double(numerator) / denominator - value) > value / 1000000; ++i) {
        denominator *= 10;
        numerator = toUnsigned32(value * denominator + 0.5);
    }
    return QExifURational(numerator, denominator);
}

// Works on the magnitude and puts the sign back into the numerator, so -1.5 becomes -15/10.
QExifSRational ExifInfo::toExifSignedRational(double value)
{
    const int sign = value < 0 ? -1 : 1;
    const double magnitude = std::abs(value);
    if (magnitude == 0)
        return QExifSRational(0, 1);
    // This keeps exposure-like values short: 0.004 turns into 250, that into 250/1, and the swap
    // gives 1/250. The reciprocal is at least 1, so the method calls itself only once.
    if (magnitude < 1) {
        // Small magnitudes go through their reciprocal.
        const QExifSRational reciprocal = toExifSignedRational(sign / magnitude);
        // The sign moves to the new numerator and the denominator is made positive: for -0.004 the
        // inner result is -250/1 and the outer one -1/250.
        return QExifSRational(sign * reciprocal.second, std::abs(reciprocal.first));
    }

    qint32 denominator = 1;
    qint32 numerator = toSigned32(magnitude + 0.5);
    for (int i = 0; i < 10 && std::abs(double(numerator) / denominator - magnitude) > magnitude / 1000000;
         ++i) {
        // Ten steps pass the 32-bit range; wrap as the unsigned form does instead of overflowing.
        denominator = qint32(quint32(denominator) * 10u);
        numerator = toSigned32(magnitude * denominator + 0.5);
    }
    return QExifSRational(sign * numerator, denominator);
}

// Splits decimal degrees, given as a number or as text, into three numbers: 48.51 gives 48, 30 and
// about 36. The sign is dropped, so the caller has to store the direction in the reference tag.
// Other types and unreadable text give an empty list.
QVariantList ExifInfo::toDMS(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    if (isSigned(value) || isUnsigned(value) || isDouble(value)) {
        number = value.toDouble(&ok);
    } else if (value.userType() == QMetaType::QString) {
        number = value.toString().toDouble(&ok);
    }
    if (!ok)
        return QVariantList();

    const double magnitude = std::abs(number);
    double degrees = std::trunc(magnitude);
    double minutes = std::trunc((magnitude - degrees) * 60);
    double seconds = ((magnitude - degrees) * 60 - minutes) * 60;
    // Rounding can bring the seconds up to 60. They are then carried into the minutes and, if
    // needed, the degrees, so that 10, 59, 60 becomes 11, 0, 0.
    if (seconds >= 60) {
        seconds -= 60;
        minutes += 1;
        if (minutes > 59) {
            minutes -= 60;
            degrees += 1;
        }
    }
    return { degrees, minutes, seconds };
}

// Turns a stored value into a plain variant: text or a date for Ascii, a byte array for Undefined,
// a single number for one component and a list for several. Bytes and shorts come out as int and
// longs as unsigned, the types by which toExifValue() picks the EXIF type for tags without a row.
QVariant ExifInfo::toVariant(const QExifValue &value)
{
    switch (value.type()) {
    case QExifValue::Ascii: {
        // Checks only the shape. A text of zeros in this shape still matches but is no real date,
        // so it gives an invalid QDateTime. A date without a time, as in GpsDateStamp, does not
        // match and stays text.
        static const QRegularExpression dateTime(
            QStringLiteral("^([\\d]{4}):([\\d]{2}):([\\d]{2}) ([\\d]{2}):([\\d]{2}):([\\d]{2})$"));
        const QString text = value.toString();
        if (dateTime.match(text).hasMatch())
            return QDateTime::fromString(text, QLatin1String(kDateTimeFormat));
        return text;
    }
    case QExifValue::Undefined:
        return value.toByteArray();
    }

    // A value without components gives 0 for the integer types and NaN for the fractions, so the
    // type seen by the caller does not change with an empty value.
    if (value.count() <= 1) {
        const bool empty = value.count() == 0;
        switch (value.type()) {
        case QExifValue::Byte:
        case QExifValue::Short:
            return empty ? 0 : int(value.toShort());
        case QExifValue::SignedLong:
            return empty ? 0 : int(value.toSignedLong());
        case QExifValue::Long:
            return empty ? 0u : value.toLong();
        case QExifValue::Rational:
            return empty ? qQNaN() : rationalValue(value.toRational().first, value.toRational().second);
        case QExifValue::SignedRational:
            return empty ? qQNaN()
                         : double(value.toSignedRational().first) / double(value.toSignedRational().second);
        }
        return QVariant();
    }

    // From here on there are at least two components, which keep their stored order. A fraction
    // with a zero denominator shows up in the list as infinity or NaN.
    QVariantList list;
    switch (value.type()) {
    case QExifValue::Byte:
        for (quint8 number : value.toByteVector())
            list.append(int(number));
        break;
    case QExifValue::Short:
        for (quint16 number : value.toShortVector())
            list.append(int(number));
        break;
    case QExifValue::SignedLong:
        for (qint32 number : value.toSignedLongVector())
            list.append(int(number));
        break;
    case QExifValue::Long:
        for (quint32 number : value.toLongVector())
            list.append(number);
        break;
    case QExifValue::Rational:
        for (const QExifURational &number : value.toRationalVector())
            list.append(rationalValue(number.first, number.second));
        break;
    case QExifValue::SignedRational:
        for (const QExifSRational &number : value.toSignedRationalVector())
            list.append(double(number.first) / double(number.second));
        break;
    }
    return list;
}
