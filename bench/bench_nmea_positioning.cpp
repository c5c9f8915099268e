// Sentences per second on the NMEA road: a receiver log (one-second epochs of GGA, GSA, three GSV,
// RMC and VTG) through NmeaSource alone, NmeaParser alone, and NmeaSource with the NMEA-fed position
// source, beside `gpsdecode -j` on the same log and Qt's QNmeaPositionInfoSource in real-time mode
// over an in-memory device.
//   bench_nmea_positioning [LINES]      (default 100000)
#include "GPSPositionInfoSourceInternal.h"
#include "NmeaParser.h"
#include "NmeaSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QNmeaPositionInfoSource>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A receiver as the device data contract has it: text arrives through dataReceived.
class Receiver : public QObject
{
    Q_OBJECT

signals:
    void readDataChanged();
    void errorChanged();
    void dataReceived(QVariant data);
    void datagramReceived(QVariant datagram, QString address, quint16 port);
};

// A serial line whose whole log arrives at once.
class MemoryDevice : public QIODevice
{
public:
    void arrive(const QByteArray &data)
    {
        m_data += data;
        emit readyRead();
    }

    bool isSequential() const override { return true; }
    bool canReadLine() const override
    {
        return QIODevice::canReadLine() || m_data.indexOf('\n', int(m_position)) >= 0;
    }
    qint64 bytesAvailable() const override
    {
        return m_data.size() - m_position + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 size = qMin<qint64>(maxSize, m_data.size() - m_position);
        memcpy(data, m_data.constData() + m_position, size_t(size));
        m_position += size;
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

QByteArray degreesMinutes(double value, int width)
{
    value = std::fabs(value);
    const int degrees = int(value);
    const double minutes = (value - degrees) * 60.0;
    return QByteArray::number(degrees).rightJustified(width, '0')
        + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
}

QList<QByteArray> makeLog(int lineCount)
{
    QList<QByteArray> lines;
    const QTime start(6, 0);
    for (int epoch = 0; lines.size() < lineCount; ++epoch) {
        const QByteArray time = start.addSecs(epoch % 60000).toString(QStringLiteral("hhmmss.00")).toLatin1();
        const double lat = 48.1173 + 0.00001 * (epoch % 5000);
        const double lon = 11.5166 + 0.000015 * (epoch % 5000);
        const QByteArray latText = degreesMinutes(lat, 2);
        const QByteArray lonText = degreesMinutes(lon, 3);
        const QByteArray alt = QByteArray::number(545.4 + (epoch % 50) * 0.1, 'f', 1);
        lines << sentence(
            "GPGGA," + time + ',' + latText + ",N," + lonText + ",E,1,08,0.9," + alt + ",M,46.9,M,,");
        lines << sentence("GPGSA,A,3,04,05,09,12,17,19,24,25,,,,,2.5,1.3,2.1");
        lines << sentence("GPGSV,3,1,10,04,40,083,46,05,17,308,41,09,07,344,39,12,22,228,45");
        lines << sentence("GPGSV,3,2,10,15,10,100,30,17,55,050,40,19,33,200,38,22,12,300,35");
        lines << sentence("GPGSV,3,3,10,24,60,120,44,25,05,010,20");
        lines << sentence(
            "GPRMC," + time + ",A," + latText + ",N," + lonText + ",E,022.4,084.4,150624,003.1,W");
        lines << sentence("GPVTG,084.4,T,,M,022.4,N,041.5,K");
    }
    while (lines.size() > lineCount)
        lines.removeLast();
    return lines;
}

void print(const char *what, int sentences, qint64 nanoseconds, const QString &extra = QString())
{
    const double seconds = nanoseconds / 1e9;
    std::printf("%-58s %9.3f s %12.0f sentences/s%s\n", what, seconds, sentences / seconds,
        qPrintable(extra.isEmpty() ? QString() : QStringLiteral("  (") + extra + QLatin1Char(')')));
}

// Hands the log to the receiver in chunks as a serial line would deliver them.
void feed(Receiver &receiver, const QByteArray &log)
{
    constexpr int kChunk = 4096;
    for (int position = 0; position < log.size(); position += kChunk)
        emit receiver.dataReceived(QVariant(log.mid(position, kChunk)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int lineCount = argc > 1 ? qMax(1, atoi(argv[1])) : 100000;
    const QList<QByteArray> lines = makeLog(lineCount);
    QByteArray log;
    for (const QByteArray &line : lines)
        log += line;
    std::printf("log: %d sentences, %d bytes\n", lineCount, log.size());

    QElapsedTimer timer;

    // NmeaSource alone: lines, checksums and fields.
    {
        Receiver receiver;
        NmeaSource nmea;
        nmea.setSource(QVariant::fromValue(&receiver));
        int received = 0;
        QObject::connect(&nmea, &NmeaSource::receivedNmeaData, [&received] { ++received; });
        timer.start();
        feed(receiver, log);
        print("NmeaSource (lines, checksums, fields)", received, timer.nsecsElapsed());
    }

    // NmeaParser alone, on the fields as NmeaSource delivers them, with the position source's state.
    {
        QList<QList<QByteArray>> fields;
        for (const QByteArray &line : lines)
            fields << line.mid(0, line.lastIndexOf('*')).split(',');
        NmeaParser parser;
        QGeoPositionInfo info;
        PositionInfo positionInfo;
        int fixes = 0;
        timer.start();
        for (int i = 0; i < fields.size(); ++i) {
            parser.setSentence(lines.at(i).constData(), lines.at(i).size());
            parser.setFields(fields.at(i));
            bool hasFix = false;
            if (parser.posInfoFromNmea(&info, &positionInfo, nullptr, nullptr, &hasFix, 0) && hasFix)
                ++fixes;
        }
        print("NmeaParser", fields.size(), timer.nsecsElapsed(), QStringLiteral("%1 fixes").arg(fixes));
    }

    // The whole road: NmeaSource, then the NMEA-fed position source at interval 0.
    {
        Receiver receiver;
        NmeaSource nmea;
        nmea.setSource(QVariant::fromValue(&receiver));
        GPSPositionInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue(&nmea));
        source.setUpdateInterval(0);
        int received = 0;
        int updates = 0;
        QObject::connect(&nmea, &NmeaSource::receivedNmeaData, [&received] { ++received; });
        QObject::connect(&source, &QGeoPositionInfoSource::positionUpdated, [&updates] { ++updates; });
        source.startUpdates();
        timer.start();
        feed(receiver, log);
        print("NmeaSource + NMEA-fed position source", received, timer.nsecsElapsed(),
            QStringLiteral("%1 positions").arg(updates));
    }

    // Qt's NMEA source in real-time mode over an in-memory device.
    {
        // In real-time mode the source skips what waits when it starts: the log arrives after.
        MemoryDevice device;
        device.open(QIODevice::ReadOnly);
        QNmeaPositionInfoSource source(QNmeaPositionInfoSource::RealTimeMode);
        source.setDevice(&device);
        int updates = 0;
        QObject::connect(&source, &QGeoPositionInfoSource::positionUpdated, [&updates] { ++updates; });
        source.startUpdates();
        timer.start();
        device.arrive(log);
        // The reader takes every complete line of a readyRead at once; give queued work a turn.
        QCoreApplication::processEvents();
        if (device.bytesAvailable() > 0)
            std::printf("QNmeaPositionInfoSource left %lld bytes unread\n", device.bytesAvailable());
        print("QNmeaPositionInfoSource (real-time, in-memory device)", lineCount, timer.nsecsElapsed(),
            QStringLiteral("%1 positions").arg(updates));
    }

    // gpsdecode on the same log, from a file, its JSON thrown away.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.nmea"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
            return 1;
        file.close();
        QProcess gpsdecode;
        gpsdecode.setStandardInputFile(path);
        gpsdecode.setStandardOutputFile(QProcess::nullDevice());
        timer.start();
        gpsdecode.start(QStringLiteral(GPSDECODE_PROGRAM), { QStringLiteral("-j") });
        if (!gpsdecode.waitForFinished(-1) || gpsdecode.exitCode() != 0) {
            std::printf("gpsdecode failed: %s\n", qPrintable(gpsdecode.errorString()));
            return 1;
        }
        print("gpsdecode -j (process, from a file)", lineCount, timer.nsecsElapsed());
    }
    return 0;
}

#include "bench_nmea_positioning.moc"
