#pragma once

#include <QGeoSatelliteInfo>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>

// The NMEA extras of one fix that QGeoPositionInfo has no room for: dilutions of precision, fix type,
// satellite counts, differential data and error estimates, keyed from 1001, and the satellites in
// use and in view.
class PositionInfo
{
    Q_GADGET

public:
    enum ExtendedAttribute {
        HDOP = 1001,
        PDOP = 1002,
        VDOP = 1003,
        FixTypeKey = 1004,
        SatellitesVisible = 1005,
        SatellitesInUse = 1006,
        DifferentialAge = 1007,
        ReferenceStationId = 1008,
        EPE = 1009,
        GeoidSeparation = 1010,
        AccuracyTypeKey = 1011,
        LatitudeError = 1012,
        LongitudeError = 1013,
        AltitudeError = 1014
    };
    Q_ENUM(ExtendedAttribute)

    enum FixType {
        NoFix = 0,
        GPS = 1,
        DifferentialGPS = 2,
        PrecisePositioningService = 3,
        RTKFixed = 4,
        RTKFloat = 5,
        Estimated = 6,
        Manual = 7,
        Simulator = 8,
        Sbas = 9
    };
    Q_ENUM(FixType)

    enum AccuracyType { Unknown = -1, RMS = 0, DOP = 1 };
    Q_ENUM(AccuracyType)

    int attributeCount() const { return m_attributes.size(); }
    // True when at least one attribute is present; the satellite lists do not count.
    bool isValid() const { return !m_attributes.isEmpty(); }
    bool hasAttribute(ExtendedAttribute attribute) const { return m_attributes.contains(attribute); }
    // NaN when absent; never inserts.
    double attribute(ExtendedAttribute attribute) const;
    // A NaN is stored like any other value: the attribute is then present.
    void setAttribute(ExtendedAttribute attribute, double value) { m_attributes.insert(attribute, value); }
    void removeAttribute(ExtendedAttribute attribute) { m_attributes.remove(attribute); }

    QList<QGeoSatelliteInfo> satellitesInUse() const { return m_satellitesInUse; }
    QList<QGeoSatelliteInfo> satellitesInView() const { return m_satellitesInView; }
    void setSatellitesInUse(const QList<QGeoSatelliteInfo> &satellites) { m_satellitesInUse = satellites; }
    void setSatellitesInView(const QList<QGeoSatelliteInfo> &satellites) { m_satellitesInView = satellites; }

    // Same satellites pairwise and the same attributes with equal values (two NaNs count as equal).
    bool operator==(const PositionInfo &other) const;
    bool operator!=(const PositionInfo &other) const { return !(*this == other); }

private:
    QHash<ExtendedAttribute, double> m_attributes;
    QList<QGeoSatelliteInfo> m_satellitesInUse;
    QList<QGeoSatelliteInfo> m_satellitesInView;
};

Q_DECLARE_METATYPE(PositionInfo)
// Qt 5 declares no meta-type for its satellite value; the satellite signals carry lists of them.
Q_DECLARE_METATYPE(QGeoSatelliteInfo)
