/*
 * Takes over Qt's message handler while enabled and turns each message into a syslog line for a
 * log file or a UDP receiver. A message passes from messageHandler(), which masks it, through
 * output(), which applies the message pattern, to write(), which builds the syslog line and sends
 * it; afterwards it goes on to the handler that was installed before. One mutex guards the output
 * and the handler state, and a per-thread flag keeps messages raised by a write away from that
 * output. Enabling opens the output, writes a header and only then installs the handler; disabling
 * undoes this in reverse.
 */
#include "Logging.h"

#include "FileUtility.h"
#include "PalloraVersion.h"
#include "SecretMask.h"
#include "SyslogFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLocale>
#include <QMutex>
#include <QSslSocket>
#include <QSysInfo>
#include <QUdpSocket>

namespace {

constexpr quint16 kSyslogPort = 514;
// The largest UDP payload over IPv4 and over IPv6 (without jumbograms).
constexpr int kMaxDatagramIpv4 = 65507;
// IPv4 counts its own 20-byte header in the 65535-byte total and IPv6 does not: 65535 - 20 - 8
// (UDP header) = 65507, but 65535 - 8 = 65527.
constexpr int kMaxDatagramIpv6 = 65527;

// Guards every write to the output and the state the message handler reads, so that lines logged on
// different threads never interleave.
QMutex s_mutex;
Logging *s_instance = nullptr;
// The object whose handler is installed.
Logging *s_handlerOwner = nullptr;
// Set while this thread writes a message: whatever the write itself logs must not come back to the output.
thread_local bool t_writing = false;

// Holds s_mutex and marks the thread as writing for one block. The mutex is not recursive, so a
// nested scope on the same thread would deadlock; messageHandler() tests t_writing first for that
// reason.
class WriteScope
{
public:
    WriteScope()
        : m_locker(&s_mutex)
    {
        t_writing = true;
    }
    // The body runs before m_locker is destroyed, so the flag is cleared while the lock is still
    // held.
    ~WriteScope() { t_writing = false; }

private:
    QMutexLocker m_locker;
};

} // namespace

Logging::Logging(QObject *parent)
    : QObject(parent)
    , m_file(new QFile(this))
{ }

Logging::~Logging()
{
    // The locker must end with this block: closeOutput() takes the same mutex for its last entry
    // and would deadlock otherwise.
    if (m_enabled) {
        QMutexLocker locker(&s_mutex);
        qInstallMessageHandler(m_previousHandler);
        s_handlerOwner = nullptr;
    }
    closeOutput();
    if (s_instance == this)
        s_instance = nullptr;
}

Logging *Logging::instance(bool noCreate)
{
    // Takes no lock. The object has no parent, so whoever ends its use deletes it; the destructor
    // then resets the pointer and a later call makes a new one.
    if (!s_instance && !noCreate)
        s_instance = new Logging();
    return s_instance;
}

// Switches the handler on or off. When another object owns the handler or the output cannot be
// opened, it returns with m_enabled unchanged and without a signal.
void Logging::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;

    if (enabled) {
        // Two handlers of ours in one chain would call each other without end.
        if (s_handlerOwner) {
            qWarning() << "Logging is already enabled by another Logging object";
            return;
        }
        if (!openOutput())
            return;
        // Written before the handler is installed, so the header precedes every ordinary message.
        // It must stay ahead of the locker, because each entry locks s_mutex itself.
        writeHeader();
        // A message from another thread may enter the new handler at once; it waits on this lock
        // until both the previous handler and the owner are set.
        QMutexLocker locker(&s_mutex);
        m_previousHandler = qInstallMessageHandler(messageHandler);
        s_handlerOwner = this;
    } else {
        {
            // Once the owner is cleared under the lock, a message already inside messageHandler()
            // on another thread finds no owner and leaves the output alone. The block then
            // releases the lock, which closeOutput() needs.
            QMutexLocker locker(&s_mutex);
            qInstallMessageHandler(m_previousHandler);
            m_previousHandler = nullptr;
            s_handlerOwner = nullptr;
        }
        closeOutput();
    }

    m_enabled = enabled;
    emit enabledChanged();
}

void Logging::setOutputLocation(const QUrl &outputLocation)
{
    // The location is fixed while enabled, since the output is already open on it; the new value
    // is dropped without a signal.
    if (m_enabled || outputLocation == m_outputLocation)
        return;
    m_outputLocation = outputLocation;
    emit outputLocationChanged();
}

