/*
 * Lets tests drive serial-device code through a pseudo-terminal. The constructor opens the slave
 * end as a QFile and watches the same descriptor with a socket notifier; each activation runs
 * readLines(), which gathers bytes in m_pending and emits readDataChanged for each finished line.
 * Receiving therefore needs a running event loop, while writes go straight to the descriptor.
 */
#pragma once

#include "PseudoTerminal.h"
#include "SerialDevice.h"

#include <QFile>
#include <QSocketNotifier>

#include <unistd.h>

// A serial device on the slave end of a pseudo-terminal pair: each line it receives (line end
// included) becomes `readData`, and `writeData` goes out on the line, as a serial link does.
class PtyDevice : public SerialDevice
{
public:
    explicit PtyDevice(const PseudoTerminal &terminal, QObject *parent = nullptr)
        : SerialDevice(new QFile, parent)
        , m_file(static_cast<QFile *>(ioDevice()))
    {
        // Until open() succeeds the descriptor belongs to this constructor and is closed by hand;
        // afterwards AutoCloseHandle leaves that to the QFile. Without an open file there is no
        // notifier and write() returns -1.
        const int fd = terminal.openSlave();
        if (fd < 0
            || !m_file->open(
                fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        m_name = QStringLiteral("pty");
        m_address = terminal.slavePath();
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { readLines(); });
    }

    QString error() const override { return m_errorText; }
    QString name() const override { return m_name; }
    QString address() const override { return m_address; }
    void setConnected(bool connected) override { Q_UNUSED(connected) }
    QString readData() const override { return m_readText; }
    QString writeData() const override { return m_writeText; }

    void setWriteData(const QString &writeData) override
    {
        m_writeText = writeData;
        // One byte per character, the counterpart of fromLatin1() in readLines().
        const QByteArray bytes = writeData.toLatin1();
        write(bytes.constData(), bytes.size());
        emit writeDataChanged();
    }

    qint64 write(const char *data, qint64 length) override
    {
        return m_file->isOpen() ? ::write(m_file->handle(), data, size_t(length)) : -1;
    }

    // A failure of the line, as a device reports it.
    void fail(const QString &error)
    {
        m_errorText = error;
        emit errorChanged();
    }

private:
    void readLines()
    {
        char chunk[4096];
        // One read per activation is enough, since the notifier fires again while bytes remain.
        const ssize_t n = ::read(m_file->handle(), chunk, sizeof chunk);
        if (n <= 0)
            return;
        m_pending.append(chunk, int(n));
        // For "a\nb" the loop reports "a\n" and keeps "b" until its line end arrives. m_readText
        // is replaced before each signal, so a slot has to read it during the signal.
        for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            m_readText = QString::fromLatin1(m_pending.left(end + 1));
            m_pending.remove(0, end + 1);
            emit readDataChanged();
        }
    }

    QFile *m_file = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
};
