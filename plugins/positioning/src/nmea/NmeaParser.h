#pragma once

#include "PositionInfo.h"
#include "SatelliteInfoSource.h"

#include <QByteArray>
#include <QGeoPositionInfo>
#include <QGeoSatelliteInfo>
#include <QList>
#include <QMap>
#include <QString>

class QTime;

// Turns one NMEA 0183 sentence, already split into fields and accepted by its checksum, into updates
// of a position, its NMEA extras and the satellite lists. NMEA spreads one fix over several sentences,
// so the parser keeps what one sentence carries and another needs: altitude, speed, course, the
// receiver's own accuracy estimates, and the satellites of every constellation.
class NmeaParser
{
public:
    // One satellite as the parser keeps it; `used` while it takes part in the current fix.
    struct SatelliteInfo
    {
        QGeoSatelliteInfo info;
        bool used = false;
    };

    NmeaParser();
    NmeaParser(const char *data, int size);

    // Not owned: the bytes must outlive the next parse.
    void setSentence(const char *data, int size);
    // The fields as a sentence source delivers them: the address field with its "$" first, the
    // checksum already taken off the last one.
    void setFields(const QList<QByteArray> &fields);

    // Reads the stored fields into the given values (the lists and `hasFix` may be null). False when
    // `info` is null or the sentence kind is not one the parser reads.
    bool posInfoFromNmea(QGeoPositionInfo *info, PositionInfo *positionInfo,
        QList<QGeoSatelliteInfo> *satellitesInUse, QList<QGeoSatelliteInfo> *satellitesInView, bool *hasFix,
        double unused = 0);

    // Forgets the remembered values, the marks and the satellites (a new receiver).
    void resetParser();

    // Whether the latest sentence was a GSA or a GSV.
    bool isSatelliteBlock() const { return m_satelliteBlock; }

    static bool nmeaTime(const QByteArray &bytes, QTime *time);
    static bool nmeaLatLong(const QByteArray &latitudeText, char latitudeHemisphere,
        const QByteArray &longitudeText, char longitudeHemisphere, double *latitude, double *longitude);
    static double nmeaDegreesToDecimal(double value);
    static SatelliteInfoSource::TalkerType talkerTypeFromMessage(const QString &message);

    void ggaAccuracy(QGeoPositionInfo *info, PositionInfo *positionInfo, double hdop) const;
    void gsaAccuracy(
        QGeoPositionInfo *info, PositionInfo *positionInfo, double hdop, double vdop, double pdop) const;

private:
    void readGga(QGeoPositionInfo *info, PositionInfo *positionInfo, bool *hasFix);
    void readGsa(QGeoPositionInfo *info, PositionInfo *positionInfo,
        QList<QGeoSatelliteInfo> *satellitesInUse, bool *hasFix, SatelliteInfoSource::TalkerType talker);
    void readGsv(PositionInfo *positionInfo, QList<QGeoSatelliteInfo> *satellitesInView,
        SatelliteInfoSource::TalkerType talker);
    void readGll(QGeoPositionInfo *info, bool *hasFix);
    void readRmc(QGeoPositionInfo *info, bool *hasFix);
    void readVtg(QGeoPositionInfo *info, bool *hasFix);
    void readZda(QGeoPositionInfo *info, bool *hasFix);
    void readGst(QGeoPositionInfo *info, PositionInfo *positionInfo);
    void readPgrme(QGeoPositionInfo *info, PositionInfo *positionInfo);

    bool present(int k) const { return k < m_fields.size() && !m_fields.at(k).isEmpty(); }
    // A finite number that parsed completely.
    bool readDouble(int k, double *value) const;
    bool readInt(int k, int *value) const;
    bool isOneCharacter(int k) const { return k < m_fields.size() && m_fields.at(k).size() == 1; }
    // From the first GST or PGRME on, the receiver's own error estimates replace the DOP-derived ones.
    bool hasReceiverAccuracy() const { return m_gst || m_pgrme; }
    void applyRememberedAccuracy(QGeoPositionInfo *info, PositionInfo *positionInfo) const;
    void applyRememberedMotion(QGeoPositionInfo *info) const;

    const char *m_sentence = nullptr;
    int m_sentenceSize = 0;
    QList<QByteArray> m_fields;

    double m_altitude;
    double m_horizontalAccuracy;
    double m_verticalAccuracy;
    double m_positionError;
    double m_groundSpeed;
    double m_direction;
    bool m_gst = false;
    bool m_pgrme = false;
    bool m_satelliteBlock = false;
    QMap<SatelliteInfoSource::TalkerType, QMap<int, SatelliteInfo>> m_satellites;
};
