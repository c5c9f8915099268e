/*
 * Checks how ExifInfo turns QVariants into EXIF values and back, how it handles GPS signs and
 * version tags, and how it loads, saves, copies and logs. Most tests are table-driven: a function
 * ending in _data fills rows, and the function of the same name without the suffix runs once per
 * row. Stored values are read from the underlying QExifImageHeader and compared as text such as
 * "Rational 3 33/1 51/1 2448/100", so type, count and content are checked together. Tests that
 * need a file write it under one shared temporary directory, with a name of their own.
 */
#include "AndroidTestHooks.h"
#include "ExifFixtures.h"
#include "ExifInfo.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "QExifImageHeader.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace ExifFixtures;

namespace {

using ImageTag = QExifImageHeader::ImageTag;
using GpsTag = QExifImageHeader::GpsTag;
using ExtendedTag = QExifImageHeader::ExifExtendedTag;

// Reads the header directly instead of going through ExifInfo's getters, so a mistake in the
// reading conversion cannot hide one in the writing conversion. An absent tag gives an empty
// string, which differs from a present value without content such as "Byte 0". A directory name
// other than "image" or "extended" is taken as GPS.
QString storedValue(const ExifInfo &info, const QString &directory, int tag)
{
    const QExifImageHeader &header = info.header();
    if (directory == QLatin1String("image"))
        return header.contains(ImageTag(tag)) ? describe(header.value(ImageTag(tag))) : QString();
    if (directory == QLatin1String("extended"))
        return header.contains(ExtendedTag(tag)) ? describe(header.value(ExtendedTag(tag))) : QString();
    return header.contains(GpsTag(tag)) ? describe(header.value(GpsTag(tag))) : QString();
}

// Picks the setter by directory name, since the three tag enums are separate types and a table row
// can only carry a plain int. As in storedValue, an unknown name ends up in the GPS branch, so a
// misspelled row writes a GPS tag instead of failing here.
void setValue(ExifInfo &info, const QString &directory, int tag, const QVariant &value)
{
    if (directory == QLatin1String("image"))
        info.setImageValue(ExifInfo::ImageTag(tag), value);
    else if (directory == QLatin1String("extended"))
        info.setExtendedValue(ExifInfo::ExtendedTag(tag), value);
    else
        info.setGpsValue(ExifInfo::GpsTag(tag), value);
}

// The counterpart of setValue: it returns what ExifInfo's own getters make of the stored value,
// while storedValue shows the value before that conversion.
QVariant qmlValue(const ExifInfo &info, const QString &directory, int tag)
{
    if (directory == QLatin1String("image"))
        return info.imageValue(ExifInfo::ImageTag(tag));
    if (directory == QLatin1String("extended"))
        return info.extendedValue(ExifInfo::ExtendedTag(tag));
    return info.gpsValue(ExifInfo::GpsTag(tag));
}

// The 64-bit parameters take the parts of both the signed and the unsigned rational without
// changing their value, so one helper serves both.
QString rationalText(qint64 numerator, qint64 denominator)
{
    return QStringLiteral("%1/%2").arg(numerator).arg(denominator);
}

using TestFiles::writeFile;

// A Qt-made JPEG at the path, with the header's EXIF block when it holds any values.
void writeJpeg(const QString &path, const QExifImageHeader *header = nullptr)
{
    // The plain image has to exist first, because saveToJpeg is then given the same path to add
    // the header to. QVERIFY leaves the enclosing function with a bare return, which is why this
    // helper returns void; a failure is recorded, but the calling test carries on.
    writeFile(path, qtJpeg());
    if (header)
        QVERIFY(header->saveToJpeg(path));
}

} // namespace

