#pragma once

#include "NmeaSource.h"
#include "PseudoTerminal.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the positioning tests share: NMEA sentences with their checksums, a receiver on a
// pseudo-terminal read through a real NmeaSource of the devices module, and QML engines that import
// the build's modules.
namespace PositioningTest {

// "$", the body, "*" and the two upper-case hexadecimal digits of the body's checksum.
inline QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

inline QList<QByteArray> sentences(const QList<QByteArray> &bodies)
{
    QList<QByteArray> result;
    for (const QByteArray &body : bodies)
        result.append(sentence(body));
    return result;
}

// The fields of a sentence exactly as the devices module's NmeaSource delivers them; empty when it
// rejects the sentence.
inline QList<QByteArray> deliveredFields(const QByteArray &text)
{
    NmeaSource nmea;
    QList<QByteArray> fields;
    QObject::connect(&nmea, &NmeaSource::receivedNmeaData, [&nmea, &fields]() {
        const QVariantList list = nmea.receivedFields();
        for (const QVariant &field : list)
            fields.append(field.toByteArray());
    });
    nmea.onDatagramReceived(QString::fromLatin1(text), QString(), 0);
    return fields;
}

// Plays the receiver's serial line: what the test writes to the master end of a pseudo-terminal
// comes out line by line as `readData`. `connected` is writable, and every write is counted.
class GpsDevice : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool connected READ isConnected WRITE setConnected NOTIFY connectedChanged)
    Q_PROPERTY(QString readData READ readData NOTIFY readDataChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit GpsDevice(const PseudoTerminal &terminal, QObject *parent = nullptr);
    ~GpsDevice() override;

    bool isOpen() const { return m_fd >= 0; }
    bool isConnected() const { return m_connected; }
    void setConnected(bool connected);
    int connectWrites() const { return m_connectWrites; }
    QString readData() const { return m_readData; }
    QString error() const { return QString(); }

signals:
    void connectedChanged();
    void readDataChanged();
    void errorChanged();

private:
    void readLines();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
    QString m_readData;
    bool m_connected = false;
    int m_connectWrites = 0;
};

// A device whose `connected` cannot be written.
class LockedGpsDevice : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool connected READ isConnected CONSTANT)
    Q_PROPERTY(QString readData READ readData NOTIFY readDataChanged)

public:
    using QObject::QObject;
    bool isConnected() const { return false; }
    QString readData() const { return QString(); }

signals:
    void readDataChanged();
};

// A receiver on a pseudo-terminal, read through a real NmeaSource.
class NmeaFeed
{
public:
    NmeaFeed()
        : m_device(m_terminal)
        , m_accepted(&m_nmea, &NmeaSource::receivedNmeaData)
    {
        m_nmea.setSource(QVariant::fromValue<QObject *>(&m_device));
    }

    bool isReady() const { return m_terminal.isOpen() && m_device.isOpen(); }
    NmeaSource *nmea() { return &m_nmea; }
    GpsDevice *device() { return &m_device; }
    PseudoTerminal *terminal() { return &m_terminal; }
    int acceptedCount() const { return m_accepted.count(); }

    // Writes each line with a line end and waits until `accepted` more sentences came through the
    // NmeaSource (by default every line).
    bool write(const QList<QByteArray> &lines, int accepted = -1)
    {
        const int target = m_accepted.count() + (accepted < 0 ? lines.size() : accepted);
        QByteArray bytes;
        for (const QByteArray &line : lines)
            bytes += line + "\r\n";
        if (!m_terminal.write(bytes))
            return false;
        return QTest::qWaitFor([&]() { return m_accepted.count() >= target; }, 10000)
            && m_accepted.count() == target;
    }

    bool writeLine(const QByteArray &line) { return write(QList<QByteArray> { line }); }

private:
    PseudoTerminal m_terminal;
    GpsDevice m_device;
    NmeaSource m_nmea;
    QSignalSpy m_accepted;
};

// A receiver on a pseudo-terminal, read by a QML NmeaSource of the devices module (the root's `nmea`),
// beside the QML properties given.
class QmlReceiver
{
public:
    explicit QmlReceiver(const QByteArray &properties);

    QString errors() const { return m_errors; }
    QObject *root() { return m_root.get(); }
    QQmlEngine *engine() { return m_engine.get(); }
    NmeaSource *nmea() { return object<NmeaSource>("nmea"); }
    GpsDevice *device() { return &m_device; }
    template<typename T>
    T *object(const char *property)
    {
        return m_root ? qobject_cast<T *>(m_root->property(property).value<QObject *>()) : nullptr;
    }

    // Writes each line with a line end and waits until all came through the NmeaSource.
    bool write(const QList<QByteArray> &lines);
    // Evaluates a script expression in the root object's scope.
    QVariant evaluate(const QString &expression);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    PseudoTerminal m_terminal;
    GpsDevice m_device;
    std::unique_ptr<QObject> m_root;
    std::unique_ptr<QSignalSpy> m_accepted;
    QString m_errors;
};

// An in-memory byte pipe: what is appended can be read, with readyRead, as from a serial line.
class FifoDevice : public QIODevice
{
public:
    FifoDevice() { open(QIODevice::ReadWrite); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_buffer.size() + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return m_buffer.contains('\n') || QIODevice::canReadLine(); }

    void append(const QByteArray &bytes)
    {
        m_buffer += bytes;
        emit readyRead();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_buffer.size());
        memcpy(data, m_buffer.constData(), size_t(n));
        m_buffer.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        append(QByteArray(data, int(size)));
        return size;
    }

private:
    QByteArray m_buffer;
};

// Makes the logs under data/ reachable as resources (":/data/...").
void initTestData();

// The path of a file under data/ beside the tests.
inline QString dataFile(const char *name)
{
    return TestPaths::testData() + QStringLiteral("/") + QLatin1String(name);
}

// Keeps the platform's own position plugins out of the process: Qt then finds no platform source.
// Must run before the first source is made.
inline void withoutPlatformPlugins()
{
    static QTemporaryDir empty;
    QCoreApplication::setLibraryPaths({ empty.path() });
}

// A QML object made from the source after the imports both modules need, owned by the caller.
inline std::unique_ptr<QObject> createQml(
    QQmlEngine &engine, const QByteArray &body, QString *errors = nullptr)
{
    return std::unique_ptr<QObject>(TestQml::create(engine,
        "import QtQml 2.15\nimport Terrik.Corvala.Positioning 1.0\nimport Terrik.Corvala.Devices 1.0\n"
            + body,
        errors));
}

} // namespace PositioningTest
