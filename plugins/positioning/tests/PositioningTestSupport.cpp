/*
 * Feeds test sentences through a pseudo-terminal into NMEA sources and waits for them to arrive. A
 * write to the master end wakes the device's notifier, which cuts the bytes into lines and signals
 * each one; the QML receiver counts what its NmeaSource accepts. All of this needs a running event
 * loop, which the waiting write provides.
 */
#include "PositioningTestSupport.h"

#include <QQmlContext>
#include <QQmlExpression>

#include <unistd.h>

// Outside any namespace, as Qt's resource initialiser requires.
static void initializeTestData()
{
    Q_INIT_RESOURCE(positioning_test_data);
}

namespace PositioningTest {

void initTestData()
{
    initializeTestData();
}

GpsDevice::GpsDevice(const PseudoTerminal &terminal, QObject *parent)
    : QObject(parent)
{
    m_fd = terminal.openSlave();
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this]() { readLines(); });
}

GpsDevice::~GpsDevice()
{
    // The notifier has to go before the descriptor it watches is closed.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void GpsDevice::setConnected(bool connected)
{
    // Counted before the comparison, so tests also see writes that change nothing.
    ++m_connectWrites;
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

void GpsDevice::readLines()
{
    char chunk[4096];
    const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
    if (n <= 0)
        return;
    m_pending.append(chunk, int(n));
    // Reads may split a line anywhere: "$GPR" followed by "MC\r\n$GP" signals "$GPRMC\r\n" once
    // and keeps "$GP" for the next read.
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        m_readData = QString::fromLatin1(m_pending.left(end + 1));
        m_pending.remove(0, end + 1);
        emit readDataChanged();
    }
}

QmlReceiver::QmlReceiver(const QByteArray &properties)
    : m_engine(TestQml::newEngine())
    , m_device(m_terminal)
{
    m_engine->rootContext()->setContextProperty(QStringLiteral("gpsDevice"), &m_device);
    m_root = createQml(*m_engine,
        "QtObject {\n    property NmeaSource nmea: NmeaSource { source: gpsDevice }\n" + properties + "\n}",
        &m_errors);
    if (m_root)
        m_accepted = std::make_unique<QSignalSpy>(nmea(), &NmeaSource::receivedNmeaData);
}

bool QmlReceiver::write(const QList<QByteArray> &lines)
{
    if (!m_accepted)
        return false;
    const int target = m_accepted->count() + lines.size();
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    // Waiting for at least the target and then comparing exactly makes surplus sentences fail as
    // well as lost ones.
    return m_terminal.write(bytes) && QTest::qWaitFor([&]() { return m_accepted->count() >= target; }, 10000)
        && m_accepted->count() == target;
}

QVariant QmlReceiver::evaluate(const QString &expression)
{
    QQmlExpression script(m_engine->rootContext(), m_root.get(), expression);
    return script.evaluate();
}

} // namespace PositioningTest
