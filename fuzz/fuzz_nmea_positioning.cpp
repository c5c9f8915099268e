// NMEA text to positions and satellites. Each input line goes twice: its raw fields straight to a
// parser that keeps its state as the position source does, and, given a valid checksum, through an
// NmeaSource to the NMEA-fed position and satellite sources and on to a Position object.
#include "GPSPositionInfoSourceInternal.h"
#include "GPSSatelliteInfoSourceInternal.h"
#include "NmeaParser.h"
#include "NmeaSource.h"
#include "Position.h"
#include "PositionInfo.h"

#include <QCoreApplication>
#include <QGeoCoordinate>
#include <QLoggingCategory>
#include <QObject>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A receiver with the members of the device data contract that an NmeaSource reads.
class FuzzReceiver : public QObject
{
    Q_OBJECT

signals:
    // Only dataReceived is emitted in this file; the other signals are here to complete the
    // contract.
    void readDataChanged();
    void errorChanged();
    void dataReceived(QVariant data);
    void datagramReceived(QVariant datagram, QString address, quint16 port);
};

// Aborts so that the fuzzer records the input as a crash. Unlike assert, it also works in builds
// that define NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkCoordinate(const QGeoCoordinate &coordinate)
{
    // An invalid coordinate only means that no position has been read yet, so it passes; a valid
    // one must lie within the ranges, their ends included.
    if (!coordinate.isValid())
        return;
    check(coordinate.latitude() >= -90 && coordinate.latitude() <= 90);
    check(coordinate.longitude() >= -180 && coordinate.longitude() <= 180);
}

void checkSatellites(const QList<QGeoSatelliteInfo> &satellites)
{
    for (const QGeoSatelliteInfo &satellite : satellites)
        check(satellite.satelliteIdentifier() > 0);
}

// The fields as NmeaSource delivers them: split at commas, the checksum taken off the last one.
QList<QByteArray> fieldsOf(const QByteArray &line)
{
    // For example "$GPGGA,1,2*47" becomes "$GPGGA", "1" and "2". Only the last star counts, so an
    // earlier one stays in its field, and an empty line gives one empty field.
    QByteArray body = line;
    const int star = body.lastIndexOf('*');
    if (star >= 0)
        body.truncate(star);
    return body.split(',');
}

// Expects a line that starts with '$', because the first character is dropped unseen. An old
// checksum is cut off and replaced by the XOR of all bytes between '$' and '*', as two upper-case
// hex digits: "$AB" gives 0x41 ^ 0x42 = 0x03, so "$AB*03" and a line end.
QByteArray withChecksum(const QByteArray &line)
{
    QByteArray body = line.mid(1);
    const int star = body.lastIndexOf('*');
    if (star >= 0)
        body.truncate(star);
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));

    // All objects are built anew for each input, so no state passes from one input to the next.
    // The receiver is declared first and therefore outlives the sources that point to it.
    FuzzReceiver receiver;
    NmeaSource nmea;
    nmea.setSource(QVariant::fromValue(&receiver));
    const QVariant nmeaValue = QVariant::fromValue(&nmea);

    GPSPositionInfoSourceInternal positions(nullptr);
    positions.setNmeaSource(nmeaValue);
    positions.setUpdateInterval(0);
    Position position;
    QObject::connect(&positions, &GPSPositionInfoSourceInternal::positionInfoUpdated, &position,
        [&position](const PositionInfo &info) { position.setPositionInfo(info); });
    // The coordinate is checked before the Position object takes it, so a bad one is caught where
    // it leaves the source.
    QObject::connect(&positions, &QGeoPositionInfoSource::positionUpdated, &position,
        [&position](const QGeoPositionInfo &info) {
            checkCoordinate(info.coordinate());
            position.setPosition(info);
        });
    positions.startUpdates();

    GPSSatelliteInfoSourceInternal satellites(nullptr);
    satellites.setNmeaSource(nmeaValue);
    QObject::connect(&satellites, &QGeoSatelliteInfoSource::satellitesInViewUpdated, checkSatellites);
    QObject::connect(&satellites, &QGeoSatelliteInfoSource::satellitesInUseUpdated, checkSatellites);
    satellites.startUpdates();

    // These three stay outside the loop on purpose: a sentence may fill in only part of a
    // position, so each line works on what the lines before it left. The satellite lists and the
    // fix flag start afresh for each line.
    NmeaParser parser;
    QGeoPositionInfo info;
    PositionInfo positionInfo;
    for (const QByteArray &line : input.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The parser gets a bare pointer, which is good only while trimmed lives, that is until
        // the end of this pass of the loop.
        parser.setSentence(trimmed.constData(), trimmed.size());
        parser.setFields(fieldsOf(trimmed));
        QList<QGeoSatelliteInfo> inUse;
        QList<QGeoSatelliteInfo> inView;
        bool hasFix = false;
        parser.posInfoFromNmea(&info, &positionInfo, &inUse, &inView, &hasFix, 0);
        checkCoordinate(info.coordinate());
        checkSatellites(inUse);
        checkSatellites(inView);

        // The checksum is computed here because a mutated line would hardly ever carry a matching
        // one and would then not get past the source's check.
        if (trimmed.startsWith('$'))
            emit receiver.dataReceived(withChecksum(trimmed));
    }

    checkCoordinate(position.coordinate());
    const int visible = position.satellitesVisible();
    // The count is valid exactly from 1 to 63: 63 must be reported as valid, 0 and 64 as not.
    check(position.isSatellitesVisibleValid() == (visible > 0 && visible < 64));
    return 0;
}

#include "fuzz_nmea_positioning.moc"
