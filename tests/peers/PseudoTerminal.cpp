/*
 * Opens a pseudo-terminal pair and passes bytes through its master end. The constructor prepares
 * both ends and keeps a failure as text; the read and write methods then use the non-blocking
 * master and wait with poll. A descriptor of -1 means that end is not open.
 */
#include "PseudoTerminal.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        // The text is taken before close, which may change errno.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    // Kept open so that the master end never sees a hang-up while the code under test reopens.
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    termios settings {};
    if (m_slave < 0 || tcgetattr(m_slave, &settings) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // Raw mode belongs to the terminal, not to this descriptor, so descriptors from openSlave have
    // it too.
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PseudoTerminal::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Keeps the destructor from closing a number that may by then belong to another file.
    m_master = -1;
}

int PseudoTerminal::openSlave() const
{
    return ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

bool PseudoTerminal::write(const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                pollfd fd { m_master, POLLOUT, 0 };
                ::poll(&fd, 1, 1000);
                continue;
            }
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // A write may take only part of the bytes; the next round goes on from there.
        written += n;
    }
    return true;
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        bytes.append(chunk, int(n));
    }
    return bytes;
}

QByteArray PseudoTerminal::read(int size, int timeoutMs)
{
    QByteArray bytes = readAvailable();
    const QDeadlineTimer deadline(timeoutMs);
    // The deadline covers all rounds together. More than `size` bytes can come back, since each
    // round takes everything there is.
    while (bytes.size() < size && !deadline.hasExpired()) {
        pollfd fd { m_master, POLLIN, 0 };
        if (::poll(&fd, 1, int(deadline.remainingTime())) <= 0)
            break;
        bytes += readAvailable();
    }
    return bytes;
}
