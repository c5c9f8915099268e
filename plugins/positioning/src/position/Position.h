/*
 * Puts two value holders, a QGeoPositionInfo and a PositionInfo, behind one QObject whose
 * properties QML can bind to. The inline getters read straight from the holders, so the two
 * members are the only state and no value is cached beside them. A source replaces a holder as a
 * whole through setPosition() or setPositionInfo(), while the single setters change one value. The
 * private helpers take pointers to the signals to emit, so one routine can serve many properties.
 * Copies of both holders can be taken out again.
 */
#pragma once

#include "PositionInfo.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QObject>

// One fix as QML sees it: the basic fix (a QGeoPositionInfo) and the NMEA extras (a PositionInfo),
// each value with a validity flag and its own change signal. Absent values read as NaN, or as -1, 0,
// NoFix or Unknown for the integer and enumeration properties.
class Position : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool latitudeValid READ isLatitudeValid NOTIFY latitudeValidChanged)
    Q_PROPERTY(bool longitudeValid READ isLongitudeValid NOTIFY longitudeValidChanged)
    Q_PROPERTY(bool altitudeValid READ isAltitudeValid NOTIFY altitudeValidChanged)
    Q_PROPERTY(QGeoCoordinate coordinate READ coordinate WRITE setCoordinate NOTIFY coordinateChanged)
    Q_PROPERTY(QDateTime timestamp READ timestamp WRITE setTimestamp NOTIFY timestampChanged)
    // Metres per second.
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(bool speedValid READ isSpeedValid NOTIFY speedValidChanged)
    Q_PROPERTY(double horizontalAccuracy READ horizontalAccuracy WRITE setHorizontalAccuracy NOTIFY
            horizontalAccuracyChanged)
    Q_PROPERTY(double verticalAccuracy READ verticalAccuracy WRITE setVerticalAccuracy NOTIFY
            verticalAccuracyChanged)
    Q_PROPERTY(
        bool horizontalAccuracyValid READ isHorizontalAccuracyValid NOTIFY horizontalAccuracyValidChanged)
    Q_PROPERTY(bool verticalAccuracyValid READ isVerticalAccuracyValid NOTIFY verticalAccuracyValidChanged)
    Q_PROPERTY(bool directionValid READ isDirectionValid NOTIFY directionValidChanged)
    // Degrees from true north.
    Q_PROPERTY(double direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(bool verticalSpeedValid READ isVerticalSpeedValid NOTIFY verticalSpeedValidChanged)
    Q_PROPERTY(double verticalSpeed READ verticalSpeed WRITE setVerticalSpeed NOTIFY verticalSpeedChanged)
    Q_PROPERTY(double magneticVariation READ magneticVariation WRITE setMagneticVariation NOTIFY
            magneticVariationChanged)
    // Notified by the value's signal.
    Q_PROPERTY(bool magneticVariationValid READ isMagneticVariationValid NOTIFY magneticVariationChanged)
    Q_PROPERTY(bool hdopValid READ isHdopValid NOTIFY hdopValidChanged)
    Q_PROPERTY(double hdop READ hdop WRITE setHdop NOTIFY hdopChanged)
    Q_PROPERTY(bool pdopValid READ isPdopValid NOTIFY pdopValidChanged)
    Q_PROPERTY(double pdop READ pdop WRITE setPdop NOTIFY pdopChanged)
    Q_PROPERTY(bool vdopValid READ isVdopValid NOTIFY vdopValidChanged)
    Q_PROPERTY(double vdop READ vdop WRITE setVdop NOTIFY vdopChanged)
    Q_PROPERTY(bool fixTypeValid READ isFixTypeValid NOTIFY fixTypeValidChanged)
    Q_PROPERTY(PositionInfo::FixType fixType READ fixType WRITE setFixType NOTIFY fixTypeChanged)
    Q_PROPERTY(bool differentialAgeValid READ isDifferentialAgeValid NOTIFY differentialAgeValidChanged)
    // Seconds.
    Q_PROPERTY(
        double differentialAge READ differentialAge WRITE setDifferentialAge NOTIFY differentialAgeChanged)
    Q_PROPERTY(
        bool referenceStationIdValid READ isReferenceStationIdValid NOTIFY referenceStationIdValidChanged)
    Q_PROPERTY(int referenceStationId READ referenceStationId WRITE setReferenceStationId NOTIFY
            referenceStationIdChanged)
    // Valid from 1 to 63.
    Q_PROPERTY(bool satellitesVisibleValid READ isSatellitesVisibleValid NOTIFY satellitesVisibleValidChanged)
    Q_PROPERTY(int satellitesVisible READ satellitesVisible WRITE setSatellitesVisible NOTIFY
            satellitesVisibleChanged)
    Q_PROPERTY(bool satellitesInUseValid READ isSatellitesInUseValid NOTIFY satellitesInUseValidChanged)
    Q_PROPERTY(
        int satellitesInUse READ satellitesInUse WRITE setSatellitesInUse NOTIFY satellitesInUseChanged)
    Q_PROPERTY(bool positionAccuracyValid READ isPositionAccuracyValid NOTIFY positionAccuracyValidChanged)
    // The estimated position error in metres.
    Q_PROPERTY(double positionAccuracy READ positionAccuracy WRITE setPositionAccuracy NOTIFY
            positionAccuracyChanged)
    Q_PROPERTY(bool geoidSeparationValid READ isGeoidSeparationValid NOTIFY geoidSeparationValidChanged)
    Q_PROPERTY(
        double geoidSeparation READ geoidSeparation WRITE setGeoidSeparation NOTIFY geoidSeparationChanged)
    Q_PROPERTY(bool accuracyTypeValid READ isAccuracyTypeValid NOTIFY accuracyTypeValidChanged)
    Q_PROPERTY(PositionInfo::AccuracyType accuracyType READ accuracyType WRITE setAccuracyType NOTIFY
            accuracyTypeChanged)
    Q_PROPERTY(bool latitudeErrorValid READ isLatitudeErrorValid NOTIFY latitudeErrorValidChanged)
    Q_PROPERTY(double latitudeError READ latitudeError WRITE setLatitudeError NOTIFY latitudeErrorChanged)
    Q_PROPERTY(bool longitudeErrorValid READ isLongitudeErrorValid NOTIFY longitudeErrorValidChanged)
    Q_PROPERTY(double longitudeError READ longitudeError WRITE setLongitudeError NOTIFY longitudeErrorChanged)
    Q_PROPERTY(bool altitudeErrorValid READ isAltitudeErrorValid NOTIFY altitudeErrorValidChanged)
    Q_PROPERTY(double altitudeError READ altitudeError WRITE setAltitudeError NOTIFY altitudeErrorChanged)

public:
    // PositionSource keeps its instance as a member and marks it as owned by C++, so the QML
    // engine must not delete it.
    explicit Position(QObject *parent = nullptr);

    // Latitude, longitude and altitude have separate flags because a QGeoCoordinate can be
    // two-dimensional: latitude and longitude are then numbers while the altitude is NaN.
    bool isLatitudeValid() const;
    bool isLongitudeValid() const;
    bool isAltitudeValid() const;
    // Returns a copy: editing it in C++ leaves the fix alone until it is passed to
    // setCoordinate().
    QGeoCoordinate coordinate() const { return m_position.coordinate(); }
    void setCoordinate(const QGeoCoordinate &coordinate);
    // There is no validity flag for the time. A default-constructed QGeoPositionInfo carries an
    // invalid QDateTime, so a reader tests the QDateTime itself.
    QDateTime timestamp() const { return m_position.timestamp(); }
    void setTimestamp(const QDateTime &timestamp);

    // Speed over ground only; the climb rate is a separate attribute, read by verticalSpeed().
    double speed() const { return basic(QGeoPositionInfo::GroundSpeed); }
    void setSpeed(double speed);
    bool isSpeedValid() const;
    // Comes from the basic fix. positionAccuracy() is a different figure, taken from the NMEA
    // extras, and the two may disagree.
    double horizontalAccuracy() const { return basic(QGeoPositionInfo::HorizontalAccuracy); }
    void setHorizontalAccuracy(double accuracy);
    // Likewise separate from altitudeError(), which reads the extras.
    double verticalAccuracy() const { return basic(QGeoPositionInfo::VerticalAccuracy); }
    void setVerticalAccuracy(double accuracy);
    bool isHorizontalAccuracyValid() const;
    bool isVerticalAccuracyValid() const;
    bool isDirectionValid() const;
    double direction() const { return basic(QGeoPositionInfo::Direction); }
    void setDirection(double direction);
    bool isVerticalSpeedValid() const;
    double verticalSpeed() const { return basic(QGeoPositionInfo::VerticalSpeed); }
    void setVerticalSpeed(double speed);
    double magneticVariation() const { return basic(QGeoPositionInfo::MagneticVariation); }
    void setMagneticVariation(double variation);
    // The property for this flag listens to magneticVariationChanged, so a change of validity
    // alone reaches QML bindings only if that signal is emitted too.
    bool isMagneticVariationValid() const;

    bool isHdopValid() const;
    // The extended doubles are returned just as stored, so NaN can mean an absent key or a stored
    // NaN. Comparisons with NaN are false, so test the flag before applying a limit such as hdop <
    // 2.
    double hdop() const { return m_info.attribute(PositionInfo::HDOP); }
    void setHdop(double hdop);
    bool isPdopValid() const;
    double pdop() const { return m_info.attribute(PositionInfo::PDOP); }
    void setPdop(double pdop);
    bool isVdopValid() const;
    double vdop() const { return m_info.attribute(PositionInfo::VDOP); }
    void setVdop(double vdop);
    // Tests that the key is present, not what it holds: a stored NoFix (0) counts as valid, which
    // fixType() alone cannot tell from an absent value.
    bool isFixTypeValid() const { return m_info.hasAttribute(PositionInfo::FixTypeKey); }
    PositionInfo::FixType fixType() const;
    void setFixType(PositionInfo::FixType type);
    bool isDifferentialAgeValid() const;
    double differentialAge() const { return m_info.attribute(PositionInfo::DifferentialAge); }
    void setDifferentialAge(double age);
    // Presence alone decides, so a stored station id of 0 is valid.
    bool isReferenceStationIdValid() const { return m_info.hasAttribute(PositionInfo::ReferenceStationId); }
    int referenceStationId() const;
    void setReferenceStationId(int id);
    bool isSatellitesVisibleValid() const;
    // PositionInfo keeps this count under its own key, apart from its satellite lists: setting a
    // list does not update the count, nor the other way round.
    int satellitesVisible() const;
    void setSatellitesVisible(int count);
    bool isSatellitesInUseValid() const;
    int satellitesInUse() const;
    void setSatellitesInUse(int count);
    bool isPositionAccuracyValid() const;
    // Stored under the key EPE, so look for that name when following the value into PositionInfo.
    double positionAccuracy() const { return m_info.attribute(PositionInfo::EPE); }
    void setPositionAccuracy(double accuracy);
    bool isGeoidSeparationValid() const;
    // The separation is negative where the geoid lies below the ellipsoid, so a negative number is
    // real data and cannot serve as a mark for absence.
    double geoidSeparation() const { return m_info.attribute(PositionInfo::GeoidSeparation); }
    void setGeoidSeparation(double separation);
    bool isAccuracyTypeValid() const { return m_info.hasAttribute(PositionInfo::AccuracyTypeKey); }
    // RMS is 0 here, so 0 cannot stand for a missing value as NoFix does in fixType(); that is why
    // the enumeration has Unknown at -1.
    PositionInfo::AccuracyType accuracyType() const;
    void setAccuracyType(PositionInfo::AccuracyType type);
    bool isLatitudeErrorValid() const;
    double latitudeError() const { return m_info.attribute(PositionInfo::LatitudeError); }
    void setLatitudeError(double error);
    bool isLongitudeErrorValid() const;
    double longitudeError() const { return m_info.attribute(PositionInfo::LongitudeError); }
    void setLongitudeError(double error);
    bool isAltitudeErrorValid() const;
    double altitudeError() const { return m_info.attribute(PositionInfo::AltitudeError); }
    void setAltitudeError(double error);

    // Replace the basic or the extended fix from a source, emitting what changed.
    void setPosition(const QGeoPositionInfo &info);
    // Concerns the extras only. PositionSource passes an empty PositionInfo to clear them when it
    // goes back to the platform source.
    void setPositionInfo(const PositionInfo &info);

    // Both holders are returned by value, so a caller keeps a snapshot that later updates do not
    // alter.
    QGeoPositionInfo positionData() const { return m_position; }
    PositionInfo positionInfoData() const { return m_info; }

signals:
    // Value and flag have separate signals: a binding that reads both is evaluated again for
    // either of them.
    void latitudeValidChanged();
    void longitudeValidChanged();
    void altitudeValidChanged();
    void timestampChanged();
    void speedChanged();
    void speedValidChanged();
    void coordinateChanged();
    void horizontalAccuracyChanged();
    void horizontalAccuracyValidChanged();
    void verticalAccuracyChanged();
    void verticalAccuracyValidChanged();
    // A revision hides the signal from QML imports registered for an earlier revision; connections
    // made in C++ are not affected.
    Q_REVISION(1) void directionValidChanged();
    Q_REVISION(1) void directionChanged();
    Q_REVISION(1) void verticalSpeedValidChanged();
    Q_REVISION(1) void verticalSpeedChanged();
    Q_REVISION(2) void magneticVariationChanged();
    Q_REVISION(2) void magneticVariationValidChanged();
    void hdopValidChanged();
    void hdopChanged();
    void pdopValidChanged();
    void pdopChanged();
    void vdopValidChanged();
    void vdopChanged();
    void fixTypeValidChanged();
    void fixTypeChanged();
    void differentialAgeValidChanged();
    void differentialAgeChanged();
    void referenceStationIdValidChanged();
    void referenceStationIdChanged();
    void satellitesVisibleValidChanged();
    void satellitesVisibleChanged();
    void satellitesInUseValidChanged();
    void satellitesInUseChanged();
    void positionAccuracyChanged();
    void positionAccuracyValidChanged();
    void geoidSeparationValidChanged();
    void geoidSeparationChanged();
    void accuracyTypeValidChanged();
    void accuracyTypeChanged();
    void latitudeErrorValidChanged();
    void latitudeErrorChanged();
    void longitudeErrorValidChanged();
    void longitudeErrorChanged();
    void altitudeErrorValidChanged();
    void altitudeErrorChanged();

private:
    using Signal = void (Position::*)();

    // The six doubles of the basic fix are read through here, so what an absent attribute reads as
    // is decided in one place.
    double basic(QGeoPositionInfo::Attribute attribute) const;
    // Both signal arguments have the same type, so swapping them compiles but wakes the wrong
    // bindings: the value's signal comes first, the flag's second.
    void setBasic(QGeoPositionInfo::Attribute attribute, double value, Signal changed, Signal validChanged);
    // The same pattern for the extras. The attribute types differ, so a key of the basic fix
    // cannot be passed here by mistake.
    void setExtended(
        PositionInfo::ExtendedAttribute attribute, double value, Signal changed, Signal validChanged);
    // PositionInfo stores doubles, which hold every 32-bit integer exactly, so an id or a count
    // loses nothing by the conversion.
    void setExtendedInteger(
        PositionInfo::ExtendedAttribute attribute, int value, Signal changed, Signal validChanged);
    // The absent value is an argument because the enumerations differ: NoFix is 0, while Unknown
    // is -1.
    void setExtendedEnum(PositionInfo::ExtendedAttribute attribute, int value, int absentValue,
        Signal changed, Signal validChanged);
    // The stored value cut to an integer, or `absent` when missing or NaN.
    int extendedInteger(PositionInfo::ExtendedAttribute attribute, int absent) const;

    // Replaced independently of m_info, so between the two calls for one fix the members can
    // briefly describe different moments.
    QGeoPositionInfo m_position;
    PositionInfo m_info;
};
