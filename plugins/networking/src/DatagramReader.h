#pragma once

#include "DatagramBatch.h"

#include <QByteArray>
#include <QHostAddress>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Takes a bound UDP socket's datagrams off the system's buffer on a thread of its own, as fast as they
// arrive, and keeps them for the socket's thread. A handler on that thread is often far slower than a
// sender on the same machine: while it is busy the system's buffer (about 10,000 short datagrams at the
// most the system grants) fills within milliseconds and the system drops the rest of the burst.
class DatagramReader
{
public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 port = 0;
    };

    // wake runs on the reader's thread when datagrams wait and none waited before (or since the last
    // take() that left none).
    explicit DatagramReader(std::function<void()> wake);
    ~DatagramReader();
    DatagramReader(const DatagramReader &) = delete;
    DatagramReader &operator=(const DatagramReader &) = delete;

    // Reads a copy of the descriptor until stop(); false where the system has no batch read or the
    // descriptor cannot be copied (the caller then reads as before).
    bool start(qintptr descriptor);
    // Stops the thread and drops what waits.
    void stop();
    bool running() const { return m_thread.joinable(); }

    // At most maximum of the waiting datagrams, oldest first; *more tells whether others still wait.
    std::vector<Datagram> take(int maximum, bool *more);

private:
    void run();

    // What waits is bounded, as the system's buffer is: beyond this the reader leaves the rest there,
    // which then drops as it did without the reader. Sized as the receive buffer sockets ask for (some
    // 80,000 short datagrams); a datagram counts its bytes and about what holding it costs.
    static constexpr qint64 MaximumWaitingBytes = 8 * 1024 * 1024;
    static constexpr int CostPerDatagram = 16;
    static constexpr int DatagramsPerRead = 256;

    std::function<void()> m_wake;
    DatagramBatch m_batch;
    int m_descriptor = -1;
    int m_stopSignal = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_roomFreed;
    std::deque<Datagram> m_waiting;
    qint64 m_waitingBytes = 0;
    bool m_stopping = false;
    bool m_announced = false;
};