class TestExifInfo : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run and removed with the test object. Tests keep apart by using
    // different file names in it, so a new test needs a name not used yet.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // QTest calls this before the first test and skips the others if it fails, so path() is not
    // used with a directory that could not be created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The expected fractions are exact texts and not just close values, so the rows also pin how
    // far each conversion scales and that it does not reduce. In the last row ten steps of ten
    // give 10000000000, and taking off 2 * 4294967296 leaves the denominator 1410065408.
    void rationals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QString>("expected");

        // An unsigned rational has no room for a sign, so a negative input ends with numerator 0
        // and reads as zero.
        QTest::newRow("unsigned -1") << -1.0 << false << QStringLiteral("0/9999");
        QTest::newRow("unsigned 0") << 0.0 << false << QStringLiteral("0/1");
        // The unsigned form scales by powers of ten and stops at six decimals here, while the
        // signed form below finds the exact 1/3 for the same input.
        QTest::newRow("unsigned 1/3") << 1.0 / 3 << false << QStringLiteral("333333/1000000");
        // The denominator stays a power of ten: 0.004 becomes 4/1000 and not the reduced 1/250.
        QTest::newRow("unsigned 0.004") << 0.004 << false << QStringLiteral("4/1000");
        QTest::newRow("unsigned 72") << 72.0 << false << QStringLiteral("72/1");
        QTest::newRow("unsigned 24.48") << 24.48 << false << QStringLiteral("2448/100");
        // NaN gives the same 0/1 as a real zero, so the two cannot be told apart once stored.
        QTest::newRow("unsigned NaN") << qQNaN() << false << QStringLiteral("0/1");
        QTest::newRow("signed 1/3") << 1.0 / 3 << true << QStringLiteral("1/3");
        QTest::newRow("signed -0.25") << -0.25 << true << QStringLiteral("-1/4");
        // The signed form can put the power of ten in the numerator: 1 / 0.333 is about 3.003,
        // hence 1000 over 3003. The result is close to the input but not equal to it, about
        // 0.0000003 off.
        QTest::newRow("signed -0.333") << -0.333 << true << QStringLiteral("-1000/3003");
        QTest::newRow("signed -2.5") << -2.5 << true << QStringLiteral("-25/10");
        QTest::newRow("signed 0") << 0.0 << true << QStringLiteral("0/1");
        // Far outside 32 bits: the numerator is held to the range and the denominator wraps after its
        // tenth step, never an undefined conversion or overflow.
        QTest::newRow("signed -1e12") << -1e12 << true << QStringLiteral("-2147483647/1410065408");
    }

    void rationals()
    {
        QFETCH(double, value);
        QFETCH(bool, isSigned);
        QFETCH(QString, expected);
        if (isSigned) {
            const QExifSRational r = ExifInfo::toExifSignedRational(value);
            QCOMPARE(rationalText(r.first, r.second), expected);
        } else {
            const QExifURational r = ExifInfo::toExifRational(value);
            QCOMPARE(rationalText(r.first, r.second), expected);
        }
    }

    void degreesMinutesSeconds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantList>("expected");

        // The sign is dropped, as the direction belongs in the reference tag. 33.8568 leaves 33
        // degrees, 0.8568 * 60 = 51.408 leaves 51 minutes, and 0.408 * 60 = 24.48 gives the
        // seconds.
        QTest::newRow("south") << QVariant(-33.8568) << QVariantList { 33.0, 51.0, 24.48 };
        QTest::newRow("integer") << QVariant(12) << QVariantList { 12.0, 0.0, 0.0 };
        QTest::newRow("text") << QVariant(QStringLiteral("12.5")) << QVariantList { 12.0, 30.0, 0.0 };
        // Input that is not a number yields an empty list instead of three zeros, so callers can
        // tell it from the position 0.
        QTest::newRow("not a number") << QVariant(QStringLiteral("north")) << QVariantList();
        // A list is refused even when its entries are numbers; toDMS takes a single value in
        // degrees.
        QTest::newRow("list") << QVariant(QVariantList { 1, 2 }) << QVariantList();
    }

    void degreesMinutesSeconds()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariantList, expected);
        const QVariantList dms = ExifInfo::toDMS(value);
        // The sizes are compared first so that the loop can index expected safely. For the rows
        // that expect an empty list this is the whole check.
        QCOMPARE(dms.size(), expected.size());
        // Splitting off minutes and seconds multiplies fractions that a double cannot hold
        // exactly, so the parts are compared with a tolerance.
        for (int i = 0; i < dms.size(); ++i)
            QVERIFY2(std::abs(dms.at(i).toDouble() - expected.at(i).toDouble()) < 1e-9,
                qPrintable(QStringLiteral("%1: %2").arg(i).arg(dms.at(i).toDouble(), 0, 'g', 17)));
    }

    // In each row, stored is the text of the value in the header, readBack is what ExifInfo
    // returns for it, and notImplemented tells whether the conversion must log its warning. The
    // last column is checked in both directions, so a row with false also fails on an unexpected
    // warning.
    void conversions_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("readBack");
        QTest::addColumn<bool>("notImplemented");

        const QDateTime local(QDate(2024, 3, 1), QTime(10, 20, 30));
        // Chosen so that the zone matters: 01:30:15.250 at two hours ahead is 23:30:15.250 of the
        // previous day in UTC. The date row expects 1 March, the day in the value's own zone, and
        // the time row expects hour 23.
        const QDateTime plusTwo(QDate(2024, 3, 1), QTime(1, 30, 15, 250), Qt::OffsetFromUTC, 7200);
        // The second letter lies outside ASCII, so the text only survives where it is stored with
        // two bytes per character.
        const QString zurich = QStringLiteral("Z\u00fcrich");

        // Ascii counts include the terminating zero: 19 characters give 20 here, and the ten
        // characters of the GPS date give 11.
        QTest::newRow("date-time as text") << "image" << int(ExifInfo::ImageDateTime) << QVariant(local)
                                           << "Ascii 20 2024:03:01 10:20:30" << QVariant(local) << false;
        QTest::newRow("GPS date in its own zone")
            << "gps" << int(ExifInfo::GpsDateStamp) << QVariant(plusTwo) << "Ascii 11 2024:03:01"
            << QVariant(QStringLiteral("2024:03:01")) << false;
        QTest::newRow("GPS time in UTC")
            << "gps" << int(ExifInfo::GpsTimeStamp) << QVariant(plusTwo) << "Rational 3 23/1 30/1 1525/100"
            << QVariant(QVariantList { 23.0, 30.0, 15.25 }) << false;
        QTest::newRow("digits") << "image" << int(ExifInfo::ImageBitsPerSample)
                                << QVariant(QStringLiteral("8,8,8")) << "Short 3 8 8 8"
                                << QVariant(QVariantList { 8, 8, 8 }) << false;
        // Text yields numbers only where they are single digits. Here all three samples stay 0 and
        // the warning is logged, whereas "8,8,8" above is accepted.
        QTest::newRow("numbers that are not single digits")
            << "image" << int(ExifInfo::ImageBitsPerSample) << QVariant(QStringLiteral("16,16,16"))
            << "Short 3 0 0 0" << QVariant(QVariantList { 0, 0, 0 }) << true;
        // The tag takes three samples, so a single number fills the first and the rest become 0.
        QTest::newRow("one number padded") << "image" << int(ExifInfo::ImageBitsPerSample) << QVariant(8)
                                           << "Short 3 8 0 0" << QVariant(QVariantList { 8, 0, 0 }) << false;
        // 70000 does not fit in 16 bits, which shows that the list is kept as Long. The fraction
        // is cut off and not rounded: 70000.9 becomes 70000.
        QTest::newRow("long list") << "image" << int(ExifInfo::ImageStripOffsets)
                                   << QVariant(QVariantList { 1, 70000.9 }) << "Long 2 1 70000"
                                   << QVariant(QVariantList { 1u, 70000u }) << false;
        QTest::newRow("width") << "image" << int(ExifInfo::ImageWidth) << QVariant(640) << "Long 1 640"
                               << QVariant(640u) << false;
        // The value read back is the stored fraction, about -0.3330003, so the row expects the
        // quotient and not the -0.333 that was set.
        QTest::newRow("signed rational")
            << "extended" << int(ExifInfo::ExtendedExposureBiasValue) << QVariant(-0.333)
            << "SignedRational 1 -1000/3003" << QVariant(-1000.0 / 3003) << false;
        // Missing rationals are filled with 0/1, which reads back as a plain 0.0.
        QTest::newRow("rationals padded")
            << "image" << int(ExifInfo::ImageWhitePoint) << QVariant(QVariantList { 0.3127 })
            << "Rational 2 3127/10000 0/1" << QVariant(QVariantList { 0.3127, 0.0 }) << false;
        // A count of 2 leaves room for one character and the terminating zero, so "North" becomes
        // "N".
        QTest::newRow("ascii cut to its count")
            << "gps" << int(ExifInfo::GpsLatitudeRef) << QVariant(QStringLiteral("North")) << "Ascii 2 N"
            << QVariant(QStringLiteral("N")) << false;
        // The number becomes the byte value 03 and not the character "3", which would be 33 in
        // hex.
        QTest::newRow("undefined from a number")
            << "extended" << int(ExifInfo::ExtendedFileSource) << QVariant(3) << "Undefined 1 03"
            << QVariant(QByteArray("\x03")) << false;
        // Text is stored as its character codes and filled up with zero bytes to the count of
        // four. The expected array needs its explicit length, as it would otherwise end at the
        // first zero byte.
        QTest::newRow("undefined padded")
            << "extended" << int(ExifInfo::ExtendedFlashPixVersion) << QVariant(QStringLiteral("01"))
            << "Undefined 4 30310000" << QVariant(QByteArray("01\0\0", 4)) << false;
        QTest::newRow("undefined from a list")
            << "extended" << int(ExifInfo::ExtendedMakerNote) << QVariant(QVariantList { 1 }) << "Undefined 0"
            << QVariant(QByteArray()) << true;
        QTest::newRow("byte from a negative double")
            << "gps" << int(ExifInfo::GpsAltitudeRef) << QVariant(-1.5) << "Byte 1 0" << QVariant(0) << false;
        // The fraction goes first and then the value wraps at a byte: 300.7 becomes 300, and 300 -
        // 256 = 44. A negative number, as in the row above, becomes 0 and does not wrap.
        QTest::newRow("byte keeps the lowest bits")
            << "gps" << int(ExifInfo::GpsAltitudeRef) << QVariant(300.7) << "Byte 1 44" << QVariant(44)
            << false;
        // Six characters take two bytes each with the low byte first, giving 12 bytes without a
        // terminator: 90 0 for Z, 252 0 for the second letter.
        QTest::newRow("UCS-2 text") << "image" << int(ExifInfo::ImageXPTitle) << QVariant(zurich)
                                    << "Byte 12 90 0 252 0 114 0 105 0 99 0 104 0" << QVariant(zurich)
                                    << false;
        QTest::newRow("fallback integer") << "image" << int(ExifInfo::ImageYCbCrPosition) << QVariant(1)
                                          << "Short 1 1" << QVariant(1) << false;
        // In the fallback rows the stored type follows the value that was passed in: doubles
        // become Rational, text becomes Ascii, and a small integer becomes Short.
        QTest::newRow("fallback doubles")
            << "image" << 999 << QVariant(QVariantList { 0.5, 2.0 }) << "Rational 2 5/10 2/1"
            << QVariant(QVariantList { 0.5, 2.0 }) << false;
        QTest::newRow("fallback text") << "image" << 999 << QVariant(QStringLiteral("x")) << "Ascii 2 x"
                                       << QVariant(QStringLiteral("x")) << false;
        // A list whose entries cannot be stored leaves an empty Byte value, which reads back as 0.
        // This case logs the warning; the map in the next row ends the same way without one.
        QTest::newRow("fallback list of texts")
            << "image" << 999 << QVariant(QVariantList { QStringLiteral("x") }) << "Byte 0" << QVariant(0)
            << true;
        QTest::newRow("fallback map") << "gps" << 99 << QVariant(QVariantMap { { QStringLiteral("a"), 1 } })
                                      << "Byte 0" << QVariant(0) << false;
    }

    void conversions()
    {
        QFETCH(QString, directory);
        QFETCH(int, tag);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(QVariant, readBack);
        QFETCH(bool, notImplemented);

        ExifInfo info;
        // The spy and the log capture have to exist before the value is set, or the signal and the
        // warning would be missed.
        QSignalSpy changes(&info, &ExifInfo::exifChanged);
        LogCapture log;
        setValue(info, directory, tag, value);
        // One call must announce itself once, even though it may add or raise a version tag along
        // the way.
        QCOMPARE(changes.count(), 1);
        QVERIFY(info.isExifValid());
        QCOMPARE(storedValue(info, directory, tag), stored);
        QCOMPARE(log.contains(QStringLiteral("not implemented (yet)")), notImplemented);

        const QVariant back = qmlValue(info, directory, tag);
        // Doubles, alone or in a list, need a tolerance; other values must match exactly. The list
        // branch also asks that the result is a list, so a wrong type falls through to QCOMPARE
        // and fails there.
        if (readBack.userType() == QMetaType::Double)
            QVERIFY(std::abs(back.toDouble() - readBack.toDouble()) < 1e-9);
        else if (readBack.userType() == QMetaType::QVariantList && back.userType() == QMetaType::QVariantList
            && readBack.toList().value(0).userType() == QMetaType::Double)
            for (int i = 0; i < readBack.toList().size(); ++i)
                QVERIFY(
                    std::abs(back.toList().value(i).toDouble() - readBack.toList().at(i).toDouble()) < 1e-9);
        else
            QCOMPARE(back, readBack);
    }

    void numberFamilyNamesItsElementType()
    {
        LogCapture log;
        // The bool is left out and only the 7 is stored, so the count is 1. The log must carry the
        // full signature with its element type, because the number conversions share one template
        // and the type tells which of them was at work.
        const QExifValue value = ExifInfo::toExifValueByte(QVariantList { true, 7 }, 0);
        QCOMPARE(describe(value), QStringLiteral("Byte 1 7"));
        QVERIFY(log.contains(QStringLiteral(
            "static QExifValue ExifInfo::toExifValueNumber(const QVariant&, int) [with T = unsigned char]")));
    }

    // Magnitude and sign are stored apart. For 151.2153 the minutes are 0.2153 * 60 = 12.918 and
    // the seconds 0.918 * 60 = 55.08, stored as 5508/100. Zero counts as north, and an altitude
    // reference of 1 marks a height below sea level.
    void gpsPosition_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reference");

        QTest::newRow("south") << "gpsLatitude" << -33.8568 << "Rational 3 33/1 51/1 2448/100"
                               << "Ascii 2 S";
        QTest::newRow("north") << "gpsLatitude" << 0.0 << "Rational 3 0/1 0/1 0/1"
                               << "Ascii 2 N";
        QTest::newRow("east") << "gpsLongitude" << 151.2153 << "Rational 3 151/1 12/1 5508/100"
                              << "Ascii 2 E";
        QTest::newRow("west") << "gpsLongitude" << -0.1278 << "Rational 3 0/1 7/1 4008/100"
                              << "Ascii 2 W";
        QTest::newRow("below sea level") << "gpsAltitude" << -12.5 << "Rational 1 125/10"
                                         << "Byte 1 1";
        QTest::newRow("above sea level") << "gpsAltitude" << 250.0 << "Rational 1 250/1"
                                         << "Byte 1 0";
    }

    void gpsPosition()
    {
        QFETCH(QString, property);
        QFETCH(double, value);
        QFETCH(QString, stored);
        QFETCH(QString, reference);

        // Pairs each property with the tag for its value and the tag for its reference, in that
        // order.
        const QHash<QString, QPair<int, int>> tags {
            { QStringLiteral("gpsLatitude"), { ExifInfo::GpsLatitude, ExifInfo::GpsLatitudeRef } },
            { QStringLiteral("gpsLongitude"), { ExifInfo::GpsLongitude, ExifInfo::GpsLongitudeRef } },
            { QStringLiteral("gpsAltitude"), { ExifInfo::GpsAltitude, ExifInfo::GpsAltitudeRef } },
        };

        ExifInfo info;
        // An unset position reads as NaN, since 0 is a valid latitude, longitude and altitude.
        QVERIFY(std::isnan(info.property(qPrintable(property)).toDouble()));
        QSignalSpy changes(&info, &ExifInfo::exifChanged);
        // setProperty returns true only for a declared property; for a misspelled name Qt would
        // add a dynamic property and return false.
        QVERIFY(info.setProperty(qPrintable(property), value));
        // The value and its reference each cause a change signal. The version tag checked below
        // arrives without a third one.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(storedValue(info, QStringLiteral("gps"), tags.value(property).first), stored);
        QCOMPARE(storedValue(info, QStringLiteral("gps"), tags.value(property).second), reference);
        QCOMPARE(storedValue(info, QStringLiteral("gps"), ExifInfo::GpsVersionId),
            QStringLiteral("Byte 4 2 3 0 0"));
        QVERIFY(std::abs(info.property(qPrintable(property)).toDouble() - value) < 1e-6);

        // Without its reference the value reads positive.
        info.removeGpsValue(ExifInfo::GpsTag(tags.value(property).second));
        QVERIFY(std::abs(info.property(qPrintable(property)).toDouble() - std::abs(value)) < 1e-6);
    }

    void unusableGpsValues()
    {
        ExifInfo info;
        // A short list is filled up with 0/1, so 10 degrees 20 minutes gets zero seconds.
        info.setGpsValue(ExifInfo::GpsLatitude, QVariantList { 10, 20 });
        QCOMPARE(storedValue(info, QStringLiteral("gps"), ExifInfo::GpsLatitude),
            QStringLiteral("Rational 3 10/1 20/1 0/1"));
        // Altitude holds a single rational, so only the first entry of the list is kept.
        info.setGpsValue(ExifInfo::GpsAltitude, QVariantList { 1, 2 });
        QCOMPARE(storedValue(info, QStringLiteral("gps"), ExifInfo::GpsAltitude),
            QStringLiteral("Rational 1 1/1"));
        info.setGpsValue(ExifInfo::GpsAltitudeRef, 0);
        QCOMPARE(info.gpsAltitude(), 1.0);
        // Text that is not a number is stored as three zeros and therefore reads as a position,
        // not as a missing value. Only after clear() do the getters return NaN again.
        info.setGpsValue(ExifInfo::GpsLongitude, QStringLiteral("west"));
        QCOMPARE(storedValue(info, QStringLiteral("gps"), ExifInfo::GpsLongitude),
            QStringLiteral("Rational 3 0/1 0/1 0/1"));
        info.clear();
        QVERIFY(std::isnan(info.gpsLatitude()));
        QVERIFY(std::isnan(info.gpsAltitude()));
    }

    // The version column is the value expected after any write to that directory. The floor is
    // 0230 for Exif, shown as the hex codes of its four characters, 30 32 33 30, and 2 3 0 0 for
    // GPS: lower versions are raised to it, higher ones stay, and a missing one is added.
    void versions_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("version");

        QTest::newRow("older Exif version replaced")
            << "extended" << int(ExifInfo::ExtendedExifVersion) << QVariant(QStringLiteral("0220"))
            << "Undefined 4 30323330";
        QTest::newRow("newer Exif version kept")
            << "extended" << int(ExifInfo::ExtendedExifVersion) << QVariant(QStringLiteral("0231"))
            << "Undefined 4 30323331";
        QTest::newRow("Exif version added")
            << "extended" << int(ExifInfo::ExtendedFNumber) << QVariant(2.8) << "Undefined 4 30323330";
        QTest::newRow("older GPS version replaced")
            << "gps" << int(ExifInfo::GpsVersionId) << QVariant(QVariantList { 2, 2, 0, 0 })
            << "Byte 4 2 3 0 0";
        QTest::newRow("newer GPS version kept") << "gps" << int(ExifInfo::GpsVersionId)
                                                << QVariant(QVariantList { 2, 4, 0, 0 }) << "Byte 4 2 4 0 0";
        QTest::newRow("GPS version added")
            << "gps" << int(ExifInfo::GpsSpeed) << QVariant(3) << "Byte 4 2 3 0 0";
    }

    void versions()
    {
        QFETCH(QString, directory);
        QFETCH(int, tag);
        QFETCH(QVariant, value);
        QFETCH(QString, version);

        ExifInfo info;
        QSignalSpy changes(&info, &ExifInfo::exifChanged);
        setValue(info, directory, tag, value);
        QCOMPARE(changes.count(), 1);
        // The version is looked up in the row's own directory, so rows here have to use "extended"
        // or "gps".
        const int versionTag = directory == QLatin1String("gps") ? int(ExifInfo::GpsVersionId)
                                                                 : int(ExifInfo::ExtendedExifVersion);
        QCOMPARE(storedValue(info, directory, versionTag), version);
    }

    void tagNames_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("name");

        QTest::newRow("unlisted row") << "image" << 531 << "ImageYCbCrPosition";
        // The spelling is part of the name that ExifInfo hands out, so the row expects it letter
        // by letter.
        QTest::newRow("spelled as listed") << "image" << 319 << "ImagePrimaryChromaciticies";
        // Tag 0 has no image name but is the version tag in the GPS directory, so 0 cannot serve
        // as a general "no tag" number.
        QTest::newRow("no image tag 0") << "image" << 0 << "";
        QTest::newRow("extended") << "extended" << 37380 << "ExtendedExposureBiasValue";
        QTest::newRow("GPS tag 0") << "gps" << 0 << "GpsVersionId";
        QTest::newRow("unknown GPS tag") << "gps" << 99 << "";
    }

    void tagNames()
    {
        QFETCH(QString, directory);
        QFETCH(int, tag);
        QFETCH(QString, name);
        const ExifInfo info;
        const QString actual = directory == QLatin1String("image")
            ? info.imageTagName(ExifInfo::ImageTag(tag))
            : directory == QLatin1String("extended") ? info.extendedTagName(ExifInfo::ExtendedTag(tag))
                                                     : info.gpsTagName(ExifInfo::GpsTag(tag));
        QCOMPARE(actual, name);
    }

    void valuesOfCameraFile()
    {
        const QString file = path(QStringLiteral("camera-values.jpg"));
        // QFile::copy does not overwrite an existing target, so an earlier copy has to go first.
        QFile::remove(file);
        QVERIFY(QFile::copy(TestPaths::testData() + QStringLiteral("/exif/camera.jpg"), file));
        ExifInfo info(file);
        QVERIFY(info.isExifValid());
        QCOMPARE(info.imageTags().first(), QVariant(0x000B));

        // Entries are keyed by tag name, and a map keeps one value per key. A tag without a name
        // therefore lands under the empty key.
        const QVariantMap values = info.values();
        // The maker's ProcessingSoftware has no name here.
        QCOMPARE(values.value(QString()), QVariant(QStringLiteral("Pallproc")));
        QCOMPARE(values.value(QStringLiteral("ImageMake")), QVariant(QStringLiteral("Pallcam")));
        QCOMPARE(values.value(QStringLiteral("ExtendedExifVersion")), QVariant(QStringLiteral("0232")));
        QCOMPARE(values.value(QStringLiteral("ExtendedDateTimeOriginal")),
            QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30))));
        // Adding 33.8568 checks for a negative latitude: the sign has to come back from the file's
        // reference tag.
        QVERIFY(std::abs(info.gpsLatitude() + 33.8568) < 1e-6);
        QVERIFY(std::abs(info.gpsLongitude() - 151.2153) < 1e-6);
        QCOMPARE(info.gpsAltitude(), -12.5);
    }

    void writingValues()
    {
        ExifInfo info;
        // Set beforehand to show that setValues replaces the whole record; the tag must be missing
        // from the list below.
        info.setImageValue(ExifInfo::ImageArtist, QStringLiteral("gone"));
        QSignalSpy changes(&info, &ExifInfo::exifChanged);
        // Names match regardless of case, so the first two keys mean the same tag. QVariantMap
        // sorts by key with capitals first, which puts GpsLATITUDE ahead, and its 12.5 is the
        // value expected below as 12/1 30/1 0/1. Names that match no tag are dropped.
        info.setValues(QVariantMap {
            { QStringLiteral("gpslatitude"), 10 },
            { QStringLiteral("GpsLATITUDE"), 12.5 },
            { QStringLiteral("GpsNoSuchTag"), 1 },
            { QStringLiteral("ImageMake"), QStringLiteral("Pallcam") },
            { QStringLiteral("Other"), 1 },
        });
        // Only a lower bound, so the test does not fix how many signals one bulk write sends.
        QVERIFY(changes.count() >= 1);
        QCOMPARE(info.imageTags(), (QVariantList { int(ExifInfo::ImageMake) }));
        QCOMPARE(info.gpsTags(), (QVariantList { int(ExifInfo::GpsVersionId), int(ExifInfo::GpsLatitude) }));
        QCOMPARE(storedValue(info, QStringLiteral("gps"), ExifInfo::GpsVersionId),
            QStringLiteral("Byte 4 2 3 0 0"));
        QCOMPARE(storedValue(info, QStringLiteral("gps"), ExifInfo::GpsLatitude),
            QStringLiteral("Rational 3 12/1 30/1 0/1"));
    }

    void copiesConvertAgain()
    {
        ExifInfo other;
        other.setImageValue(ExifInfo::ImageMake, QStringLiteral("Pallcam"));
        other.setGpsValue(ExifInfo::GpsAltitude, 12.5);
        ExifInfo info;
        info.setImageValue(ExifInfo::ImageArtist, QStringLiteral("gone"));
        // The source is handed over as a QObject pointer inside a QVariant, hence the cast to the
        // base class before wrapping it.
        info.setAllValues(QVariant::fromValue(static_cast<QObject *>(&other)));
        QCOMPARE(info.values(), other.values());
        // A value that is not an ExifInfo object must leave the record as it was and not clear it.
        info.setAllValues(QVariant(QStringLiteral("not a record")));
        QCOMPARE(info.values(), other.values());
    }

    void saveAndPeers()
    {
        const QString file = path(QStringLiteral("gps.jpg"));
        writeJpeg(file);
        ExifInfo info(file);
        // A JPEG without an EXIF block loads as an invalid record, yet values can still be set on
        // it and saved.
        QVERIFY(!info.isExifValid());
        info.setGpsLatitude(-33.8568);
        info.setImageValue(ExifInfo::ImageXPTitle, QStringLiteral("Z\u00fcrich"));
        QVERIFY(info.save(file));

        // A second object reads the file from disk, so the checks cover what was written and not
        // what the first object still holds in memory.
        ExifInfo reread(file);
        QVERIFY(reread.isExifValid());
        QVERIFY(std::abs(reread.gpsLatitude() + 33.8568) < 1e-6);
        QCOMPARE(reread.imageValue(ExifInfo::ImageXPTitle), QVariant(QStringLiteral("Z\u00fcrich")));

        // The external tools are optional: where one is not installed its checks are skipped and
        // the test can still pass. Any error text from exiv2 fails the test, even if the value
        // itself is found.
        if (hasPeer(QStringLiteral("exiv2"))) {
            const PeerResult exiv2 = runPeer(QStringLiteral("exiv2"), { QStringLiteral("-pv"), file });
            QCOMPARE(exiv2.err, QByteArray());
            QVERIFY(exiv2.out.contains("GPSLatitude                 Rational    3  33/1 51/1 2448/100"));
        }
        if (hasPeer(QStringLiteral("exiftool"))) {
            const PeerResult exiftool = runPeer(QStringLiteral("exiftool"),
                { QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-GPS:GPSLatitude"),
                    QStringLiteral("-GPS:GPSLatitudeRef"), QStringLiteral("-GPS:GPSVersionID"),
                    QStringLiteral("-EXIF:ExifVersion"), QStringLiteral("-XPTitle"), file });
            // One line per requested tag, in the order of the arguments. The latitude is positive
            // because the tag holds only the magnitude; the S comes from the reference.
            QCOMPARE(
                QString::fromUtf8(exiftool.out), QStringLiteral("33.8568\nS\n2 3 0 0\n0230\nZ\u00fcrich\n"));
        }
    }

    void saveWithoutGpsWritesItsVersion()
    {
        QExifImageHeader header;
        header.setValue(ImageTag(ExifInfo::ImageMake), QExifValue(QStringLiteral("Pallcam")));
        const QString file = path(QStringLiteral("no-gps.jpg"));
        writeJpeg(file, &header);

        ExifInfo info;
        QVERIFY(info.load(file));
        // Loading alone does not add the GPS version. It must show up only in the saved file,
        // which is read with QExifImageHeader so that ExifInfo has no part in the check.
        QVERIFY(info.gpsTags().isEmpty());
        QVERIFY(info.save(file));
        const QExifImageHeader saved(file);
        QCOMPARE(saved.gpsTags(), QList<GpsTag> { GpsTag(0) });
        QCOMPARE(describe(saved.value(GpsTag(0))), QStringLiteral("Byte 4 2 3 0 0"));
        QCOMPARE(describe(saved.value(ExtendedTag(ExifInfo::ExtendedExifVersion))),
            QStringLiteral("Undefined 4 30323330"));
        QCOMPARE(saved.value(ImageTag(ExifInfo::ImageMake)).toString(), QStringLiteral("Pallcam"));
    }

    void pathChangesReadTheFile()
    {
        QExifImageHeader header;
        header.setValue(ImageTag(ExifInfo::ImageMake), QExifValue(QStringLiteral("First")));
        const QString file = path(QStringLiteral("reread.jpg"));
        writeJpeg(file, &header);

        ExifInfo info;
        QSignalSpy exif(&info, &ExifInfo::exifChanged);
        QSignalSpy paths(&info, &ExifInfo::filePathChanged);
        QSignalSpy permissions(&info, &ExifInfo::permissionsChanged);
        info.setFilePath(file);
        QCOMPARE(info.imageValue(ExifInfo::ImageMake), QVariant(QStringLiteral("First")));

        // The file changes on disk while the object keeps its path. Setting the same path again
        // must still read it, so both signals count 2.
        header.setValue(ImageTag(ExifInfo::ImageMake), QExifValue(QStringLiteral("Second")));
        QVERIFY(header.saveToJpeg(file));
        info.setFilePath(file);
        QCOMPARE(exif.count(), 2);
        QCOMPARE(paths.count(), 2);
        QCOMPARE(permissions.count(), 0);
        QCOMPARE(info.imageValue(ExifInfo::ImageMake), QVariant(QStringLiteral("Second")));

        // Unlike setFilePath, setUrl with the file already in use does not read it again, so the
        // count stays at 2.
        info.setUrl(QUrl::fromLocalFile(file));
        QCOMPARE(exif.count(), 2);

        // A failed load does not keep the previous values: the record is emptied and the change is
        // signalled. The URL overload afterwards shows that the same object can load again.
        QVERIFY(!info.load(path(QStringLiteral("missing.jpg"))));
        QVERIFY(!info.isExifValid());
        QVERIFY(info.imageTags().isEmpty());
        QCOMPARE(exif.count(), 3);
        QVERIFY(info.load(QUrl::fromLocalFile(file)));
    }

    void refusedPermissionStillLoads()
    {
        QExifImageHeader header;
        header.setValue(ImageTag(ExifInfo::ImageMake), QExifValue(QStringLiteral("Pallcam")));
        const QString file = path(QStringLiteral("permission.jpg"));
        writeJpeg(file, &header);

        // Emulation and the denied permission have to be in place before the object is built,
        // because its constructor already loads the file.
        PalloraAndroid::TestHooks::setEmulated(true);
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::READ_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        LogCapture log;
        ExifInfo info(file);
        // Reset comes before the checks, since a failing QVERIFY returns at once and would leave
        // the emulation switched on for later tests.
        PalloraAndroid::TestHooks::reset();
        QVERIFY(info.isExifValid());
        QVERIFY(log.contains(
            QStringLiteral("void ExifInfo::loadExif() PermissionUtility::READ_EXTERNAL_STORAGE false")));
    }

    void logDump()
    {
        ExifInfo info;
        LogCapture log;
        info.log();
        QVERIFY(log.contains(QStringLiteral("void ExifInfo::log() No EXIF info")));
        // Drops the lines of the empty dump, so the matches below can only come from what follows.
        log.clear();
        info.setImageValue(ExifInfo::ImageMake, QStringLiteral("Pallcam"));
        info.setGpsLatitude(1.5);
        info.log();
        const QStringList lines = log.matching(QStringLiteral("Terrik.Corvala.File|debug|"));
        // A lower bound, so added log lines do not fail the test. Tags are logged by decimal
        // number; 271 is the ImageMake tag set above.
        QVERIFY(lines.size() >= 7);
        QVERIFY(log.contains(QStringLiteral("void ExifInfo::log() Image tags")));
        QVERIFY(log.contains(QStringLiteral("void ExifInfo::log() GPS tags")));
        QVERIFY(log.contains(QStringLiteral("imageTag 271")));
    }
};

// Supplies main() with the Qt application object and runs the slots. The moc output has to be
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestExifInfo)
#include "tst_exifinfo.moc"