void Logging::setAppend(bool append)
{
    if (append == m_append)
        return;
    // Read only when a log file is opened, so a change while enabled waits for the next enabling.
    m_append = append;
    emit appendChanged();
}

void Logging::setMessagePattern(const QString &messagePattern)
{
    if (messagePattern == m_messagePattern)
        return;
    // Qt keeps one pattern for the whole process; output() gets it back through
    // qFormatLogMessage().
    qSetMessagePattern(messagePattern);
    m_messagePattern = messagePattern;
    emit messagePatternChanged();
}

void Logging::setName(const QString &name)
{
    if (name == m_name)
        return;
    {
        // Any logging thread may read the name while it builds a line. The lock ends before the
        // signal, because a slot that logs would wait for it forever.
        QMutexLocker locker(&s_mutex);
        m_name = name;
    }
    emit nameChanged();
}

void Logging::setUserData(const QString &userData)
{
    if (userData == m_userData)
        return;
    {
        QMutexLocker locker(&s_mutex);
        m_userData = userData;
    }
    // Checked once with sample values, so a malformed element is reported here and not on every line.
    if (!userData.isEmpty()) {
        const QString element = SyslogFormat::userDataElement(userData, "category", "function", "file", 1);
        if (element.isEmpty())
            qWarning() << "userData is not a well-formed structured-data element and is left out:"
                       << userData;
    }
    emit userDataChanged();
}

QString Logging::syslogHostName()
{
    // Looked up once and kept, as every line needs it; closeOutput() clears it, so the next
    // enabling asks again.
    if (m_hostName.isEmpty())
        m_hostName = SyslogFormat::hostName(QHostInfo::localHostName());
    return m_hostName;
}

QString Logging::syslogAppName() const
{
    return SyslogFormat::appName(m_name.isEmpty() ? QCoreApplication::applicationName() : m_name);
}

// Builds the line for write(), which runs under the lock. A version above 0 gives the RFC 5424
// form with UTC time, process id and structured data; version 0 gives the RFC 3164 form with local
// time and none of these extras.
QString Logging::syslogFormat(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    SyslogFormat::Header header;
    header.type = type;
    header.hostName = syslogHostName();
    header.appName = syslogAppName();
    if (m_syslogVersion > 0) {
        header.time = QDateTime::currentDateTimeUtc();
        header.processId = QCoreApplication::applicationPid();
        const QString structuredData
            = SyslogFormat::defaultElement(context.category, context.function, context.file, context.line)
            + SyslogFormat::userDataElement(
                m_userData, context.category, context.function, context.file, context.line);
        return SyslogFormat::rfc5424Line(m_syslogVersion, header, structuredData, message);
    }
    header.time = QDateTime::currentDateTime();
    return SyslogFormat::rfc3164Line(header, message);
}

// Turns the URL's host into the address and port used for the datagrams. The lookup blocks the
// calling thread. The password is removed from the text that goes into the log.
bool Logging::resolveOutputHost(quint16 defaultPort)
{
    const QString location = m_outputLocation.toString(QUrl::RemovePassword);
    const QString host = m_outputLocation.host();
    if (host.isEmpty()) {
        qCritical() << "Empty hostname:" << location;
        return false;
    }
    // Nothing listens on port 0: every datagram would be lost.
    if (m_outputLocation.port() == 0) {
        qCritical() << "Invalid output location:" << location << "port 0";
        return false;
    }

    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError) {
        qCritical() << "Remote host lookup error:" << host << info.errorString();
        return false;
    }
    if (info.addresses().isEmpty()) {
        qCritical() << "No remote address:" << host;
        return false;
    }

    // Only the first address is used, and it stays in use until the output is opened again.
    m_remoteAddress = info.addresses().constFirst();
    m_remotePort = static_cast<quint16>(m_outputLocation.port(defaultPort));
    qDebug() << "url:" << location << "address:" << m_remoteAddress.toString() << "port:" << m_remotePort;
    return true;
}

bool Logging::syslogOpen()
{
    if (!resolveOutputHost(kSyslogPort))
        return false;
    // Not bound here: the first datagram binds the socket, and that is the header's first entry, sent
    // on this object's own thread while enabling.
    if (!m_socket)
        m_socket = new QUdpSocket(this);
    return true;
}

