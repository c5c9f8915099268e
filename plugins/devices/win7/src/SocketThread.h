#pragma once

#include "Winsock.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>

// The RFCOMM link of a serial Bluetooth device: connects a Winsock socket to the peer's Serial Port
// Profile service, receives, and hands out every line it receives without its CR LF.
class SocketThread : public QThread
{
    Q_OBJECT

public:
    explicit SocketThread(QObject *parent = nullptr);
    // Ends the link and waits for the thread.
    ~SocketThread() override;

    // Sets the peer and clears the stop flag; the next run connects to it.
    void prepare(quint64 address);
    // Asks the link to end: the socket is shut down, so a receive that blocks returns.
    void requestStop();
    // Sends on the open socket; -1 without one or when the send fails.
    qint64 send(const char *data, qint64 length);

    // One received chunk: its bytes up to the first NUL join the unfinished line, and every line the
    // text now completes goes out, without its CR LF. Empty lines count.
    void receiveStep(const char *data, int length);
    QString currentLine() const;

signals:
    void readDataAvailable(const QString &data);
    void error(int socketError, const QString &message);
    void socketClosed();

protected:
    void run() override;

private:
    void reportSocketError();
    void closeSocket();

    mutable QMutex m_mutex;
    quint64 m_address = 0;
    PalloraWindows::SOCKET m_socket = PalloraWindows::INVALID_SOCKET;
    bool m_stopRequested = false;
    QString m_currentLine;
    QString m_pending;
};
