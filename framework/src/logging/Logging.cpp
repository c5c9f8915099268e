#include "Logging.h"

#include "FileUtility.h"
#include "PalloraVersion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSslSocket>
#include <QSysInfo>
#include <QUdpSocket>

namespace {

// Product name, an at sign and a private enterprise number (the one set aside for documentation).
const QString kStructuredDataId = QStringLiteral("Pallora@32473");

constexpr quint16 kSyslogPort = 514;
constexpr int kMaxHostNameLength = 255;
constexpr int kMaxAppNameLength = 48;
constexpr int kMaxSdNameLength = 32;

// Guards every write to the output and the state the message handler reads, so that lines logged on
// different threads never interleave.
QMutex s_mutex;
Logging *s_instance = nullptr;
// The object whose handler is installed.
Logging *s_handlerOwner = nullptr;
// Set while this thread writes a message: whatever the write itself logs must not come back to the output.
thread_local bool t_writing = false;

class WriteScope
{
public:
    WriteScope()
        : m_locker(&s_mutex)
    {
        t_writing = true;
    }
    ~WriteScope() { t_writing = false; }

private:
    QMutexLocker m_locker;
};

bool has(const char *text)
{
    return text && *text;
}

// Syslog header fields are printable US-ASCII without blanks, "-" when empty; RFC 5424 also limits their
// length (a negative maxLength: no limit).
QString headerField(const QString &text, int maxLength)
{
    QString field = text.left(maxLength);
    for (QChar &c : field) {
        if (c.unicode() < 33 || c.unicode() > 126)
            c = QLatin1Char('_');
    }
    return field.isEmpty() ? QStringLiteral("-") : field;
}

// Inside a PARAM-VALUE the characters '"', '\' and ']' must be escaped with a backslash.
QString escapeParamValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char(']'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

bool isSdNameChar(QChar c)
{
    const ushort u = c.unicode();
    return u >= 33 && u <= 126 && c != QLatin1Char('=') && c != QLatin1Char(']') && c != QLatin1Char('"');
}

int sdNameEnd(const QString &text, int from)
{
    int i = from;
    while (i < text.size() && isSdNameChar(text.at(i)))
        ++i;
    const int length = i - from;
    return length >= 1 && length <= kMaxSdNameLength ? i : -1;
}

// STRUCTURED-DATA of RFC 5424: one or more [SD-ID *(SP PARAM-NAME="PARAM-VALUE")] elements.
bool isStructuredData(const QString &text)
{
    const int n = text.size();
    int i = 0;
    if (n == 0)
        return false;
    while (i < n) {
        if (text.at(i) != QLatin1Char('['))
            return false;
        i = sdNameEnd(text, i + 1);
        if (i < 0)
            return false;
        while (i < n && text.at(i) == QLatin1Char(' ')) {
            i = sdNameEnd(text, i + 1);
            if (i < 0 || i + 1 >= n || text.at(i) != QLatin1Char('=') || text.at(i + 1) != QLatin1Char('"'))
                return false;
            i += 2;
            while (i < n && text.at(i) != QLatin1Char('"')) {
                if (text.at(i) == QLatin1Char(']'))
                    return false;
                if (text.at(i) == QLatin1Char('\\')) {
                    ++i;
                    if (i >= n
                        || (text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\\')
                            && text.at(i) != QLatin1Char(']')))
                        return false;
                }
                ++i;
            }
            if (i >= n)
                return false;
            ++i;
        }
        if (i >= n || text.at(i) != QLatin1Char(']'))
            return false;
        ++i;
    }
    return true;
}

int severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 7;
    case QtWarningMsg:
        return 4;
    case QtCriticalMsg:
        return 2;
    case QtFatalMsg:
        return 1;
    default:
        return 6;
    }
}

} // namespace

Logging::Logging(QObject *parent)
    : QObject(parent)
    , m_file(new QFile(this))
{ }