// Closes whatever is open, picks file or UDP from the scheme, and opens it. On failure m_active is
// false and m_output is None, so later writes do nothing.
bool Logging::openOutput()
{
    if (m_file->isOpen())
        m_file->close();
    if (m_socket)
        m_socket->close();

    // An empty QUrl is invalid too, but here it stands for the default log file, so it is let
    // through.
    if (!m_outputLocation.isEmpty() && !m_outputLocation.isValid()) {
        qCritical() << "Invalid output location:" << m_outputLocation.errorString();
        m_output = Output::None;
        return false;
    }

    const QString scheme = m_outputLocation.scheme();
    if (scheme.startsWith(QLatin1String("syslog"), Qt::CaseInsensitive)) {
        m_output = Output::Udp;
        // The text after the six letters of "syslog" is the version: "syslog" gives 1, "syslog0"
        // gives 0. Text that is no number also gives 0, and with it the RFC 3164 form.
        const QString version = scheme.mid(6);
        m_syslogVersion = version.isEmpty() ? 1 : version.toInt();
    } else {
        m_output = Output::File;
        m_syslogVersion = 1;
        m_file->setFileName(
            m_outputLocation.isEmpty() ? QString() : FileUtility::resolvedPath(m_outputLocation, true));
    }

    m_active = m_output == Output::File ? openLogFile() : syslogOpen();
    if (!m_active)
        m_output = Output::None;
    return m_active;
}

bool Logging::openLogFile()
{
    if (m_outputLocation.isEmpty()) {
        const QString folder = FileUtility::resolvedPath(QStringLiteral("~/Terrik/Pallora/Logs"), true);
        if (!FileUtility::mkpath(folder)) {
            qCritical() << "Cannot create the log folder:" << folder;
            return false;
        }
        const QString appName = QCoreApplication::applicationName();
        // For an application named App this gives "App.log" when appending, so that runs share one
        // file, and otherwise a name such as "App-20240131-142530.log".
        const QString fileName = m_append
            ? QStringLiteral("%1.log").arg(appName)
            : QStringLiteral("%1-%2.log")
                  .arg(appName, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        const QString path = QDir(folder).filePath(fileName);
        m_file->setFileName(path);
        // The chosen path becomes the location, so listeners learn where the log is and a later
        // enabling uses this path again.
        m_outputLocation = QUrl::fromLocalFile(path);
        emit outputLocationChanged();
    }

    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
    mode |= m_append ? QIODevice::Append : QIODevice::Truncate;
    if (!m_file->open(mode)) {
        qCritical() << "Cannot open the log file:" << m_file->fileName() << m_file->errorString();
        return false;
    }
    return true;
}

void Logging::closeOutput()
{
    // The closing entry needs the output still open and m_active still true, so it comes before
    // everything below. The caller must not hold s_mutex.
    if (m_active) {
        writeEntry(QStringLiteral("Logging ended"), QDateTime::currentDateTime().toString(Qt::ISODate));
        flush();
    }
    if (m_file->isOpen())
        m_file->close();
    if (m_socket)
        m_socket->close();
    m_output = Output::None;
    m_hostName.clear();
    m_active = false;
}

void Logging::writeHeader()
{
    if (!m_active)
        return;

    writeEntry(QStringLiteral("Logging started"), QDateTime::currentDateTime().toString(Qt::ISODate));
    writeEntry(QStringLiteral("Application Name"), QCoreApplication::applicationName());
    writeEntry(QStringLiteral("Application Version"), QCoreApplication::applicationVersion());
    writeEntry(QStringLiteral("Application File Path"), QCoreApplication::applicationFilePath());
    writeEntry(QStringLiteral("Application Directory Path"), QCoreApplication::applicationDirPath());
    writeEntry(QStringLiteral("Corvala Version"), QStringLiteral(PALLORA_VERSION));
    writeEntry(QStringLiteral("Qt Version"), QString::fromLatin1(qVersion()));
    writeEntry(QStringLiteral("Operating System"), QSysInfo::prettyProductName());
    writeEntry(QStringLiteral("Operating System Type"), QSysInfo::productType());
    writeEntry(QStringLiteral("Operating System Version"), QSysInfo::productVersion());
    writeEntry(QStringLiteral("Kernel Type"), QSysInfo::kernelType());
    writeEntry(QStringLiteral("Kernel Version"), QSysInfo::kernelVersion());
    writeEntry(QStringLiteral("Build ABI"), QSysInfo::buildAbi());
    writeEntry(QStringLiteral("Current CPU Architecture"), QSysInfo::currentCpuArchitecture());
    writeEntry(QStringLiteral("Build CPU Architecture"), QSysInfo::buildCpuArchitecture());
    writeEntry(QStringLiteral("SSL Library Version"), QSslSocket::sslLibraryVersionString());
    writeEntry(QStringLiteral("Host name"), QHostInfo::localHostName());
    writeEntry(QStringLiteral("Domain name"), QHostInfo::localDomainName());
    const QString systemLocale = QLocale::system().name();
    const QString defaultLocale = QLocale().name();
    if (systemLocale != defaultLocale)
        writeEntry(QStringLiteral("System locale"), systemLocale);
    writeEntry(QStringLiteral("Default locale"), defaultLocale);
    const QCoreApplication *app = QCoreApplication::instance();
    writeEntry(QStringLiteral("Release Type"), app ? app->property("releaseType").toString() : QString());
    flush();
}

// Writes a line of the log's own straight to the output, without passing it to the previous
// handler. The empty context has no category, function or file, so the line carries no default
// structured-data element.
void Logging::writeEntry(const QString &name, const QString &value)
{
    WriteScope scope;
    output(QtInfoMsg, QMessageLogContext(), QStringLiteral("$ %1: %2").arg(name, value));
}

// The caller holds the lock through a WriteScope.
void Logging::output(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!m_active)
        return;
    const QString formatted = qFormatLogMessage(type, context, message);
    // Null means the pattern yielded nothing for this message; an empty but non-null text still
    // gives a line.
    if (formatted.isNull())
        return;
    write(type, context, formatted);
    // Flushed per message, so the last lines before an abort are not left in QFile's buffer.
    if (m_output == Output::File)
        m_file->flush();
}

