#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair in raw mode (no echo, no line-end translation): a test plays the peer on the
// master end and hands the slave end to the code under test as its serial line.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString error() const { return m_error; }
    // The slave end's device path, such as /dev/pts/3.
    QString slavePath() const { return m_slavePath; }
    // A new descriptor of the slave end, opened read-write and non-blocking; the caller closes it.
    int openSlave() const;

    // Writes all bytes to the master end (what the code under test then reads).
    bool write(const QByteArray &bytes);
    // Reads from the master end (what the code under test wrote) until `size` bytes have come or the
    // time-out passes; returns what came.
    QByteArray read(int size, int timeoutMs = 10000);
    // Whatever the master end holds now, without waiting.
    QByteArray readAvailable();
    // Closes the master end, as a peer that goes away: the slave end then reports a hang-up.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};
