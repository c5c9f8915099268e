/*
 * Feeds NMEA sentences to NmeaSource through a pseudo-terminal device, TCP links and UDP sockets,
 * and checks which come through, what it sends and what it writes to its log. Tests attach a
 * source, put bytes in at the far end, and compare the emitted sentences and fields. Device input
 * goes through deviceReceives(), which returns once the lines have been read; socket tests wait
 * for counts instead. Each test has its own terminal and temporary directory, with TMPDIR pointing
 * there, so the log files found belong to that test.
 */
#include "AndroidTestHooks.h"
#include "LogCapture.h"
#include "NmeaSource.h"
#include "PermissionUtility.h"
#include "PseudoTerminal.h"
#include "PtyDevice.h"
#include "TcpLink.h"
#include "TestPaths.h"
#include "UdpSocket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Sample sentences without line end, each with a correct checksum: the XOR of the characters
// between the dollar sign and the asterisk, as two hex digits. Tests replace the digits by their
// text, such as *31 and *6A, so a change here must be carried over to them.
const QByteArray kGll = "$GPGLL,4916.45,N,12311.12,W,225444,A*31";
const QByteArray kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const QByteArray kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";

// The sentence text at each receivedNmeaData of a source.
class SentenceRecorder
{
public:
    // The spy is connected before the lambda below, so its count goes up first, but both happen
    // within the same emission.
    explicit SentenceRecorder(NmeaSource *source)
        : m_spy(source, &NmeaSource::receivedNmeaData)
    {
        // The sentence is read during the signal because the next unit overwrites it. The lambda
        // holds this, so a recorder must stay where it is for as long as its source can emit.
        QObject::connect(source, &NmeaSource::receivedNmeaData, source,
            [this, source] { m_sentences.append(source->receivedSentence().trimmed()); });
    }

    QSignalSpy &spy() { return m_spy; }
    QStringList sentences() const { return m_sentences; }

private:
    QSignalSpy m_spy;
    QStringList m_sentences;
};

// Trims line ends and drops blank lines, which makes the result comparable with what
// SentenceRecorder stores.
QStringList lines(const QByteArray &text)
{
    QStringList result;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            result.append(QString::fromLatin1(line.trimmed()));
    }
    return result;
}