void Logging::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Encoded first, because the datagram limit below counts bytes, not characters.
    const QByteArray line = syslogFormat(type, context, message).toLocal8Bit();
    switch (m_output) {
    case Output::File:
        m_file->write(line + '\n');
        break;
    case Output::Udp: {
        const int maxSize = m_remoteAddress.protocol() == QAbstractSocket::IPv6Protocol ? kMaxDatagramIpv6
                                                                                        : kMaxDatagramIpv4;
        if (line.size() > maxSize) {
            // RFC 5424 lets a sender cut a message to fit; losing it whole would say nothing. The
            // warning waits for the event loop: one raised inside the message handler would bypass it.
            m_socket->writeDatagram(SyslogFormat::truncated(line, maxSize), m_remoteAddress, m_remotePort);
            // The lambda runs after this call has returned, so it keeps its own copies of the
            // sizes. With this object as context, Qt drops the call if the object is destroyed
            // first.
            const int size = line.size();
            QMetaObject::invokeMethod(
                this,
                [size, maxSize] {
                    qWarning() << "Syslog message of" << size << "bytes cut to the" << maxSize
                               << "bytes of one datagram";
                },
                Qt::QueuedConnection);
        } else {
            m_socket->writeDatagram(line, m_remoteAddress, m_remotePort);
        }
        break;
    }
    case Output::None:
        break;
    }
}

void Logging::flush()
{
    if (m_output == Output::File && m_file->isOpen())
        m_file->flush();
}

void Logging::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &rawMessage)
{
    // No access token or password reaches a log, whoever logged it (Qt's own warnings name whole URLs).
    const QString message = SecretMask::text(rawMessage);
    QtMessageHandler previous = nullptr;
    if (t_writing) {
        // Raised by the write of another message on this thread, which holds the lock already.
        if (s_handlerOwner)
            previous = s_handlerOwner->m_previousHandler;
    } else {
        // The scope ends before the previous handler is called, so a slow handler does not hold up
        // other threads' writes.
        WriteScope scope;
        if (s_handlerOwner) {
            previous = s_handlerOwner->m_previousHandler;
            s_handlerOwner->output(type, context, message);
        }
    }
    // The previous handler gets the masked text, not the raw one.
    if (previous)
        previous(type, context, message);
}
