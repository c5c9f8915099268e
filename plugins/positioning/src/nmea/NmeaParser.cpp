/*
 * Picks a reader by the three letters after the talker prefix, and that reader copies the
 * sentence's fields into the caller's position, extras and satellite lists. Readers also keep
 * altitude, speed, course and error estimates in members, so a later sentence of another kind can
 * supply what it does not carry itself; the result therefore depends on the order of sentences.
 * GSV sentences fill one satellite map per constellation, GSA sentences mark entries in those
 * maps, and a GGA clears the marks. The fields must be set before each parse, and a reset belongs
 * between two receivers.
 */
#include "NmeaParser.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

// NaN stands for "not received" in the remembered numbers. It compares unequal even to itself, so
// tests must go through isKnown.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Metres per unit of dilution of precision.
constexpr double kDopToMetres = 4.7;
// A knot is 1.852 km/h and 3.6 km/h is 1 m/s, so 10 knots become about 5.14 m/s.
constexpr double kKnotsToMetresPerSecond = 1.852 / 3.6;
// A GSA names at most twelve satellites; room for three times as many.
constexpr int kMaxInUseNumbers = 36;

using TalkerType = SatelliteInfoSource::TalkerType;

// The keys keep the leading "$" because the address field does. Two prefixes lead to Beidou, so
// satellites announced under either one land in the same map.
const QHash<QString, TalkerType> s_talker_types = {
    { QStringLiteral("$GP"), SatelliteInfoSource::Gps },
    { QStringLiteral("$GL"), SatelliteInfoSource::Glonass },
    { QStringLiteral("$GN"), SatelliteInfoSource::Mixed },
    { QStringLiteral("$LC"), SatelliteInfoSource::LoranC },
    { QStringLiteral("$II"), SatelliteInfoSource::IntegratedInstrumentation },
    { QStringLiteral("$IN"), SatelliteInfoSource::IntegratedNavigation },
    { QStringLiteral("$EC"), SatelliteInfoSource::Ecdis },
    { QStringLiteral("$CD"), SatelliteInfoSource::Dsc },
    { QStringLiteral("$GA"), SatelliteInfoSource::Galileo },
    { QStringLiteral("$GB"), SatelliteInfoSource::Beidou },
    { QStringLiteral("$BD"), SatelliteInfoSource::Beidou },
    { QStringLiteral("$QZ"), SatelliteInfoSource::Qzss },
};

bool isKnown(double value)
{
    return !std::isnan(value);
}

// The fix types whose accuracy the dilutions of precision describe.
bool hasDopAccuracy(const PositionInfo &positionInfo)
{
    const double type = positionInfo.attribute(PositionInfo::FixTypeKey);
    if (std::isnan(type))
        return false;
    // The value is clamped first because converting a double outside the range of int is undefined
    // behaviour.
    switch (int(std::trunc(std::fmax(std::fmin(type, 1e6), -1e6)))) {
    case PositionInfo::GPS:
    case PositionInfo::DifferentialGPS:
    case PositionInfo::RTKFixed:
    case PositionInfo::RTKFloat:
        return true;
    default:
        return false;
    }
}

// Six ASCII digits as three two-digit numbers ("hhmmss", "ddMMyy"). Read by hand: Qt's format parser
// makes a local date and time for every call, which asks the time zone database each time.
bool readDigitPairs(const QByteArray &text, int parts[3])
{
    // The length and all characters are checked before anything is written, so parts stays
    // untouched on failure. Ranges are not checked here: "996199" passes, and the QTime or QDate
    // built from it turns out invalid.
    if (text.size() != 6)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    // "123519" gives 12, 35 and 19.
    for (int i = 0; i < 3; ++i)
        parts[i] = (text.at(2 * i) - '0') * 10 + (text.at(2 * i + 1) - '0');
    return true;
}

} // namespace

NmeaParser::NmeaParser()
{
    // The remembered doubles have no initialiser in the class, so this call is what gives them
    // their NaN start value.
    resetParser();
}

NmeaParser::NmeaParser(const char *data, int size)
    : NmeaParser()
{
    setSentence(data, size);
}

