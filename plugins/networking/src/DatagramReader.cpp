/*
 * Moves datagrams from a socket into a bounded queue on a background thread, and hands them out in
 * portions to the thread that asks. The reading loop waits for room, polls the socket together
 * with a stop signal, drains a batch, appends it under the mutex and wakes the consumer once.
 * Taking datagrams lowers the byte count and lets a paused loop go on. The mutex guards the queue,
 * its byte count and the stopping and announced flags.
 */
#include "DatagramReader.h"

#ifdef Q_OS_LINUX
#include <sys/eventfd.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

DatagramReader::DatagramReader(std::function<void()> wake)
    : m_wake(std::move(wake))
{ }

DatagramReader::~DatagramReader()
{
    // Destroying a std::thread that is still joinable terminates the program, so it is joined
    // first.
    stop();
}

#ifdef Q_OS_LINUX

bool DatagramReader::start(qintptr descriptor)
{
    stop();
    if (descriptor < 0)
        return false;
    // A copy of its own: the socket's owner may close its descriptor (and the system hand the number
    // to another file) before this thread has stopped.
    m_descriptor = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
    m_stopSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_descriptor < 0 || m_stopSignal < 0) {
        stop();
        return false;
    }
    // Needs no lock, since no reader thread exists yet; it must precede the thread's start, or the
    // loop could end at once after a restart.
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void DatagramReader::stop()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        // The thread can be blocked in two places: the condition variable releases it from waiting
        // for room, the eventfd from poll.
        m_roomFreed.notify_all();
        const quint64 one = 1;
        while (::write(m_stopSignal, &one, sizeof one) < 0 && errno == EINTR) { }
        m_thread.join();
    }
    // Closed only after the join, because the loop polls and reads these descriptors until it
    // ends.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_stopSignal >= 0)
        ::close(m_stopSignal);
    m_descriptor = m_stopSignal = -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.clear();
    m_waitingBytes = 0;
    m_announced = false;
}

void DatagramReader::run()
{
    std::vector<Datagram> read;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The limit is checked before a read, not within it, so one batch of up to 256
            // datagrams can go beyond it. A datagram of 84 bytes counts as 100.
            m_roomFreed.wait(lock, [this] { return m_stopping || m_waitingBytes < MaximumWaitingBytes; });
            if (m_stopping)
                return;
        }
        pollfd descriptors[2] = { { m_descriptor, POLLIN, 0 }, { m_stopSignal, POLLIN, 0 } };
        const int ready = ::poll(descriptors, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // Nothing clears the stop signal, so it stays readable and ends the loop however late poll
        // is reached.
        if (ready < 0 || descriptors[1].revents || (descriptors[0].revents & POLLNVAL))
            return;
        read.clear();
        qint64 bytes = 0;
        // Collects into a local list without the lock, so take() is not held up by system calls;
        // 256 datagrams need eight full batches of 32.
        m_batch.drain(m_descriptor, DatagramsPerRead,
            [&read, &bytes](const QByteArray &data, const QHostAddress &sender, quint16 port) {
                read.push_back({ data, sender, port });
                bytes += data.size() + CostPerDatagram;
                return true;
            });
        if (read.empty())
            continue;
        bool announce = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (Datagram &datagram : read)
                m_waiting.push_back(std::move(datagram));
            m_waitingBytes += bytes;
            // One wake covers everything that arrives until take() has emptied the queue.
            announce = !m_announced;
            m_announced = true;
        }
        // Called without the mutex, so the callback may itself call take(), which locks it.
        if (announce)
            m_wake();
    }
}

#else

bool DatagramReader::start(qintptr)
{
    return false;
}

void DatagramReader::stop() { }

void DatagramReader::run() { }

#endif

std::vector<DatagramReader::Datagram> DatagramReader::take(int maximum, bool *more)
{
    std::vector<Datagram> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (int(taken.size()) < maximum && !m_waiting.empty()) {
            // Subtracted before the move, which may leave the element's data empty, and by the
            // same formula run() added.
            m_waitingBytes -= m_waiting.front().data.size() + CostPerDatagram;
            taken.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        *more = !m_waiting.empty();
        // While datagrams remain the flag stays set and no new wake comes, so a caller told of
        // more must call again by itself.
        if (!*more)
            m_announced = false;
    }
    m_roomFreed.notify_all();
    return taken;
}
