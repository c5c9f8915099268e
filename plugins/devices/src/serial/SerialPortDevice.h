#pragma once

#include "SerialDevice.h"

#include <QJsonValue>
#include <QSerialPort>

// A serial port as a device, one object per port name for the whole process. How it reaches its port
// is the form of the module that makes it: Terrik.Corvala.Devices has no serial-port access (every
// connection and write reports "Unsupported platform"); Terrik.Corvala.DevicesWin7 opens the port
// through Qt Serial Port and hands out each received line as `readData`.
class SerialPortDevice : public SerialDevice
{
    Q_OBJECT

    // The line speed of the next connection.
    Q_PROPERTY(int baudRate READ baudRate WRITE setBaudRate NOTIFY baudRateChanged)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString manufacturer READ manufacturer CONSTANT)
    Q_PROPERTY(quint16 productIdentifier READ productIdentifier CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)
    Q_PROPERTY(QString systemLocation READ systemLocation CONSTANT)
    Q_PROPERTY(quint16 vendorIdentifier READ vendorIdentifier CONSTANT)
    Q_PROPERTY(bool isSupported READ isSupported CONSTANT)

public:
    // What the unfinished last line may hold while it waits for its end, as for a TCP socket in text
    // mode: a line is a sentence of a few hundred bytes, and a peer that never ends one must not fill
    // memory. Past it the port is closed and error() names the bound.
    static constexpr qint64 kMaximumLineLength = 1024 * 1024;

    enum class PortHandling {
        None, // Terrik.Corvala.Devices
        QtSerialPort // Terrik.Corvala.DevicesWin7
    };

    // The object QML makes in Terrik.Corvala.Devices: no port name, no port.
    explicit SerialPortDevice(QObject *parent = nullptr);
    // The object QML makes in a module of the given form: no port name, no port.
    SerialPortDevice(PortHandling handling, QObject *parent);
    ~SerialPortDevice() override;

    // The device of the port name in the form's registry; made (with `baudRate` and `parent`) when
    // the registry holds none. A device that its parent destroyed is made anew.
    static SerialPortDevice *create(
        PortHandling handling, const QString &portName, int baudRate, QObject *parent);
    // From the "address" object of a JSON form: "deviceComPort" and "deviceBaudRate" (4800 when
    // missing, 0 when no number).
    static SerialPortDevice *create(PortHandling handling, const QJsonValue &json, QObject *parent);

    PortHandling portHandling() const { return m_handling; }

    QVariantMap toJson() const override;
    bool isConnected() const override { return m_connected; }
    QString error() const override { return m_errorText; }
    bool writeInBinary() const override { return m_writeInBinary; }
    void setWriteInBinary(bool writeInBinary) override;
    QString name() const override { return m_name; }
    QString address() const override { return m_name; }
    void setConnected(bool connected) override;
    QString readData() const override;
    QString writeData() const override { return m_writeText; }
    void setWriteData(const QString &writeData) override;
    qint64 write(const char *data, qint64 length) override;

    bool connect();
    bool disconnect();
    // Opens the port (counted: every successful open wants one close()).
    bool openSourceDevice();
    void close();
    void setError(const QString &error);

    int baudRate() const { return m_baudRate; }
    void setBaudRate(int baudRate);

    QString description() const;
    QString manufacturer() const;
    quint16 productIdentifier() const;
    QString serialNumber() const;
    QString systemLocation() const;
    quint16 vendorIdentifier() const;
    bool isSupported() const { return m_handling == PortHandling::QtSerialPort; }

signals:
    void baudRateChanged();
    void portInfoChanged();

private slots:
    void sourceDataClosed();
    void readyRead();
    void portErrorOccurred(QSerialPort::SerialPortError error);

private:
    SerialPortDevice(PortHandling handling, const QString &portName, int baudRate, QObject *parent);

    QSerialPort *port() const;
    void readLines();
    void refuseLine();

    PortHandling m_handling = PortHandling::None;
    bool m_connected = false;
    int m_baudRate = 4800;
    int m_openCount = 0;
    bool m_writeInBinary = false;
};
