/*
 * Keeps one position in two stores, a QGeoPositionInfo for the basic values and a PositionInfo for
 * the extended ones, and signals changes of values and of their validity. A missing double reads
 * as NaN, so most validity checks are NaN tests, while a missing integer or enum reads as a
 * fallback value. Single setters mostly go through setBasic(), setExtended(), setExtendedInteger()
 * or setExtendedEnum(); setPosition() and setPositionInfo() replace a whole store. Both ways read
 * the old state first, then store, then emit, so that slots see the new values.
 */
#include "Position.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Unchanged when equal or both NaN.
bool sameDouble(double a, double b)
{
    // NaN is unequal even to itself, so without the second test a value that stays missing would
    // count as changed on every update.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A stored double cut to an integer; nothing for NaN.
std::optional<int> truncated(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    // Limits are applied before the cast because converting a double outside the range of int is
    // undefined. So 7.9 gives 7, -7.9 gives -7 and 1e12 gives 2147483647.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The outcome of comparing an old double with a new one, kept so that signals can be sent after
// the old value is gone. From 2.5 to 3.0 only changed is set, from 2.5 to NaN both are, and from
// NaN to NaN neither is.
struct DoubleNote
{
    bool changed = false;
    bool validityChanged = false;
};

DoubleNote noteDouble(double before, double after)
{
    return { !sameDouble(before, after), std::isnan(before) != std::isnan(after) };
}

} // namespace

Position::Position(QObject *parent)
    : QObject(parent)
{ }

// Maps an absent attribute to NaN, so that callers can test validity and compare values without
// asking for presence separately.
double Position::basic(QGeoPositionInfo::Attribute attribute) const
{
    return m_position.hasAttribute(attribute) ? m_position.attribute(attribute)
                                              : std::numeric_limits<double>::quiet_NaN();
}

bool Position::isLatitudeValid() const
{
    return !std::isnan(m_position.coordinate().latitude());
}

bool Position::isLongitudeValid() const
{
    return !std::isnan(m_position.coordinate().longitude());
}

bool Position::isAltitudeValid() const
{
    return !std::isnan(m_position.coordinate().altitude());
}

void Position::setCoordinate(const QGeoCoordinate &coordinate)
{
    // Validity is read before the store and again after it, because the isXValid() methods look at
    // m_position itself.
    const bool latitudeWasValid = isLatitudeValid();
    const bool longitudeWasValid = isLongitudeValid();
    const bool altitudeWasValid = isAltitudeValid();
    m_position.setCoordinate(coordinate);
    if (altitudeWasValid != isAltitudeValid())
        emit altitudeValidChanged();
    if (longitudeWasValid != isLongitudeValid())
        emit longitudeValidChanged();
    if (latitudeWasValid != isLatitudeValid())
        emit latitudeValidChanged();
    // Sent on every call, even for an equal coordinate, whereas setPosition() sends it only for a
    // different one. It comes after the validity signals, so its slots run when those have been
    // told.
    emit coordinateChanged();
}

void Position::setTimestamp(const QDateTime &timestamp)
{
    // An equal timestamp stops here, so bindings on it are not evaluated again for nothing.
    if (timestamp == m_position.timestamp())
        return;
    m_position.setTimestamp(timestamp);
    emit timestampChanged();
}

// Shared path of the setters for basic attributes; the two signals are passed as member pointers.
// Setting NaN makes the value read as missing: from 12.0 to NaN both signals go out, from 12.0 to
// 13.0 only the first.
void Position::setBasic(
    QGeoPositionInfo::Attribute attribute, double value, Signal changed, Signal validChanged)
{
    // Has to come before setAttribute(), which overwrites the value compared here.
    const DoubleNote note = noteDouble(basic(attribute), value);
    m_position.setAttribute(attribute, value);
    if (note.changed)
        emit(this->*changed)();
    if (note.validityChanged)
        emit(this->*validChanged)();
}

// The counterpart of setBasic() for m_info. It relies on m_info.attribute() giving NaN for a
// missing value, since there is no separate presence check.
void Position::setExtended(
    PositionInfo::ExtendedAttribute attribute, double value, Signal changed, Signal validChanged)
{
    const DoubleNote note = noteDouble(m_info.attribute(attribute), value);
    m_info.setAttribute(attribute, value);
    if (note.changed)
        emit(this->*changed)();
    if (note.validityChanged)
        emit(this->*validChanged)();
}

// For whole numbers kept as doubles. The comparison uses the truncated old value, as the getters
// do, so a stored 5.7 set to 5 sends no signal.
void Position::setExtendedInteger(
    PositionInfo::ExtendedAttribute attribute, int value, Signal changed, Signal validChanged)
{
    const std::optional<int> before = truncated(m_info.attribute(attribute));
    m_info.setAttribute(attribute, value);
    if (!before || *before != value)
        emit(this->*changed)();
    // An int is never NaN, so a setter can only make the value present, not take it away; validity
    // changes just when nothing was stored before.
    if (!before)
        emit(this->*validChanged)();
}

// Differs from setExtendedInteger() in that an absent value counts as absentValue. Setting NoFix
// where no fix type is stored therefore announces the validity but no change of value, because
// fixType() read NoFix already.
void Position::setExtendedEnum(PositionInfo::ExtendedAttribute attribute, int value, int absentValue,
    Signal changed, Signal validChanged)
{
    // Presence has to be read before the store, since afterwards the attribute exists in any case.
    const bool wasPresent = m_info.hasAttribute(attribute);
    const int before = extendedInteger(attribute, absentValue);
    m_info.setAttribute(attribute, value);
    if (before != value)
        emit(this->*changed)();
    if (!wasPresent)
        emit(this->*validChanged)();
}

// Turns NaN into the caller's fallback; a fractional value loses its fraction on the way out, not
// in the store.
int Position::extendedInteger(PositionInfo::ExtendedAttribute attribute, int absent) const
{
    return truncated(m_info.attribute(attribute)).value_or(absent);
}

void Position::setSpeed(double speed)
{
    setBasic(QGeoPositionInfo::GroundSpeed, speed, &Position::speedChanged, &Position::speedValidChanged);
}

bool Position::isSpeedValid() const
{
    return !std::isnan(speed());
}

void Position::setHorizontalAccuracy(double accuracy)
{
    setBasic(QGeoPositionInfo::HorizontalAccuracy, accuracy, &Position::horizontalAccuracyChanged,
        &Position::horizontalAccuracyValidChanged);
}

void Position::setVerticalAccuracy(double accuracy)
{
    setBasic(QGeoPositionInfo::VerticalAccuracy, accuracy, &Position::verticalAccuracyChanged,
        &Position::verticalAccuracyValidChanged);
}

bool Position::isHorizontalAccuracyValid() const
{
    return !std::isnan(horizontalAccuracy());
}

bool Position::isVerticalAccuracyValid() const
{
    return !std::isnan(verticalAccuracy());
}

bool Position::isDirectionValid() const
{
    return !std::isnan(direction());
}

void Position::setDirection(double direction)
{
    setBasic(QGeoPositionInfo::Direction, direction, &Position::directionChanged,
        &Position::directionValidChanged);
}

bool Position::isVerticalSpeedValid() const
{
    return !std::isnan(verticalSpeed());
}

void Position::setVerticalSpeed(double speed)
{
    setBasic(QGeoPositionInfo::VerticalSpeed, speed, &Position::verticalSpeedChanged,
        &Position::verticalSpeedValidChanged);
}

void Position::setMagneticVariation(double variation)
{
    setBasic(QGeoPositionInfo::MagneticVariation, variation, &Position::magneticVariationChanged,
        &Position::magneticVariationValidChanged);
}

bool Position::isMagneticVariationValid() const
{
    return !std::isnan(magneticVariation());
}

bool Position::isHdopValid() const
{
    return !std::isnan(hdop());
}

void Position::setHdop(double hdop)
{
    setExtended(PositionInfo::HDOP, hdop, &Position::hdopChanged, &Position::hdopValidChanged);
}

bool Position::isPdopValid() const
{
    return !std::isnan(pdop());
}

void Position::setPdop(double pdop)
{
    setExtended(PositionInfo::PDOP, pdop, &Position::pdopChanged, &Position::pdopValidChanged);
}

bool Position::isVdopValid() const
{
    return !std::isnan(vdop());
}

void Position::setVdop(double vdop)
{
    setExtended(PositionInfo::VDOP, vdop, &Position::vdopChanged, &Position::vdopValidChanged);
}

// NoFix is also the fallback for a missing entry, so this value alone doesn't tell a reported
// NoFix from no report.
PositionInfo::FixType Position::fixType() const
{
    return PositionInfo::FixType(extendedInteger(PositionInfo::FixTypeKey, PositionInfo::NoFix));
}

void Position::setFixType(PositionInfo::FixType type)
{
    setExtendedEnum(PositionInfo::FixTypeKey, type, PositionInfo::NoFix, &Position::fixTypeChanged,
        &Position::fixTypeValidChanged);
}

bool Position::isDifferentialAgeValid() const
{
    return !std::isnan(differentialAge());
}

void Position::setDifferentialAge(double age)
{
    setExtended(PositionInfo::DifferentialAge, age, &Position::differentialAgeChanged,
        &Position::differentialAgeValidChanged);
}

// Gives -1 while no station is stored.
int Position::referenceStationId() const
{
    return extendedInteger(PositionInfo::ReferenceStationId, -1);
}

void Position::setReferenceStationId(int id)
{
    setExtendedInteger(PositionInfo::ReferenceStationId, id, &Position::referenceStationIdChanged,
        &Position::referenceStationIdValidChanged);
}

// Presence alone is not enough: the count also has to lie between 1 and 63. A stored 12 is valid,
// while 0 and 64 are not, although satellitesVisible() still returns them.
bool Position::isSatellitesVisibleValid() const
{
    const int count = satellitesVisible();
    return m_info.hasAttribute(PositionInfo::SatellitesVisible) && count > 0 && count < 64;
}

int Position::satellitesVisible() const
{
    return extendedInteger(PositionInfo::SatellitesVisible, 0);
}

void Position::setSatellitesVisible(int count)
{
    setExtendedInteger(PositionInfo::SatellitesVisible, count, &Position::satellitesVisibleChanged,
        &Position::satellitesVisibleValidChanged);
}

// Same range as for the visible satellites, 1 to 63, but checked on its own count; the two are not
// compared with each other.
bool Position::isSatellitesInUseValid() const
{
    const int count = satellitesInUse();
    return m_info.hasAttribute(PositionInfo::SatellitesInUse) && count > 0 && count < 64;
}

int Position::satellitesInUse() const
{
    return extendedInteger(PositionInfo::SatellitesInUse, 0);
}

void Position::setSatellitesInUse(int count)
{
    setExtendedInteger(PositionInfo::SatellitesInUse, count, &Position::satellitesInUseChanged,
        &Position::satellitesInUseValidChanged);
}

bool Position::isPositionAccuracyValid() const
{
    return !std::isnan(positionAccuracy());
}

void Position::setPositionAccuracy(double accuracy)
{
    setExtended(PositionInfo::EPE, accuracy, &Position::positionAccuracyChanged,
        &Position::positionAccuracyValidChanged);
}

bool Position::isGeoidSeparationValid() const
{
    return !std::isnan(geoidSeparation());
}

void Position::setGeoidSeparation(double separation)
{
    setExtended(PositionInfo::GeoidSeparation, separation, &Position::geoidSeparationChanged,
        &Position::geoidSeparationValidChanged);
}

// Unknown is returned both for a stored Unknown and for a missing entry, as with NoFix in
// fixType().
PositionInfo::AccuracyType Position::accuracyType() const
{
    return PositionInfo::AccuracyType(extendedInteger(PositionInfo::AccuracyTypeKey, PositionInfo::Unknown));
}

// Passes Unknown as the absent value, so it has to stay the same fallback that accuracyType()
// uses; otherwise a first set could signal a change that readers can't see, or miss one.
void Position::setAccuracyType(PositionInfo::AccuracyType type)
{
    setExtendedEnum(PositionInfo::AccuracyTypeKey, type, PositionInfo::Unknown,
        &Position::accuracyTypeChanged, &Position::accuracyTypeValidChanged);
}

bool Position::isLatitudeErrorValid() const
{
    return !std::isnan(latitudeError());
}

void Position::setLatitudeError(double error)
{
    setExtended(PositionInfo::LatitudeError, error, &Position::latitudeErrorChanged,
        &Position::latitudeErrorValidChanged);
}

bool Position::isLongitudeErrorValid() const
{
    return !std::isnan(longitudeError());
}

void Position::setLongitudeError(double error)
{
    setExtended(PositionInfo::LongitudeError, error, &Position::longitudeErrorChanged,
        &Position::longitudeErrorValidChanged);
}

bool Position::isAltitudeErrorValid() const
{
    return !std::isnan(altitudeError());
}

void Position::setAltitudeError(double error)
{
    setExtended(PositionInfo::AltitudeError, error, &Position::altitudeErrorChanged,
        &Position::altitudeErrorValidChanged);
}

// Replaces the whole basic store but signals only what differs. All comparisons are made up front,
// because the old values are lost with the assignment. An attribute that info lacks becomes
// missing here too; nothing of the old position is merged in.
void Position::setPosition(const QGeoPositionInfo &info)
{
    const QGeoCoordinate before = m_position.coordinate();
    const QGeoCoordinate after = info.coordinate();
    const bool timestampDiffers = m_position.timestamp() != info.timestamp();
    const bool coordinateDiffers = before != after;
    // Validity is tracked for each part of the coordinate. Going from a 2D to a 3D coordinate
    // flips the altitude alone, so altitudeValidChanged() is sent but not the other two.
    const bool latitudeFlips = std::isnan(before.latitude()) != std::isnan(after.latitude());
    const bool longitudeFlips = std::isnan(before.longitude()) != std::isnan(after.longitude());
    const bool altitudeFlips = std::isnan(before.altitude()) != std::isnan(after.altitude());

    // Does for the new info what basic() does for the stored one, so that a value missing on both
    // sides compares as unchanged.
    auto newValue = [&info](QGeoPositionInfo::Attribute attribute) {
        return info.hasAttribute(attribute) ? info.attribute(attribute)
                                            : std::numeric_limits<double>::quiet_NaN();
    };
    const DoubleNote direction
        = noteDouble(basic(QGeoPositionInfo::Direction), newValue(QGeoPositionInfo::Direction));
    const DoubleNote speed
        = noteDouble(basic(QGeoPositionInfo::GroundSpeed), newValue(QGeoPositionInfo::GroundSpeed));
    const DoubleNote verticalSpeed
        = noteDouble(basic(QGeoPositionInfo::VerticalSpeed), newValue(QGeoPositionInfo::VerticalSpeed));
    const DoubleNote magneticVariation = noteDouble(
        basic(QGeoPositionInfo::MagneticVariation), newValue(QGeoPositionInfo::MagneticVariation));
    const DoubleNote horizontalAccuracy = noteDouble(
        basic(QGeoPositionInfo::HorizontalAccuracy), newValue(QGeoPositionInfo::HorizontalAccuracy));
    const DoubleNote verticalAccuracy
        = noteDouble(basic(QGeoPositionInfo::VerticalAccuracy), newValue(QGeoPositionInfo::VerticalAccuracy));

    // Assigned in one go before the first signal, so that a slot for one value already finds all
    // the others updated too. The notes above are locals, so a setter called from a slot doesn't
    // alter which of the signals below follow.
    m_position = info;

    if (timestampDiffers)
        emit timestampChanged();
    if (coordinateDiffers)
        emit coordinateChanged();
    if (latitudeFlips)
        emit latitudeValidChanged();
    if (longitudeFlips)
        emit longitudeValidChanged();
    if (altitudeFlips)
        emit altitudeValidChanged();
    // For attributes the value signal precedes the validity signal, as in setBasic();
    // setPositionInfo() does it the other way round.
    if (direction.changed)
        emit directionChanged();
    if (direction.validityChanged)
        emit directionValidChanged();
    if (speed.changed)
        emit speedChanged();
    if (speed.validityChanged)
        emit speedValidChanged();
    if (verticalSpeed.changed)
        emit verticalSpeedChanged();
    if (verticalSpeed.validityChanged)
        emit verticalSpeedValidChanged();
    if (horizontalAccuracy.changed)
        emit horizontalAccuracyChanged();
    if (horizontalAccuracy.validityChanged)
        emit horizontalAccuracyValidChanged();
    if (verticalAccuracy.changed)
        emit verticalAccuracyChanged();
    if (verticalAccuracy.validityChanged)
        emit verticalAccuracyValidChanged();
    if (magneticVariation.changed)
        emit magneticVariationChanged();
    if (magneticVariation.validityChanged)
        emit magneticVariationValidChanged();
}

// The same compare, store and emit sequence for the extended store. Doubles use DoubleNote, while
// integers and enums need a note of their own, since their getters show truncated values.
void Position::setPositionInfo(const PositionInfo &info)
{
    auto note = [this, &info](PositionInfo::ExtendedAttribute attribute) {
        return noteDouble(m_info.attribute(attribute), info.attribute(attribute));
    };
    // Value and presence are judged apart: from 5.2 to 5.8 neither changes, as both read 5, while
    // from missing to 5 both do.
    struct IntegerNote
    {
        bool valueChanged = false;
        bool presenceChanged = false;
        // Kept for the satellite counts, whose validity signal depends on the new value and not on
        // a change.
        std::optional<int> after;
    };
    auto noteInteger = [this, &info](PositionInfo::ExtendedAttribute attribute) {
        // Compared as optionals, so a missing number differs from any stored one, even from the
        // fallback its getter would return: from missing to 0 satellites counts as a change.
        const std::optional<int> before = truncated(m_info.attribute(attribute));
        const std::optional<int> after = truncated(info.attribute(attribute));
        return IntegerNote { before != after, m_info.hasAttribute(attribute) != info.hasAttribute(attribute),
            after };
    };

    const DoubleNote hdop = note(PositionInfo::HDOP);
    const DoubleNote pdop = note(PositionInfo::PDOP);
    const DoubleNote vdop = note(PositionInfo::VDOP);
    const IntegerNote fixType = noteInteger(PositionInfo::FixTypeKey);
    const DoubleNote differentialAge = note(PositionInfo::DifferentialAge);
    const IntegerNote referenceStationId = noteInteger(PositionInfo::ReferenceStationId);
    const IntegerNote satellitesVisible = noteInteger(PositionInfo::SatellitesVisible);
    const IntegerNote satellitesInUse = noteInteger(PositionInfo::SatellitesInUse);
    const DoubleNote positionAccuracy = note(PositionInfo::EPE);
    const DoubleNote geoidSeparation = note(PositionInfo::GeoidSeparation);
    const IntegerNote accuracyType = noteInteger(PositionInfo::AccuracyTypeKey);
    const DoubleNote latitudeError = note(PositionInfo::LatitudeError);
    const DoubleNote longitudeError = note(PositionInfo::LongitudeError);
    const DoubleNote altitudeError = note(PositionInfo::AltitudeError);

    // The notes must all be taken before this line and the signals all sent after it; a new
    // attribute needs a line in both parts.
    m_info = info;

    // Validity goes first here, so a slot on the value signal runs after the validity has been
    // announced.
    auto emitPair = [this](const DoubleNote &n, Signal validChanged, Signal changed) {
        if (n.validityChanged)
            emit(this->*validChanged)();
        if (n.changed)
            emit(this->*changed)();
    };
    emitPair(hdop, &Position::hdopValidChanged, &Position::hdopChanged);
    emitPair(pdop, &Position::pdopValidChanged, &Position::pdopChanged);
    emitPair(vdop, &Position::vdopValidChanged, &Position::vdopChanged);
    // Going from no fix type to a stored NoFix sends both signals here, though fixType() reads
    // NoFix before and after; setFixType() would send only the validity signal.
    if (fixType.presenceChanged)
        emit fixTypeValidChanged();
    if (fixType.valueChanged)
        emit fixTypeChanged();
    emitPair(differentialAge, &Position::differentialAgeValidChanged, &Position::differentialAgeChanged);
    if (referenceStationId.presenceChanged)
        emit referenceStationIdValidChanged();
    if (referenceStationId.valueChanged)
        emit referenceStationIdChanged();
    // Any new count but -1 announces the validity, as apps already expect.
    if (satellitesVisible.after != -1)
        emit satellitesVisibleValidChanged();
    if (satellitesVisible.valueChanged)
        emit satellitesVisibleChanged();
    // An empty optional is unequal to -1, so this also goes out when the new info has no count,
    // and again when the count is the same as before. Only a count that truncates to -1 holds it
    // back.
    if (satellitesInUse.after != -1)
        emit satellitesInUseValidChanged();
    if (satellitesInUse.valueChanged)
        emit satellitesInUseChanged();
    emitPair(positionAccuracy, &Position::positionAccuracyValidChanged, &Position::positionAccuracyChanged);
    emitPair(geoidSeparation, &Position::geoidSeparationValidChanged, &Position::geoidSeparationChanged);
    // Follows presence and the truncated number, like the fix type, with no regard to the Unknown
    // fallback.
    if (accuracyType.presenceChanged)
        emit accuracyTypeValidChanged();
    if (accuracyType.valueChanged)
        emit accuracyTypeChanged();
    emitPair(latitudeError, &Position::latitudeErrorValidChanged, &Position::latitudeErrorChanged);
    emitPair(longitudeError, &Position::longitudeErrorValidChanged, &Position::longitudeErrorChanged);
    emitPair(altitudeError, &Position::altitudeErrorValidChanged, &Position::altitudeErrorChanged);
}