// A file that cannot be read gives an empty array, so callers have to check for that before they
// compare.
QByteArray fixture(const char *name)
{
    QFile file(TestPaths::testData() + QStringLiteral("/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Descriptors of this process open on sentence logs.
int openLogFiles()
{
    int count = 0;
    // Each entry is a link named by its descriptor number. QDir::System also admits those that
    // lead to something other than a file, such as sockets.
    const QFileInfoList descriptors
        = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &descriptor : descriptors) {
        // The entry's own name is just a number, so the name of the file it leads to is what has
        // to match.
        if (QFileInfo(descriptor.symLinkTarget()).fileName().startsWith(QLatin1String("PalloraNmea")))
            ++count;
    }
    return count;
}

} // namespace

class TestNmeaSource : public QObject
{
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_terminal;
    // Built on *m_terminal, so it has to go first. The order of the members ensures that at
    // destruction, and cleanup() does the same by hand.
    std::unique_ptr<PtyDevice> m_device;
    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_oldTmpDir;

    // Sends lines to the device and waits until it has read all of them.
    bool deviceReceives(const QByteArray &text)
    {
        // Counts on one readDataChanged for each line feed. Text without a line feed is written
        // but not waited for.
        const int lineCount = text.count('\n');
        // Created before the write, so that no line can be read unnoticed.
        QSignalSpy spy(m_device.get(), &Device::readDataChanged);
        if (!m_terminal->write(text))
            return false;
        while (spy.count() < lineCount) {
            if (!spy.wait(10000))
                return false;
        }
        return true;
    }

    // Sorted by name, and the names are random, so the order says nothing about which file is
    // older. Tests with two logs must remember the first name themselves.
    QStringList logFiles() const
    {
        return QDir(m_temp->path()).entryList({ QStringLiteral("PalloraNmea*.log") }, QDir::Files);
    }

private slots:
    // Saved once, before the first init() points the variable elsewhere.
    void initTestCase() { m_oldTmpDir = qgetenv("TMPDIR"); }

    void init()
    {
        m_terminal = std::make_unique<PseudoTerminal>();
        QVERIFY2(m_terminal->isOpen(), qPrintable(m_terminal->error()));
        m_device = std::make_unique<PtyDevice>(*m_terminal);
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        // On Unix, Qt takes its temporary directory from this variable, so the logs land in a
        // directory that is empty at the start of the test.
        qputenv("TMPDIR", m_temp->path().toLocal8Bit());
        PalloraAndroid::TestHooks::reset();
    }

    void cleanup()
    {
        // The device goes before the terminal it was built on, and TMPDIR is put back before the
        // directory it names is deleted.
        m_device.reset();
        m_terminal.reset();
        qputenv("TMPDIR", m_oldTmpDir);
        m_temp.reset();
        PalloraAndroid::TestHooks::reset();
    }

    // The rows cover what counts as a valid checksum: two upper-case hex digits after an asterisk,
    // with a line end behind them allowed.
    void checkSum_data()
    {
        QTest::addColumn<QByteArray>("sentence");
        QTest::addColumn<bool>("valid");

        QTest::newRow("GLL") << kGll << true;
        QTest::newRow("line end after the digits") << kGll + "\r\n" << true;
        QTest::newRow("hex letter") << kRmc << true;
        QTest::newRow("lower-case hex letter") << QByteArray(kRmc).replace("*6A", "*6a") << false;
        QTest::newRow("one digit wrong") << QByteArray(kGll).replace("*31", "*32") << false;
        QTest::newRow("one digit after the asterisk") << QByteArray("$GPGLL,A*3") << false;
        QTest::newRow("no asterisk") << QByteArray("$GPGLL,4916.45,N") << false;
        // The explicit length of 10 is needed because the text contains a NUL, at which the array
        // would otherwise end.
        QTest::newRow("NUL before the asterisk") << QByteArray("$GP\0GLL*00", 10) << false;
        QTest::newRow("only a dollar sign") << QByteArray("$") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The XOR over no characters at all is 0, so an empty body with 00 is valid.
        QTest::newRow("empty body") << QByteArray("$*00") << true;
        // 0xE9 XOR 0x41 = 0xA8: a stated checksum of 0x80 or more never matches.
        QTest::newRow("checksum above 0x7F") << QByteArray("$\xE9\x41*A8") << false;
    }

    void checkSum()
    {
        QFETCH(QByteArray, sentence);
        QFETCH(bool, valid);
        QCOMPARE(NmeaSource::checkSum(sentence), valid);
    }

    // Characters that are no upper-case hex digit give 0, the same as '0', so the result alone
    // does not reveal a bad digit. For 'a' that makes 6a count as 60, in line with checkSum()
    // refusing *6a.
    void hex2int_data()
    {
        QTest::addColumn<char>("digit");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << '0' << 0;
        QTest::newRow("9") << '9' << 9;
        QTest::newRow("A") << 'A' << 10;
        QTest::newRow("F") << 'F' << 15;
        QTest::newRow("a") << 'a' << 0;
        QTest::newRow("G") << 'G' << 0;
        QTest::newRow("high byte") << char(0xC3) << 0;
    }

    void hex2int()
    {
        QFETCH(char, digit);
        QFETCH(int, value);
        // The cast makes the byte 0xC3 negative, -61, so a lookup based on the character's value
        // has to cope with numbers below zero.
        QCOMPARE(NmeaSource::hex2int(static_cast<signed char>(digit)), value);
    }

    // Lines from a device: only complete sentences with a valid checksum come through, split into
    // their fields without the checksum.
    void deviceLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("GLL") << kGll + "\r\n"
                             << QStringList { "$GPGLL", "4916.45", "N", "12311.12", "W", "225444", "A" };
        // Two commas in a row give an empty field in between, which must not be dropped, or the
        // fields behind it would shift.
        QTest::newRow("empty fields kept")
            << QByteArray("$PGRMO,,3*74\n") << QStringList { "$PGRMO", "", "3" };
        // An empty field list marks a line that must be rejected; the test reads it that way.
        const QStringList rejected;
        QTest::newRow("lower-case checksum") << QByteArray(kRmc).replace("*6A", "*6a") + "\r\n" << rejected;
        QTest::newRow("wrong digit") << QByteArray(kRmc).replace("*6A", "*6B") + "\r\n" << rejected;
        QTest::newRow("two fields") << QByteArray("$GPXXX,A*07\r\n") << rejected;
        // The start character is not part of the checksum, so the digits still fit. The line is
        // refused for its first character alone.
        QTest::newRow("exclamation mark") << QByteArray(kGll).replace('$', '!') + "\r\n" << rejected;
        QTest::newRow("last field an asterisk and one digit")
            << QByteArray("$GPGLL,4916.45,*1\r\n") << rejected;
        QTest::newRow("second asterisk") << QByteArray(kGll).replace(",A*", ",A*0*") + "\r\n" << rejected;
        QTest::newRow("half a sentence") << kGll.left(20) + "\r\n" << rejected;
        QTest::newRow("binary noise") << QByteArray("\x01\xFF$\x80,\xFE,*\x7F\x00,,\r\n", 15) << rejected;
        QTest::newRow("blank line") << QByteArray("\r\n") << rejected;
    }

    void deviceLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);

        NmeaSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy spy(&source, &NmeaSource::receivedNmeaData);
        // The count can be checked right after this. The source was attached before
        // deviceReceives() made its spy, and direct connections are called in the order they were
        // made, so the source has dealt with a line before the spy counts it.
        QVERIFY(deviceReceives(line));
        QCOMPARE(spy.count(), fields.isEmpty() ? 0 : 1);
        // The last unit is kept, accepted or not.
        QCOMPARE(source.receivedSentence(), QString::fromLatin1(line));
        if (fields.isEmpty())
            return;
        QStringList received;
        for (const QVariant &field : source.receivedFields()) {
            // Fields come as byte arrays, not strings, so QML or C++ code that uses them has to
            // convert.
            QCOMPARE(field.userType(), int(QMetaType::QByteArray));
            received.append(QString::fromLatin1(field.toByteArray()));
        }
        QCOMPARE(received, fields);
        // A device line fills the sentence and the fields but leaves receivedData null.
        QVERIFY(source.receivedData().isNull());
    }

    // A receiver's log with damaged lines gives exactly the sentences an independent reader accepts,
    // whatever the road.
    void fixtureLog_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("TCP, text mode") << QStringLiteral("tcp-text");
        QTest::newRow("TCP, bytes cut at random") << QStringLiteral("tcp-bytes");
        QTest::newRow("UDP, one datagram") << QStringLiteral("udp");
    }

    void fixtureLog()
    {
        QFETCH(QString, road);
        const QByteArray log = fixture("mixed.nmea");
        const QStringList expected = lines(fixture("mixed.accepted"));
        // Without this check two unreadable fixtures would compare as equal, and the test would
        // pass on nothing.
        QVERIFY(!log.isEmpty() && !expected.isEmpty());

        NmeaSource source;
        // Attached before the data flows and filled during the signals, so the sentences remain
        // available after the sockets below have gone out of scope.
        SentenceRecorder recorder(&source);
        if (road == QLatin1String("device")) {
            source.setSource(QVariant::fromValue(m_device.get()));
            QVERIFY(deviceReceives(log));
        } else if (road == QLatin1String("udp")) {
            UdpSocket socket;
            QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
            source.setSource(QVariant::fromValue(&socket));
            QUdpSocket sender;
            // The whole log travels as a single datagram to the port the socket was given, so the
            // source has to split it into lines itself.
            sender.writeDatagram(log, QHostAddress::LocalHost, socket.localPort());
            QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), expected.size(), 10000);
        } else {
            const bool textMode = road == QLatin1String("tcp-text");
            const auto link = TcpLink::open(textMode);
            QVERIFY(link);
            source.setSource(QVariant::fromValue(link->client()));
            // Pieces of random length, each written on its own, so the stream is cut anywhere.
            QRandomGenerator random(1234);
            for (int start = 0; start < log.size();) {
                // bounded(40) gives 0 to 39, hence pieces of 1 to 40 bytes and no endless loop on
                // a length of 0. At the end mid() returns what is left and start moves past the
                // size.
                const int length = 1 + int(random.bounded(40));
                QVERIFY(link->send(log.mid(start, length)));
                start += length;
            }
            QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), expected.size(), 10000);
        }
        // The waits above look at the number of sentences; this compares their text and order.
        QCOMPARE(recorder.sentences(), expected);
    }

    // Three sentences in one datagram give three emitted in order, with the sentence at hand
    // readable during each.
    void datagramOfThree()
    {
        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        NmeaSource source;
        source.setSource(QVariant::fromValue(&socket));
        SentenceRecorder recorder(&source);
        // Switched on before sending, so that the log gets the datagram's units from the first
        // one.
        source.setLogSentences(true);

        QUdpSocket sender;
        sender.writeDatagram(
            kGll + "\n" + kRmc + "\n" + kVtg + "\n", QHostAddress::LocalHost, socket.localPort());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), 3, 10000);
        QCOMPARE(recorder.sentences(), (QStringList { kGll, kRmc, kVtg }));
        // The empty part after the last line feed is the last unit.
        QCOMPARE(source.receivedSentence(), QString());

        // Switching off closes the file before it is read back.
        source.setLogSentences(false);
        QFile log(m_temp->filePath(logFiles().value(0)));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Splitting at the line feeds removes them and the log adds none, so the three sentences
        // stand directly behind each other. Units from a device keep their line end and are logged
        // with it.
        QCOMPARE(log.readAll(), kGll + kRmc + kVtg);
    }

    // A stream without text mode may carry several sentences in one chunk, or cut one anywhere.
    void tcpStream()
    {
        const auto link = TcpLink::open(false);
        QVERIFY(link);
        NmeaSource source;
        source.setSource(QVariant::fromValue(link->client()));
        SentenceRecorder recorder(&source);
        // Tells when a piece has reached the client, which the sentence count cannot show while a
        // sentence is incomplete.
        QSignalSpy chunks(link->client(), &AbstractSocket::dataReceived);

        QVERIFY(link->send(kGll + "\r\n" + kRmc + "\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), 2, 10000);
        QCOMPARE(recorder.sentences(), (QStringList { kGll, kRmc }));

        chunks.clear();
        // The first 17 characters are "$GPVTG,054.7,T,03", a cut in the middle of a number.
        QVERIFY(link->send(kVtg.left(17)));
        QVERIFY(chunks.wait(10000));
        // The piece has arrived by now, so an unchanged count means that it is held back until its
        // line feed comes.
        QCOMPARE(recorder.spy().count(), 2);
        // The rest completes the line; the source has to join it to the piece it kept for the
        // third sentence to be valid.
        QVERIFY(link->send(kVtg.mid(17) + "\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), 3, 10000);
        QCOMPARE(recorder.sentences().last(), QString::fromLatin1(kVtg));
        // The unit keeps its line end, as a device line does.
        QCOMPARE(source.receivedSentence(), QString::fromLatin1(kVtg + "\r\n"));
    }

    // Bytes that are not UTF-8 are rejected, and a long run without line feed is dropped, not kept:
    // the stream goes on with the next line.
    void tcpNoiseAndLongLine()
    {
        const auto link = TcpLink::open(false);
        QVERIFY(link);
        NmeaSource source;
        source.setSource(QVariant::fromValue(link->client()));
        SentenceRecorder recorder(&source);
        QSignalSpy chunks(link->client(), &AbstractSocket::dataReceived);

        // 0xC3 followed by 0x28 is a broken UTF-8 sequence, and 0xFF occurs in no UTF-8 text. The
        // line has an end, so it can be refused without harming the next one.
        QVERIFY(link->send("\xC3\x28\xFF\xFE$\x80,\xE9,*\r\n"));
        // 102,407 bytes without a line feed, more than the source is willing to collect.
        QVERIFY(link->send("$GPGLL," + QByteArray(100 * 1024, 'x')));
        // The GLL text still belongs to the overlong line, as no line feed came before it, and is
        // dropped with it. The first line feed ends that line, so RMC is the one sentence that
        // comes through.
        QVERIFY(link->send("," + kGll.mid(1) + "\r\n" + kRmc + "\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), 1, 10000);
        QCOMPARE(recorder.sentences(), QStringList { kRmc });
    }

    void tcpTextModeLine()
    {
        const auto link = TcpLink::open(true);
        QVERIFY(link);
        NmeaSource source;
        source.setSource(QVariant::fromValue(link->client()));
        SentenceRecorder recorder(&source);
        QVERIFY(link->send(kGll + "\r\n" + kRmc + "\r\n"));
        // Both lines are through by now, so the unit at hand is the second one.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.spy().count(), 2, 10000);
        // Text mode turns CR LF into LF; the line is the unit, as it comes.
        QCOMPARE(source.receivedSentence(), QString::fromLatin1(kRmc + "\n"));
    }

    void deviceErrorClearsQuietly()
    {
        NmeaSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy spy(&source, &NmeaSource::receivedNmeaData);
        QVERIFY(deviceReceives(kGll + "\r\n"));
        QCOMPARE(spy.count(), 1);
        // A device error empties the sentence and the fields, but without receivedNmeaData:
        // handlers of that signal are not called with nothing to read.
        m_device->fail(QStringLiteral("Line dropped"));
        QVERIFY(source.receivedSentence().isEmpty());
        QVERIFY(source.receivedFields().isEmpty());
        QCOMPARE(spy.count(), 1);
    }

    void sourceChanges()
    {
        NmeaSource source;
        QSignalSpy spy(&source, &DataSource::sourceChanged);
        source.setSource(QVariant::fromValue(m_device.get()));
        // Setting the same source, or none when there is none, is no change and emits nothing.
        source.setSource(QVariant::fromValue(m_device.get()));
        QCOMPARE(spy.count(), 1);
        source.setSource(QVariant());
        QCOMPARE(spy.count(), 2);
        source.setSource(QVariant());
        QCOMPARE(spy.count(), 2);

        // A destroyed source is an absent one.
        source.setSource(QVariant::fromValue(m_device.get()));
        m_device.reset();
        // Attaching the device again made it 3, its destruction 4: the source notices by itself
        // and falls back to null.
        QCOMPARE(spy.count(), 4);
        QVERIFY(source.source().isNull());
        QSignalSpy sendSpy(&source, &NmeaSource::sendFieldsChanged);
        // With no source left there is nowhere to send to, so the value is not taken over and no
        // signal comes.
        source.setSendFields(QStringLiteral("PGRMO,,3"));
        QCOMPARE(sendSpy.count(), 0);
    }

    void sendFields_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("written");

        // The dollar sign and checksum are added when sending. PGRMO gives 0x47, the two commas
        // cancel out, and XOR with '3', 0x33, gives 0x74.
        QTest::newRow("text") << QVariant(QStringLiteral("PGRMO,,3")) << QByteArray("$PGRMO,,3*74");
        // Each element of a list gets a comma behind it, the last one too. That extra comma, 0x2C,
        // turns the checksum 0x74 of the text form into 0x58. The number 3 is written as text.
        QTest::newRow("list") << QVariant(QVariantList { QStringLiteral("PGRMO"), QString(), 3 })
                              << QByteArray("$PGRMO,,3,*58");
        QTest::newRow("string list") << QVariant(QStringList { QStringLiteral("PGRMO"), QString(),
            QStringLiteral("3") }) << QByteArray("$PGRMO,,3,*58");
        QTest::newRow("body with its own checksum")
            << QVariant(QStringLiteral("PGRMO,,3*00")) << QByteArray("$PGRMO,,3*74");
        QTest::newRow("empty body") << QVariant(QString()) << QByteArray("$*00");
    }

    void sendFields()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, written);

        NmeaSource source;
        QSignalSpy spy(&source, &NmeaSource::sendFieldsChanged);
        // Without a source the value is neither sent nor remembered, which is why it has to be set
        // again after the device is attached.
        source.setSendFields(value);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!source.sendFields().isValid());

        source.setSource(QVariant::fromValue(m_device.get()));
        source.setSendFields(value);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(source.sendFields(), value);
        QCOMPARE(m_terminal->read(written.size()), written);
        // Nothing may follow the checksum digits, not even a line end.
        QCOMPARE(m_terminal->readAvailable(), QByteArray());
    }

    // What an NmeaSource sends, a device that echoes it gives back as an accepted sentence.
    void sentSentenceIsAccepted()
    {
        NmeaSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy spy(&source, &NmeaSource::receivedNmeaData);
        source.setSendFields(
            QVariantList { QStringLiteral("PGRMC"), QStringLiteral("A"), QStringLiteral("218.8") });
        // One byte is read first, then whatever else is there. The line end has to be added for
        // the echo, as the source sends none and deviceReceives() counts line feeds.
        const QByteArray sent = m_terminal->read(1);
        QVERIFY(deviceReceives(m_terminal->readAvailable().prepend(sent) + "\r\n"));
        QCOMPARE(spy.count(), 1);
        // The dollar sign stays part of the first field.
        QCOMPARE(source.receivedFields().first().toByteArray(), QByteArray("$PGRMC"));
    }

    void logSentences()
    {
        // Has to exist before logging is switched on, since the path is reported at that moment.
        LogCapture capture;
        NmeaSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy spy(&source, &NmeaSource::logSentencesChanged);
        source.setLogSentences(true);
        QVERIFY(source.logSentences());
        QCOMPARE(spy.count(), 1);

        const QStringList files = logFiles();
        QCOMPARE(files.size(), 1);
        // The file name carries a UUID in lower-case hex without braces, so logs started one after
        // the other do not overwrite each other.
        QVERIFY(
            QRegularExpression(QStringLiteral("^PalloraNmea[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                              "[0-9a-f]{12}\\.log$"))
                .match(files.first())
                .hasMatch());
        const QStringList pathLines = capture.matching(QStringLiteral("Log file path: "));
        QCOMPARE(pathLines.size(), 1);
        // Captured lines have the form category, type, message, separated by bars.
        QVERIFY(pathLines.first().startsWith(QLatin1String("Terrik.Corvala.Devices.NmeaSource|debug|")));
        QVERIFY(pathLines.first().contains(files.first()));

        // Every unit, accepted or not, as it came.
        QVERIFY(deviceReceives(kGll + "\r\n" + "noise\r\n"));
        // Opens the first file anew for each look while the source may still hold it open, so the
        // check needs the units to be written out as they arrive.
        const auto logged = [this, &files] {
            QFile log(m_temp->filePath(files.first()));
            return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        };
        QCOMPARE(logged(), kGll + "\r\nnoise\r\n");

        // Enabling again starts a second file and closes the first.
        source.setLogSentences(true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(logFiles().size(), 2);
        QCOMPARE(openLogFiles(), 1);

        source.setLogSentences(false);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(openLogFiles(), 0);
        // After switching off, a further sentence must leave the first log as it was.
        QVERIFY(deviceReceives(kRmc + "\r\n"));
        QCOMPARE(logged(), kGll + "\r\nnoise\r\n");
    }

    // A log that cannot be opened is said so, and logSentences does not claim otherwise.
    void logFileCannotBeOpened_data()
    {
        QTest::addColumn<bool>("wasLogging");
        QTest::addColumn<int>("emitted");
        // From false to false there is no change, hence no signal. While logging there are two:
        // one when it was switched on and one when the failed restart drops it to false.
        QTest::newRow("first enabling") << false << 0;
        QTest::newRow("while logging") << true << 2;
    }

    void logFileCannotBeOpened()
    {
        QFETCH(bool, wasLogging);
        QFETCH(int, emitted);

        NmeaSource source;
        QSignalSpy spy(&source, &NmeaSource::logSentencesChanged);
        if (wasLogging)
            source.setLogSentences(true);
        const QString missing = m_temp->filePath(QStringLiteral("missing"));
        // This directory does not exist and is not created by the test, so the log file cannot be
        // opened there.
        qputenv("TMPDIR", missing.toLocal8Bit());
        // Starts after the first, successful enabling, so that exactly the one warning of the
        // failed attempt is counted.
        LogCapture capture;
        source.setLogSentences(true);
        QVERIFY(!source.logSentences());
        QCOMPARE(spy.count(), emitted);
        const QStringList warnings = capture.matching(QStringLiteral("|warning|"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(missing + QStringLiteral("/PalloraNmea")));
        QVERIFY(warnings.first().contains(QStringLiteral("No such file or directory")));
        // Holds for the row that was already logging too: the earlier file is closed even though
        // no new one takes its place.
        QCOMPARE(openLogFiles(), 0);
    }

    void refusedPermissionStillLogs()
    {
        using PalloraAndroid::PermissionResult;
        // The permission is denied now and will be denied when asked for, so the source has to
        // make its request and gets a refusal.
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::WRITE_EXTERNAL_STORAGE, PermissionResult::Denied);
        PalloraAndroid::TestHooks::setRequestAnswer(
            PermissionUtility::WRITE_EXTERNAL_STORAGE, PermissionResult::Denied);
        LogCapture capture;
        NmeaSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        source.setLogSentences(true);
        // One request for one switching on, with no second try after the refusal.
        QCOMPARE(PalloraAndroid::TestHooks::permissionRequests().size(), 1);
        const QStringList refusal
            = capture.matching(QStringLiteral("PermissionUtility::WRITE_EXTERNAL_STORAGE"));
        QCOMPARE(refusal.size(), 1);
        QVERIFY(refusal.first().endsWith(QLatin1String("PermissionUtility::WRITE_EXTERNAL_STORAGE  false")));
        // The refusal is reported in the message log but does not keep the source from logging:
        // the file in the temporary directory is created and filled.
        QVERIFY(source.logSentences());
        QVERIFY(deviceReceives(kGll + "\r\n"));
        QCOMPARE(logFiles().size(), 1);
        QFile log(m_temp->filePath(logFiles().first()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), kGll + "\r\n");
    }
};

// As in any .cpp that defines a Q_OBJECT class, the moc output is included below the class.
QTEST_MAIN(TestNmeaSource)
#include "tst_nmeasource.moc"
