// Device and socket bytes through the NMEA and data sources: the input is cut into chunks (sizes
// taken from its first bytes) and delivered as device lines, stream chunks and datagrams.
#include "DataSource.h"
#include "NmeaSource.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

namespace {

// A source object with every member of the device data contract.
class FuzzSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString readData MEMBER m_readData NOTIFY readDataChanged)
    Q_PROPERTY(QString writeData MEMBER m_writeData)

public:
    // Set directly by the test, which changes the property without a signal; readDataChanged
    // therefore has to be emitted by hand afterwards.
    QString m_readData;
    QString m_writeData;

signals:
    void readDataChanged();
    void errorChanged();
    void dataReceived(QVariant data);
    void datagramReceived(QVariant datagram, QString address, quint16 port);
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    FuzzSource source;
    NmeaSource nmea;
    DataSource text;
    // Both sources listen to the same object, so each signal below reaches the two of them.
    nmea.setSource(QVariant::fromValue(&source));
    text.setSource(QVariant::fromValue(&source));

    // Runs for each sentence the source reports, and holds it to at least three fields, a leading
    // '$' and a matching checksum.
    QObject::connect(&nmea, &NmeaSource::receivedNmeaData, [&nmea] {
        const QVariantList fields = nmea.receivedFields();
        check(fields.size() >= 3);
        check(fields.first().toByteArray().startsWith('$'));
        check(NmeaSource::checkSum(nmea.receivedSentence().toUtf8()));
    });

    // The result is ignored: arbitrary bytes only have to be handled without a crash.
    NmeaSource::checkSum(input);
    int position = 0;
    int step = 0;
    while (position < input.size()) {
        // Lengths run from 1 to 97, so the loop always moves on: a byte of 200 gives 1 + 200 % 97
        // = 7. The cast keeps bytes above 127 from turning negative, and mid() shortens the last
        // chunk to what is left.
        const int length = 1 + uchar(input.at(step % input.size())) % 97;
        const QByteArray chunk = input.mid(position, length);
        position += length;
        switch (step++ % 4) {
        case 0:
            emit source.dataReceived(chunk);
            break;
        case 1:
            emit source.datagramReceived(QString::fromUtf8(chunk), QStringLiteral("127.0.0.1"), 10110);
            break;
        case 2:
            // Latin-1 keeps one character for each byte, while the UTF-8 forms replace bytes that
            // do not decode.
            source.m_readData = QString::fromLatin1(chunk);
            emit source.readDataChanged();
            break;
        default:
            emit source.dataReceived(QString::fromUtf8(chunk));
            if (chunk.startsWith('E'))
                emit source.errorChanged();
            break;
        }
    }
    nmea.sendSentence(QString::fromUtf8(input.left(100)));
    // The checksum must match only for plain ASCII text without NUL. A differing size gives other
    // text away: "é" is one character but two bytes in UTF-8.
    check(NmeaSource::checkSum(source.m_writeData.toUtf8()) || source.m_writeData.contains(QChar(0))
        || source.m_writeData.toUtf8().size() != source.m_writeData.size());
    return 0;
}

#include "fuzz_nmea_stream.moc"