void NmeaParser::setSentence(const char *data, int size)
{
    m_sentence = data;
    m_sentenceSize = size;
}

void NmeaParser::setFields(const QList<QByteArray> &fields)
{
    m_fields = fields;
}

// The stored fields and the sentence pointer are left as they are; only what was learned from
// earlier sentences goes.
void NmeaParser::resetParser()
{
    m_gst = false;
    m_pgrme = false;
    m_satelliteBlock = false;
    m_altitude = kNaN;
    m_horizontalAccuracy = kNaN;
    m_verticalAccuracy = kNaN;
    m_positionError = kNaN;
    m_groundSpeed = kNaN;
    m_direction = kNaN;
    m_satellites.clear();
}

// The target is written only on success, so a caller's initial value survives an empty, absent or
// malformed field.
bool NmeaParser::readDouble(int k, double *value) const
{
    if (!present(k))
        return false;
    bool ok = false;
    const double number = m_fields.at(k).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

bool NmeaParser::readInt(int k, int *value) const
{
    if (!present(k))
        return false;
    bool ok = false;
    // Signs and leading zeros are accepted ("07" is 7); a decimal such as "4.5" or a number too
    // large for int fails.
    const int number = m_fields.at(k).toInt(&ok, 10);
    if (!ok)
        return false;
    *value = number;
    return true;
}

bool NmeaParser::posInfoFromNmea(QGeoPositionInfo *info, PositionInfo *positionInfo,
    QList<QGeoSatelliteInfo> *satellitesInUse, QList<QGeoSatelliteInfo> *satellitesInView, bool *hasFix,
    double)
{
    if (!info || m_fields.isEmpty())
        return false;
    // The readers write the extended fix unconditionally; a caller without one gets a scratch value.
    PositionInfo scratch;
    if (!positionInfo)
        positionInfo = &scratch;

    const QByteArray &address = m_fields.first();
    // Six characters are the shortest address, as in "$GPGGA", and make the comparisons at offsets
    // 1 and 3 stay inside it.
    if (address.size() >= 6) {
        const char *kind = address.constData() + 3;
        auto is = [kind](const char *name) { return qstrncmp(kind, name, 3) == 0; };
        if (is("GGA")) {
            readGga(info, positionInfo, hasFix);
            return true;
        }
        if (is("GSA")) {
            readGsa(info, positionInfo, satellitesInUse, hasFix,
                talkerTypeFromMessage(QString::fromLatin1(address)));
            return true;
        }
        if (is("GLL")) {
            readGll(info, hasFix);
            return true;
        }
        if (is("RMC")) {
            readRmc(info, hasFix);
            return true;
        }
        if (is("VTG")) {
            readVtg(info, hasFix);
            return true;
        }
        if (is("ZDA")) {
            readZda(info, hasFix);
            return true;
        }
        if (is("GSV")) {
            readGsv(positionInfo, satellitesInView, talkerTypeFromMessage(QString::fromLatin1(address)));
            return true;
        }
        if (is("GST")) {
            readGst(info, positionInfo);
            return true;
        }
        // This proprietary address has no two-letter talker, so the name is compared from right
        // after the "$". At offset 3 it reads "RME", which matches none of the kinds above.
        if (qstrncmp(address.constData() + 1, "PGRME", 5) == 0) {
            readPgrme(info, positionInfo);
            return true;
        }
    }
    // Reached without any output or remembered value having been changed.
    return false;
}

// Unlike applyRememberedMotion, this passes on all three figures unchecked, so one the receiver
// has not reported yet goes out as NaN.
void NmeaParser::applyRememberedAccuracy(QGeoPositionInfo *info, PositionInfo *positionInfo) const
{
    positionInfo->setAttribute(PositionInfo::EPE, m_positionError);
    info->setAttribute(QGeoPositionInfo::HorizontalAccuracy, m_horizontalAccuracy);
    info->setAttribute(QGeoPositionInfo::VerticalAccuracy, m_verticalAccuracy);
}

// Serves GGA and GLL, which carry no speed or course: they repeat what the last RMC or VTG left.
// Unknown values are skipped so they do not overwrite what info already holds.
void NmeaParser::applyRememberedMotion(QGeoPositionInfo *info) const
{
    if (isKnown(m_groundSpeed))
        info->setAttribute(QGeoPositionInfo::GroundSpeed, m_groundSpeed);
    if (isKnown(m_direction))
        info->setAttribute(QGeoPositionInfo::Direction, m_direction);
}

void NmeaParser::readGga(QGeoPositionInfo *info, PositionInfo *positionInfo, bool *hasFix)
{
    m_satelliteBlock = false;

    // The fix type is stored in this branch too. With a null hasFix or an empty field, the
    // accuracy and altitude steps below go by the type positionInfo had before.
    if (hasFix && present(6)) {
        int quality = 0;
        // An unreadable quality counts as 0, which means no fix.
        if (!readInt(6, &quality))
            quality = 0;
        *hasFix = quality > 0;
        positionInfo->setAttribute(PositionInfo::FixTypeKey, quality);
    }

    // GGA has no date, so the timestamp gets a null one and is not valid as a whole; only its time
    // part carries information. If the time cannot be read, the previous timestamp stays.
    QTime time;
    if (present(1) && nmeaTime(m_fields.at(1), &time))
        info->setTimestamp(QDateTime(QDate(), time, Qt::UTC));

    QGeoCoordinate coordinate;
    // The one-character checks make the at(0) calls on the hemisphere fields valid.
    if (m_fields.size() > 5 && isOneCharacter(3) && isOneCharacter(5)) {
        double latitude = 0;
        double longitude = 0;
        if (nmeaLatLong(m_fields.at(2), m_fields.at(3).at(0), m_fields.at(4), m_fields.at(5).at(0), &latitude,
                &longitude)) {
            coordinate.setLatitude(latitude);
            coordinate.setLongitude(longitude);
        }
    }

    if (present(7)) {
        int inUse = 0;
        if (!readInt(7, &inUse))
            inUse = 0;
        positionInfo->setAttribute(PositionInfo::SatellitesInUse, inUse);
    }

    double hdop = 0;
    // This must follow the fix type step, because ggaAccuracy reads the type from positionInfo. An
    // HDOP of 0.9 gives 4.23 m unless a GST or PGRME has been seen.
    if (readDouble(8, &hdop)) {
        positionInfo->setAttribute(PositionInfo::HDOP, hdop);
        if (hasReceiverAccuracy())
            applyRememberedAccuracy(info, positionInfo);
        else
            ggaAccuracy(info, positionInfo, hdop);
    }

    double altitude = 0;
    const bool hasAltitude = readDouble(9, &altitude);
    double separation = 0;
    const bool hasSeparation = readDouble(11, &separation);
    // A NaN type also fails this comparison, so the heights are taken only with a known, positive
    // fix type. Otherwise m_altitude keeps the value of the last good GGA, which GLL and RMC go on
    // using.
    if (positionInfo->attribute(PositionInfo::FixTypeKey) > 0) {
        if (hasSeparation)
            positionInfo->setAttribute(PositionInfo::GeoidSeparation, separation);
        if (hasAltitude) {
            m_altitude = altitude;
            coordinate.setAltitude(altitude);
        }
    }

    double age = 0;
    if (readDouble(13, &age))
        positionInfo->setAttribute(PositionInfo::DifferentialAge, age);
    int station = 0;
    if (readInt(14, &station))
        positionInfo->setAttribute(PositionInfo::ReferenceStationId, station);

    // A new coordinate starts with NaN latitude and longitude. If the position did not parse, info
    // keeps its old coordinate, and the altitude read above does not reach it.
    if (isKnown(coordinate.latitude()) && isKnown(coordinate.longitude()))
        info->setCoordinate(coordinate);

    applyRememberedMotion(info);

    // A new fix begins: its GSA names the satellites in use.
    for (auto &constellation : m_satellites) {
        for (auto &satellite : constellation)
            satellite.used = false;
    }
}

void NmeaParser::readGsa(QGeoPositionInfo *info, PositionInfo *positionInfo,
    QList<QGeoSatelliteInfo> *satellitesInUse, bool *hasFix, TalkerType talker)
{
    Q_UNUSED(talker)
    m_satelliteBlock = true;

    // Mode 1 is "no fix"; only 2 (2D) and 3 (3D) are fixes.
    if (hasFix && present(2)) {
        int mode = 0;
        if (!readInt(2, &mode))
            mode = 0;
        *hasFix = mode == 2 || mode == 3;
    }

    QList<int> numbers;
    // Fields 3 to 14 are the twelve satellite slots; unused ones are empty or zero.
    for (int k = 3; k <= 14 && numbers.size() < kMaxInUseNumbers; ++k) {
        int number = 0;
        if (readInt(k, &number) && number != 0)
            numbers.append(number);
    }
    // Marks add up over several GSA sentences until the next GGA. A number no GSV has announced
    // finds no entry and is dropped, so the GSV sentences have to come first for a satellite to be
    // listed.
    for (const int number : qAsConst(numbers)) {
        for (auto &constellation : m_satellites) {
            const auto it = constellation.find(number);
            if (it != constellation.end())
                it->used = true;
        }
    }

    // The list is appended to, not replaced, and holds all marked satellites. A second GSA of the
    // same fix therefore also delivers those marked by the first.
    if (satellitesInUse) {
        for (const auto &constellation : qAsConst(m_satellites)) {
            for (const auto &satellite : constellation) {
                if (satellite.used)
                    satellitesInUse->append(satellite.info);
            }
        }
    }

    double pdop = 0;
    double hdop = 0;
    double vdop = 0;
    bool hasPdop = false;
    bool hasHdop = false;
    bool hasVdop = false;
    if (m_fields.size() > 14) {
        hasPdop = readDouble(15, &pdop);
        hasHdop = readDouble(16, &hdop);
        hasVdop = readDouble(17, &vdop);
        if (hasPdop)
            positionInfo->setAttribute(PositionInfo::PDOP, pdop);
        if (hasHdop)
            positionInfo->setAttribute(PositionInfo::HDOP, hdop);
        if (hasVdop)
            positionInfo->setAttribute(PositionInfo::VDOP, vdop);
    }
    // All three are required because gsaAccuracy sets the horizontal, vertical and overall figures
    // together.
    if (hasPdop && hasHdop && hasVdop) {
        if (hasReceiverAccuracy())
            applyRememberedAccuracy(info, positionInfo);
        else
            gsaAccuracy(info, positionInfo, hdop, vdop, pdop);
    }
}

void NmeaParser::readGsv(
    PositionInfo *positionInfo, QList<QGeoSatelliteInfo> *satellitesInView, TalkerType talker)
{
    m_satelliteBlock = true;

    int messageCount = 0;
    if (!readInt(1, &messageCount))
        messageCount = 0;
    int messageNumber = 0;
    if (!readInt(2, &messageNumber))
        messageNumber = 0;

    // Works out how many satellites this message should carry, at most four except for the last
    // one, which takes the rest. With 11 in view over three messages, the first two carry 4 each
    // and the third 11 - 4 * 2 = 3.
    int inView = 0;
    if (readInt(3, &inView)) {
        int carried = 0;
        if (inView > 4) {
            if (messageNumber == messageCount) {
                // Computed wide: a damaged count must not overflow.
                const qint64 rest = qint64(inView) - 4 * (qint64(messageNumber) - 1);
                // A message number too high for the count makes the rest negative, and the bound
                // turns that into 0.
                carried = int(qBound<qint64>(0, rest, std::numeric_limits<int>::max()));
            } else {
                carried = 4;
            }
        } else if (inView > 0) {
            carried = inView;
        }

        if (carried > 0) {
            QMap<int, SatelliteInfo> &constellation = m_satellites[talker];
            // The first message of a group starts the constellation afresh, so satellites that
            // have gone out of view disappear. Other constellations are untouched.
            if (messageNumber == 1)
                constellation.clear();
            // A message that announces more satellites than it carries ends with its fields.
            for (int i = 0; i < carried && 4 + 4 * i < m_fields.size(); ++i) {
                // Each satellite takes four fields after the first four: number, elevation,
                // azimuth and signal strength. The second one starts at field 8.
                const int first = 4 + 4 * i;
                int number = 0;
                // Without a positive number there is no key to store the satellite under, but the
                // slots after it are still read.
                if (!readInt(first, &number) || number <= 0)
                    continue;
                int elevation = 0;
                if (!readInt(first + 1, &elevation))
                    elevation = 0;
                int azimuth = 0;
                if (!readInt(first + 2, &azimuth))
                    azimuth = 0;
                int strength = 0;
                // An empty strength, usual for a satellite in view but not tracked, is stored as
                // 0, as are a missing elevation and azimuth.
                if (!readInt(first + 3, &strength))
                    strength = 0;

                SatelliteInfo satellite;
                satellite.info.setSatelliteIdentifier(number);
                satellite.info.setAttribute(QGeoSatelliteInfo::Azimuth, azimuth);
                satellite.info.setAttribute(QGeoSatelliteInfo::Elevation, elevation);
                satellite.info.setSignalStrength(strength);
                // Replaces an entry with the same number, so the latest data win and the used mark
                // starts as false until a GSA sets it again.
                constellation.insert(number, satellite);
            }
        }
    }

    // Results go out only with the last message of a group, so callers do not see a half-filled
    // constellation. Two unreadable counters are both 0 and pass as a last message.
    if (messageNumber != messageCount)
        return;

    int count = 0;
    // Covers all constellations, not just this talker's: the end of a GLONASS group also delivers
    // the GPS satellites already stored.
    for (const auto &constellation : qAsConst(m_satellites)) {
        for (const auto &satellite : constellation) {
            if (satellite.info.satelliteIdentifier() < 0)
                continue;
            ++count;
            if (satellitesInView)
                satellitesInView->append(satellite.info);
        }
    }
    // The count is stored only in a positionInfo that is already valid, while the list above is
    // filled either way.
    if (positionInfo->isValid())
        positionInfo->setAttribute(PositionInfo::SatellitesVisible, count);
}

void NmeaParser::readGll(QGeoPositionInfo *info, bool *hasFix)
{
    m_satelliteBlock = false;

    if (hasFix && present(6))
        *hasFix = m_fields.at(6).startsWith('A');

    QTime time;
    if (present(5) && nmeaTime(m_fields.at(5), &time))
        info->setTimestamp(QDateTime(QDate(), time, Qt::UTC));

    if (m_fields.size() > 4 && isOneCharacter(2) && isOneCharacter(4)) {
        double latitude = 0;
        double longitude = 0;
        if (nmeaLatLong(m_fields.at(1), m_fields.at(2).at(0), m_fields.at(3), m_fields.at(4).at(0), &latitude,
                &longitude)) {
            QGeoCoordinate coordinate(latitude, longitude);
            // GLL has no height, so the one remembered from GGA completes the coordinate; without
            // it the coordinate stays two-dimensional.
            if (isKnown(m_altitude))
                coordinate.setAltitude(m_altitude);
            info->setCoordinate(coordinate);
        }
    }

    applyRememberedMotion(info);
}

void NmeaParser::readRmc(QGeoPositionInfo *info, bool *hasFix)
{
    m_satelliteBlock = false;

    if (hasFix && present(2))
        *hasFix = m_fields.at(2).startsWith('A');

    QDate date;
    if (m_fields.size() > 9 && m_fields.at(9).size() == 6) {
        // Two-digit years count from 2000 (so 29 February 2000 is a date).
        int parts[3];
        // "150624" is day 15, month 6, year 24, hence 15 June 2024. An impossible date such as
        // "310224" gives an invalid QDate.
        if (readDigitPairs(m_fields.at(9), parts))
            date = QDate(2000 + parts[2], parts[1], parts[0]);
    }

    QTime time;
    if (present(1))
        nmeaTime(m_fields.at(1), &time);

    QGeoCoordinate coordinate;
    if (m_fields.size() > 6 && isOneCharacter(4) && isOneCharacter(6)) {
        double latitude = 0;
        double longitude = 0;
        if (nmeaLatLong(m_fields.at(3), m_fields.at(4).at(0), m_fields.at(5), m_fields.at(6).at(0), &latitude,
                &longitude)) {
            coordinate.setLatitude(latitude);
            coordinate.setLongitude(longitude);
            if (isKnown(m_altitude))
                coordinate.setAltitude(m_altitude);
        }
    }

    // An empty field keeps the remembered speed, while one with unreadable content discards it, so
    // that GGA and GLL stop repeating a stale value. The course below follows the same rule.
    if (present(7)) {
        double knots = 0;
        if (readDouble(7, &knots)) {
            m_groundSpeed = knots * kKnotsToMetresPerSecond;
            info->setAttribute(QGeoPositionInfo::GroundSpeed, m_groundSpeed);
        } else {
            m_groundSpeed = kNaN;
        }
    }

    if (present(8)) {
        double course = 0;
        if (readDouble(8, &course)) {
            m_direction = course;
            info->setAttribute(QGeoPositionInfo::Direction, course);
        } else {
            m_direction = kNaN;
        }
    }

    // Westerly variation is negative: "3.1" with "W" is stored as -3.1. Any other direction letter
    // leaves the attribute alone.
    if (m_fields.size() >= 12 && m_fields.at(11).size() == 1
        && (m_fields.at(11).at(0) == 'E' || m_fields.at(11).at(0) == 'W')) {
        double variation = 0;
        if (readDouble(10, &variation))
            info->setAttribute(
                QGeoPositionInfo::MagneticVariation, m_fields.at(11).at(0) == 'W' ? -variation : variation);
    }

    if (isKnown(coordinate.latitude()) && isKnown(coordinate.longitude()))
        info->setCoordinate(coordinate);
    // Set even if date or time failed to parse, unlike in GGA and GLL, so the previous timestamp
    // is always replaced. A valid date with a null time becomes midnight.
    info->setTimestamp(QDateTime(date, time, Qt::UTC));
}

void NmeaParser::readVtg(QGeoPositionInfo *info, bool *hasFix)
{
    m_satelliteBlock = false;
    // VTG gives motion only, so it never reports a fix.
    if (hasFix)
        *hasFix = false;

    if (present(1)) {
        double course = 0;
        if (readDouble(1, &course)) {
            m_direction = course;
            info->setAttribute(QGeoPositionInfo::Direction, course);
        } else {
            m_direction = kNaN;
        }
    }

    if (present(7)) {
        double kilometresPerHour = 0;
        if (readDouble(7, &kilometresPerHour)) {
            // Field 7 is in km/h: 36 becomes 10 m/s.
            m_groundSpeed = kilometresPerHour / 3.6;
            info->setAttribute(QGeoPositionInfo::GroundSpeed, m_groundSpeed);
        } else {
            m_groundSpeed = kNaN;
        }
    }
}

void NmeaParser::readZda(QGeoPositionInfo *info, bool *hasFix)
{
    m_satelliteBlock = false;
    if (hasFix)
        *hasFix = false;

    QTime time;
    if (present(1))
        nmeaTime(m_fields.at(1), &time);

    QDate date;
    // The year must have four digits, since no century is added here as it is for RMC.
    if (m_fields.size() > 4 && present(2) && present(3) && m_fields.at(4).size() == 4) {
        bool dayOk = false;
        bool monthOk = false;
        bool yearOk = false;
        const uint day = m_fields.at(2).toUInt(&dayOk);
        const uint month = m_fields.at(3).toUInt(&monthOk);
        const uint year = m_fields.at(4).toUInt(&yearOk);
        // The limits also keep the casts to int in range for day and month. 31 April passes them,
        // but QDate then makes it invalid.
        if (dayOk && monthOk && yearOk && day > 0 && month > 0 && year > 0 && day <= 31 && month <= 12)
            date = QDate(int(year), int(month), int(day));
    }
    info->setTimestamp(QDateTime(date, time, Qt::UTC));
}

void NmeaParser::readGst(QGeoPositionInfo *info, PositionInfo *positionInfo)
{
    m_satelliteBlock = false;
    // Set even when the error fields are empty. From here until a reset, GGA and GSA hand out the
    // remembered estimates and no longer derive any from the dilutions of precision.
    m_gst = true;

    QTime time;
    if (present(1))
        nmeaTime(m_fields.at(1), &time);
    info->setTimestamp(QDateTime(QDate(), time, Qt::UTC));

    double latitudeError = 0;
    double longitudeError = 0;
    double altitudeError = 0;
    const bool hasLatitudeError = readDouble(6, &latitudeError);
    const bool hasLongitudeError = readDouble(7, &longitudeError);
    const bool hasAltitudeError = readDouble(8, &altitudeError);

    // Each figure is replaced only when its fields are readable; otherwise the remembered one from
    // an earlier sentence remains in use.
    if (hasAltitudeError) {
        info->setAttribute(QGeoPositionInfo::VerticalAccuracy, altitudeError);
        positionInfo->setAttribute(PositionInfo::AltitudeError, altitudeError);
        m_verticalAccuracy = altitudeError;
    }
    if (hasLatitudeError && hasLongitudeError) {
        // The two errors are at right angles, so they combine as a root of squares: 3 m and 4 m
        // give 5 m. An altitude error of 12 m then makes the overall error 13 m.
        const double horizontal = std::sqrt(latitudeError * latitudeError + longitudeError * longitudeError);
        info->setAttribute(QGeoPositionInfo::HorizontalAccuracy, horizontal);
        m_horizontalAccuracy = horizontal;
        positionInfo->setAttribute(PositionInfo::LatitudeError, latitudeError);
        positionInfo->setAttribute(PositionInfo::LongitudeError, longitudeError);
        if (hasAltitudeError) {
            m_positionError = std::sqrt(horizontal * horizontal + altitudeError * altitudeError);
            positionInfo->setAttribute(PositionInfo::EPE, m_positionError);
            positionInfo->setAttribute(PositionInfo::AccuracyTypeKey, PositionInfo::RMS);
        }
    }
}

// The estimates sit in fields 1, 3 and 5, each followed by its unit, which is not checked: the
// values are taken as metres. They are remembered for the GGA and GSA sentences that follow.
void NmeaParser::readPgrme(QGeoPositionInfo *info, PositionInfo *positionInfo)
{
    m_satelliteBlock = false;
    m_pgrme = true;

    bool any = false;
    double horizontal = 0;
    if (readDouble(1, &horizontal)) {
        info->setAttribute(QGeoPositionInfo::HorizontalAccuracy, horizontal);
        m_horizontalAccuracy = horizontal;
        any = true;
    }
    double vertical = 0;
    if (readDouble(3, &vertical)) {
        info->setAttribute(QGeoPositionInfo::VerticalAccuracy, vertical);
        m_verticalAccuracy = vertical;
        any = true;
    }
    double overall = 0;
    if (readDouble(5, &overall)) {
        positionInfo->setAttribute(PositionInfo::EPE, overall);
        m_positionError = overall;
        any = true;
    }
    // The receiver's estimates are neither DOP-derived nor stated as RMS figures.
    if (any)
        positionInfo->setAttribute(PositionInfo::AccuracyTypeKey, PositionInfo::Unknown);
}

void NmeaParser::ggaAccuracy(QGeoPositionInfo *info, PositionInfo *positionInfo, double hdop) const
{
    // The receiver's own estimates take precedence here as well, because this method is public and
    // can be called without the check in readGga.
    if (!info || !positionInfo || hasReceiverAccuracy() || !hasDopAccuracy(*positionInfo))
        return;
    info->setAttribute(QGeoPositionInfo::HorizontalAccuracy, hdop * kDopToMetres);
    positionInfo->setAttribute(PositionInfo::AccuracyTypeKey, PositionInfo::DOP);
}

// The position figures map one to one: HDOP 1, VDOP 2 and PDOP 2.2 give 4.7 m horizontal, 9.4 m
// vertical and 10.34 m overall. The fix type must already be known from a GGA.
void NmeaParser::gsaAccuracy(
    QGeoPositionInfo *info, PositionInfo *positionInfo, double hdop, double vdop, double pdop) const
{
    if (!info || !positionInfo || hasReceiverAccuracy() || !hasDopAccuracy(*positionInfo))
        return;
    info->setAttribute(QGeoPositionInfo::HorizontalAccuracy, hdop * kDopToMetres);
    info->setAttribute(QGeoPositionInfo::VerticalAccuracy, vdop * kDopToMetres);
    positionInfo->setAttribute(PositionInfo::EPE, pdop * kDopToMetres);
    positionInfo->setAttribute(PositionInfo::AccuracyTypeKey, PositionInfo::DOP);
}

// Accepts "hhmmss" with an optional fraction and writes the target only on success, so callers
// that ignore the result keep their null time.
bool NmeaParser::nmeaTime(const QByteArray &bytes, QTime *time)
{
    const int dot = bytes.indexOf('.');
    const QByteArray whole = dot < 0 ? bytes : bytes.left(dot);
    int parts[3];
    QTime result;
    if (readDigitPairs(whole, parts))
        result = QTime(parts[0], parts[1], parts[2]);
    if (dot >= 0 && result.isValid()) {
        // Digits beyond the third are cut off, not rounded, so the milliseconds stay below 1000
        // and cannot carry into the next second.
        const QByteArray fraction = bytes.mid(dot + 1, 3);
        bool ok = false;
        const uint value = fraction.toUInt(&ok);
        // A malformed or empty fraction is ignored and the whole seconds still count.
        if (ok && !fraction.isEmpty()) {
            // Indexed by the number of digits: ".5" is 5 * 100 = 500 ms, ".25" is 25 * 10 = 250 ms
            // and ".123" is 123 ms. Entry 0 only fills the place of the empty fraction excluded
            // above.
            static const int scale[] = { 0, 100, 10, 1 };
            result = result.addMSecs(int(value) * scale[fraction.size()]);
        }
    }
    if (!result.isValid())
        return false;
    *time = result;
    return true;
}

// Both halves must be good before either output is written, so a failure leaves the caller's
// values alone. South and west come out negative.
bool NmeaParser::nmeaLatLong(const QByteArray &latitudeText, char latitudeHemisphere,
    const QByteArray &longitudeText, char longitudeHemisphere, double *latitude, double *longitude)
{
    if ((latitudeHemisphere != 'N' && latitudeHemisphere != 'S')
        || (longitudeHemisphere != 'E' && longitudeHemisphere != 'W'))
        return false;
    bool latitudeOk = false;
    bool longitudeOk = false;
    double lat = latitudeText.toDouble(&latitudeOk);
    double lon = longitudeText.toDouble(&longitudeOk);
    // Empty text fails here too, which is how a sentence sent without a position is turned away.
    if (!latitudeOk || !longitudeOk)
        return false;
    lat = nmeaDegreesToDecimal(lat);
    lon = nmeaDegreesToDecimal(lon);
    if (latitudeHemisphere == 'S')
        lat = -lat;
    if (longitudeHemisphere == 'W')
        lon = -lon;
    // Also rejects NaN.
    if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0))
        return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}

// Splits degrees and minutes packed as dddmm.mmmm. 4807.038 divided by 100 has the whole part 48
// and the fraction 0.07038; that is 7.038 minutes, or 0.1173 degrees, giving 48.1173.
double NmeaParser::nmeaDegreesToDecimal(double value)
{
    double whole = 0;
    const double fraction = std::modf(value / 100.0, &whole);
    return whole + fraction * 100.0 / 60.0;
}

SatelliteInfoSource::TalkerType NmeaParser::talkerTypeFromMessage(const QString &message)
{
    // Cutting the three letters of the sentence kind leaves the table key: "$GPGSV" becomes "$GP".
    // Prefixes not in the table share the Unknown constellation.
    return s_talker_types.value(message.left(message.size() - 3), SatelliteInfoSource::Unknown);
}