Logging::~Logging()
{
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
    if (!s_instance && !noCreate)
        s_instance = new Logging();
    return s_instance;
}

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
        writeHeader();
        QMutexLocker locker(&s_mutex);
        m_previousHandler = qInstallMessageHandler(messageHandler);
        s_handlerOwner = this;
    } else {
        {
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
    if (m_enabled || outputLocation == m_outputLocation)
        return;
    m_outputLocation = outputLocation;
    emit outputLocationChanged();
}

void Logging::setAppend(bool append)
{
    if (append == m_append)
        return;
    m_append = append;
    emit appendChanged();
}

void Logging::setMessagePattern(const QString &messagePattern)
{
    if (messagePattern == m_messagePattern)
        return;
    qSetMessagePattern(messagePattern);
    m_messagePattern = messagePattern;
    emit messagePatternChanged();
}

void Logging::setName(const QString &name)
{
    if (name == m_name)
        return;
    {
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
        const QMessageLogContext sample("file", 1, "function", "category");
        const QString element = userDataElement(sample);
        if (element.isEmpty())
            qWarning() << "userData is not a well-formed structured-data element and is left out:"
                       << userData;
    }
    emit userDataChanged();
}

QString Logging::syslogHostName()
{
    if (m_hostName.isEmpty()) {
        QString hostName = QHostInfo::localHostName();
        const int dot = hostName.indexOf(QLatin1Char('.'));
        if (dot > 0)
            hostName.truncate(dot);
        if (hostName.isEmpty())
            hostName = QHostAddress(QHostAddress::LocalHost).toString();
        m_hostName = hostName;
    }
    return m_hostName;
}

QString Logging::syslogAppName() const
{
    QString appName = m_name.isEmpty() ? QCoreApplication::applicationName() : m_name;
    return appName.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString Logging::syslogFormat(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString pri = QString::number(8 + severity(type));

    // One multi-argument arg() call: a piece that holds "%1" is never filled in a second time.
    if (m_syslogVersion > 0) {
        QString structuredData = defaultElement(context) + userDataElement(context);
        if (structuredData.isEmpty())
            structuredData = QStringLiteral("-");
        return QStringLiteral("<%1>%2 %3 %4 %5 %6 %7 %8 %9")
            .arg(pri, QString::number(m_syslogVersion), QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                headerField(syslogHostName(), kMaxHostNameLength),
                headerField(syslogAppName(), kMaxAppNameLength),
                QString::number(QCoreApplication::applicationPid()), QStringLiteral("-"), structuredData,
                message);
    }

    return QStringLiteral("<%1>%2 %3 %4: %5")
        .arg(pri,
            QLocale(QLocale::English)
                .toString(QDateTime::currentDateTime(), QStringLiteral("MMM dd hh:mm:ss")),
            headerField(syslogHostName(), -1), headerField(syslogAppName(), -1), message);
}

QString Logging::defaultElement(const QMessageLogContext &context) const
{
    if (!has(context.category) && !has(context.function) && !has(context.file))
        return QString();

    QString element = QLatin1Char('[') + kStructuredDataId;
    if (has(context.category))
        element
            += QStringLiteral(" category=\"%1\"").arg(escapeParamValue(QString::fromUtf8(context.category)));
    if (has(context.function))
        element
            += QStringLiteral(" function=\"%1\"").arg(escapeParamValue(QString::fromUtf8(context.function)));
    if (has(context.file)) {
        element += QStringLiteral(" filename=\"%1\"")
                       .arg(escapeParamValue(QFileInfo(QString::fromUtf8(context.file)).fileName()));
        if (context.line > 0)
            element += QStringLiteral(" line=\"%1\"").arg(context.line);
    }
    return element + QLatin1Char(']');
}

QString Logging::userDataElement(const QMessageLogContext &context) const
{
    if (m_userData.isEmpty())
        return QString();

    QString body = m_userData;
    if (body.contains(QLatin1String("%{"))) {
        // One pass, so a value that holds a variable's name is not replaced again; values are escaped
        // because they stand inside quoted parameter values.
        static const QRegularExpression variable(
            QStringLiteral("%\\{(category|function|filename|file|line)\\}"));
        const QString file = QString::fromUtf8(context.file);
        QString replaced;
        int last = 0;
        auto it = variable.globalMatch(body);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            replaced += body.midRef(last, match.capturedStart() - last);
            const QStringRef name = match.capturedRef(1);
            QString value;
            if (name == QLatin1String("category"))
                value = QString::fromUtf8(context.category);
            else if (name == QLatin1String("function"))
                value = QString::fromUtf8(context.function);
            else if (name == QLatin1String("file"))
                value = file;
            else if (name == QLatin1String("filename"))
                value = file.isEmpty() ? QString() : QFileInfo(file).fileName();
            else
                value = QString::number(context.line);
            replaced += escapeParamValue(value);
            last = match.capturedEnd();
        }
        replaced += body.midRef(last);
        body = replaced;
    }

    // A receiver must be able to parse every line: a malformed element is left out rather than sent.
    const QString element = QLatin1Char('[') + body + QLatin1Char(']');
    return isStructuredData(element) ? element : QString();
}

bool Logging::resolveOutputHost(quint16 defaultPort)
{
    const QString location = m_outputLocation.toString(QUrl::RemovePassword);
    const QString host = m_outputLocation.host();
    if (host.isEmpty()) {
        qCritical() << "Empty hostname:" << location;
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

    m_remoteAddress = info.addresses().constFirst();
    m_remotePort = static_cast<quint16>(m_outputLocation.port(defaultPort));
    qDebug() << "url:" << location << "address:" << m_remoteAddress.toString() << "port:" << m_remotePort;
    return true;
}

bool Logging::syslogOpen()
{
    if (!resolveOutputHost(kSyslogPort))
        return false;

    if (!m_socket)
        m_socket = new QUdpSocket(this);
    // Bound here, on the object's own thread: a first datagram sent from another thread must not be the
    // one that sets the socket up.
    const QHostAddress any = m_remoteAddress.protocol() == QAbstractSocket::IPv6Protocol
        ? QHostAddress(QHostAddress::AnyIPv6)
        : QHostAddress(QHostAddress::AnyIPv4);
    if (!m_socket->bind(any, 0)) {
        qCritical() << "Cannot open the syslog socket:" << m_socket->errorString();
        return false;
    }
    return true;
}

bool Logging::openOutput()
{
    if (m_file->isOpen())
        m_file->close();
    if (m_socket)
        m_socket->close();

    if (!m_outputLocation.isEmpty() && !m_outputLocation.isValid()) {
        qCritical() << "Invalid output location:" << m_outputLocation.errorString();
        m_output = Output::None;
        return false;
    }

    const QString scheme = m_outputLocation.scheme();
    if (scheme.startsWith(QLatin1String("syslog"), Qt::CaseInsensitive)) {
        m_output = Output::Udp;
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
        const QString fileName = m_append
            ? QStringLiteral("%1.log").arg(appName)
            : QStringLiteral("%1-%2.log")
                  .arg(appName, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        const QString path = QDir(folder).filePath(fileName);
        m_file->setFileName(path);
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

void Logging::writeEntry(const QString &name, const QString &value)
{
    WriteScope scope;
    output(QtInfoMsg, QMessageLogContext(), QStringLiteral("$ %1: %2").arg(name, value));
}

void Logging::output(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!m_active)
        return;
    const QString formatted = qFormatLogMessage(type, context, message);
    if (formatted.isNull())
        return;
    write(type, context, formatted);
    if (m_output == Output::File)
        m_file->flush();
}

void Logging::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = syslogFormat(type, context, message).toLocal8Bit();
    switch (m_output) {
    case Output::File:
        m_file->write(line + '\n');
        break;
    case Output::Udp:
        m_socket->writeDatagram(line, m_remoteAddress, m_remotePort);
        break;
    case Output::None:
        break;
    }
}

void Logging::flush()
{
    if (m_output == Output::File && m_file->isOpen())
        m_file->flush();
}

void Logging::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler previous = nullptr;
    if (t_writing) {
        // Raised by the write of another message on this thread, which holds the lock already.
        if (s_handlerOwner)
            previous = s_handlerOwner->m_previousHandler;
    } else {
        WriteScope scope;
        if (s_handlerOwner) {
            previous = s_handlerOwner->m_previousHandler;
            s_handlerOwner->output(type, context, message);
        }
    }
    if (previous)
        previous(type, context, message);
}
