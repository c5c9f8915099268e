/*
 * Exercises DataSource against real endpoints: a PtyDevice on a pseudo terminal, a UDP socket and
 * a TCP client. QtTest runs init before and cleanup after each test function or data row, so every
 * row gets a fresh terminal and device. Incoming text goes from the terminal through the device
 * into receivedData, and outgoing text goes through setSendData to the device and is read back at
 * the terminal. Signal counts are checked as closely as values, because setters here announce even
 * an unchanged value.
 */
#include "DataSource.h"
#include "PseudoTerminal.h"
#include "PtyDevice.h"
#include "TcpLink.h"
#include "UdpSocket.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestDataSource : public QObject
{
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_terminal;
    // Built on *m_terminal, so it is declared after it: members are destroyed in reverse order and
    // the device goes first.
    std::unique_ptr<PtyDevice> m_device;

    // A line the device receives from its peer.
    bool deviceReceives(const QByteArray &line)
    {
        // The spy has to exist before the write, and the signal must arrive while wait runs the
        // event loop. The result is false if the write fails or nothing is announced within ten
        // seconds.
        QSignalSpy spy(m_device.get(), &Device::readDataChanged);
        return m_terminal->write(line) && spy.wait(10000);
    }

private slots:
    void init()
    {
        // A failed check in init makes QtTest skip the test function, so the tests can use both
        // pointers without testing them.
        m_terminal = std::make_unique<PseudoTerminal>();
        QVERIFY2(m_terminal->isOpen(), qPrintable(m_terminal->error()));
        m_device = std::make_unique<PtyDevice>(*m_terminal);
        QVERIFY(m_device->isConnected());
    }

    void cleanup()
    {
        // Same order as destruction of the members: the device is released while its terminal
        // still exists.
        m_device.reset();
        m_terminal.reset();
    }

    void sendData_data()
    {
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("endOfLine");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("emitted");

        // The text sent is always ABC, so with CR LF the terminal must see the five bytes ABC\r\n,
        // and with a null line end just three.
        QTest::newRow("CR LF") << true << QStringLiteral("\r\n") << QByteArray("ABC\r\n") << 1;
        QTest::newRow("no line end") << true << QString() << QByteArray("ABC") << 1;
        QTest::newRow("no source: stored, not sent") << false << QStringLiteral("\r\n") << QByteArray() << 0;
    }

    void sendData()
    {
        QFETCH(bool, withSource);
        QFETCH(QString, endOfLine);
        QFETCH(QByteArray, written);
        QFETCH(int, emitted);

        DataSource source;
        if (withSource)
            source.setSource(QVariant::fromValue(m_device.get()));
        source.setEndOfLine(endOfLine);
        QSignalSpy spy(&source, &DataSource::sendDataChanged);
        // The line end is set before this call because it is appended when the text is sent;
        // sendData itself keeps the plain ABC.
        source.setSendData(QStringLiteral("ABC"));
        QCOMPARE(source.sendData(), QStringLiteral("ABC"));
        QCOMPARE(spy.count(), emitted);
        if (withSource)
            QCOMPARE(m_terminal->read(written.size()), written);
        else
            QCOMPARE(m_terminal->readAvailable(), QByteArray());
    }

    // Every received line is trimmed and announced, also when it repeats the previous one.
    void receivedDataFromDevice()
    {
        DataSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy spy(&source, &DataSource::receivedDataChanged);
        // Both the outer spaces and the line end go: "  $X  \r\n" becomes "$X".
        QVERIFY(deviceReceives("  $X  \r\n"));
        QCOMPARE(source.receivedData(), QStringLiteral("$X"));
        QVERIFY(deviceReceives("  $X  \r\n"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(source.receivedData(), QStringLiteral("$X"));
    }

    void deviceErrorEmptiesReceivedDataQuietly()
    {
        DataSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QVERIFY(deviceReceives("$X\n"));
        // Created after the first line has arrived, so the count of 0 covers the failure alone. A
        // reader bound to the signal is not told that the text became null.
        QSignalSpy spy(&source, &DataSource::receivedDataChanged);
        m_device->fail(QStringLiteral("Line dropped"));
        QVERIFY(source.receivedData().isNull());
        QCOMPARE(spy.count(), 0);
    }

    // Null clears the source without a signal; the same device again is a change.
    void sourceNullAndBack()
    {
        DataSource source;
        QSignalSpy sourceSpy(&source, &DataSource::sourceChanged);
        QSignalSpy dataSpy(&source, &DataSource::receivedDataChanged);
        source.setSource(QVariant::fromValue(m_device.get()));
        QCOMPARE(sourceSpy.count(), 1);

        source.setSource(QVariant());
        // Still the 1 from the first assignment, as clearing with an invalid QVariant is silent.
        QCOMPARE(sourceSpy.count(), 1);
        QVERIFY(source.source().isNull());
        // The device does receive this line, which shows that the count of 0 below comes from the
        // dropped connection and not from missing input.
        QVERIFY(deviceReceives("$X\n"));
        QCOMPARE(dataSpy.count(), 0);

        source.setSource(QVariant::fromValue(m_device.get()));
        source.setSource(QVariant::fromValue(m_device.get()));
        // One for the first assignment, none for the null, then one for each of the two repeated
        // assignments: 1 + 0 + 2 = 3.
        QCOMPARE(sourceSpy.count(), 3);
        QVERIFY(deviceReceives("$Y\n"));
        // Connected once, however often it was assigned.
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(source.receivedData(), QStringLiteral("$Y"));
    }

    // A value that holds no object clears the source, so the old device is neither read nor written.
    void valueWithoutObjectClearsSource()
    {
        DataSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy sourceSpy(&source, &DataSource::sourceChanged);
        QSignalSpy sendSpy(&source, &DataSource::sendDataChanged);
        source.setSource(QStringLiteral("not a device"));
        // Unlike an invalid QVariant, a valid value without an object is announced when it clears
        // the source.
        QCOMPARE(sourceSpy.count(), 1);
        QVERIFY(source.source().isNull());
        source.setSendData(QStringLiteral("ABC"));
        QCOMPARE(sendSpy.count(), 0);
        QCOMPARE(m_terminal->readAvailable(), QByteArray());
    }

    // A destroyed source is an absent one: nothing is written to it and `source` reads null.
    void destroyedSourceIsAbsent()
    {
        DataSource source;
        source.setSource(QVariant::fromValue(m_device.get()));
        QSignalSpy sourceSpy(&source, &DataSource::sourceChanged);
        QSignalSpy sendSpy(&source, &DataSource::sendDataChanged);
        // Destroys the device while the source still refers to it. The spy was made after
        // setSource, so the 1 expected next is the announcement of the destruction.
        m_device.reset();
        QCOMPARE(sourceSpy.count(), 1);
        QVERIFY(source.source().isNull());
        source.setSendData(QStringLiteral("ABC"));
        QCOMPARE(sendSpy.count(), 0);
        QCOMPARE(source.sendData(), QStringLiteral("ABC"));
    }

    void endOfLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF") << QStringLiteral("\r\n") << QStringLiteral("\r\n");
        QTest::newRow("LF") << QStringLiteral("\n") << QStringLiteral("\n");
        // The explicit length 3 keeps the embedded NUL in the input; without it the literal would
        // already end there and the row would test nothing. Of \r, NUL, \n only \r is stored.
        QTest::newRow("cut at NUL") << QString::fromLatin1("\r\0\n", 3) << QStringLiteral("\r");
    }

    void endOfLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);

        DataSource source;
        QSignalSpy spy(&source, &DataSource::endOfLineChanged);
        // Set by name through the meta-object system, the route QML takes. The second, equal
        // assignment must emit too, hence the count of 2.
        source.setProperty("endOfLine", value);
        source.setProperty("endOfLine", value);
        QCOMPARE(source.property("endOfLine").toString(), stored);
        QCOMPARE(spy.count(), 2);
    }

    void udpDatagram_data()
    {
        QTest::addColumn<bool>("rawBytes");
        QTest::newRow("text") << false;
        QTest::newRow("bytes") << true;
    }

    void udpDatagram()
    {
        QFETCH(bool, rawBytes);

        UdpSocket socket;
        // With this encoding the socket hands its payload on as a QByteArray instead of a QString;
        // the source must produce the same text from either.
        if (rawBytes)
            socket.setTextEncoding(AbstractSocket::TextEncodingUnknown);
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        DataSource source;
        source.setSource(QVariant::fromValue(&socket));
        QSignalSpy spy(&source, &DataSource::receivedDataChanged);
        QSignalSpy datagrams(&socket, &UdpSocket::datagramReceived);

        QUdpSocket sender;
        QVERIFY(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
        // The port is read from the socket after bind, so the test depends on no fixed number.
        sender.writeDatagram("word\n", QHostAddress::LocalHost, socket.localPort());
        QVERIFY(spy.wait(10000));
        QCOMPARE(source.receivedData(), QStringLiteral("word"));
        QCOMPARE(datagrams.count(), 1);
        // Checks that the two rows really took different payload types, otherwise both could pass
        // along the same path.
        QCOMPARE(datagrams.at(0).at(0).value<QVariant>().userType(),
            rawBytes ? int(QMetaType::QByteArray) : int(QMetaType::QString));

        // A socket has no writeData: sending goes nowhere and adds nothing to the socket.
        source.setSendData(QStringLiteral("ABC"));
        // QObject::setProperty with an undeclared name creates a dynamic property, so an empty
        // list shows that the source did not try that on the socket.
        QVERIFY(socket.dynamicPropertyNames().isEmpty());
    }

    void tcpChunk_data()
    {
        QTest::addColumn<bool>("textMode");
        QTest::newRow("text mode") << true;
        QTest::newRow("bytes") << false;
    }

    void tcpChunk()
    {
        QFETCH(bool, textMode);

        // The link owns both ends and must stay alive for the whole test, since the source is
        // given only its client.
        const auto link = TcpLink::open(textMode);
        QVERIFY(link);
        DataSource source;
        source.setSource(QVariant::fromValue(link->client()));
        QSignalSpy spy(&source, &DataSource::receivedDataChanged);
        QVERIFY(link->send("word\r\n"));
        QVERIFY(spy.wait(10000));
        QCOMPARE(source.receivedData(), QStringLiteral("word"));
    }
};

// Supplies main. The .moc include after it is required because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestDataSource)
#include "tst_datasource.moc"
