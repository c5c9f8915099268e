// Logging filter rules (set directly and read from Qt's logging configuration file) and the syslog
// lines of messages whose texts and context come from outside; every line must follow its grammar.
// Parts: filter rules, configuration file, prefix, name, user data, message, category, function, file.
#include "DebugUtility.h"
#include "FuzzSupport.h"
#include "Logging.h"
#include "SyslogFormat.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

// Takes one input through rule loading and then through two routes to syslog lines: the Logging
// object's own formatting, and a header and structured data put together here from the same texts.
// The line number, message type and time are derived from the input's size, so a given input
// yields the same ones on each run. The initializer must come first, because it sets the
// configuration path that each input overwrites.
QString s_configFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Static, because QTemporaryDir deletes its folder when destroyed and each input still writes
    // there.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    s_configFile = config.filePath(QStringLiteral("QtProject/qtlogging.ini"));
    QDir().mkpath(QFileInfo(s_configFile).path());
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 9);

    QLoggingCategory::setFilterRules(QString::fromUtf8(parts.at(0)));
    {
        // The inner block closes the file, and so flushes it, before the loader below runs.
        QFile file(s_configFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(parts.at(1));
    }
    DebugUtility::loadLoggingFilterRules(QString::fromUtf8(parts.at(2)));

    const QString name = QString::fromUtf8(parts.at(3));
    const QString userData = QString::fromUtf8(parts.at(4));
    const QString message = QString::fromUtf8(parts.at(5));
    // QMessageLogContext keeps bare pointers, so these three arrays must outlive context; read as
    // C strings, they end at their first zero byte.
    const QByteArray category = parts.at(6);
    const QByteArray function = parts.at(7);
    const QByteArray fileName = parts.at(8);
    // Runs from -100 to 2899, so zero and negative line numbers occur too: a size of 40 gives -60.
    const int line = int(size % 3000) - 100;
    const auto type = QtMsgType(size % 5);

    Logging logging;
    logging.setName(name);
    logging.setUserData(userData);
    const QMessageLogContext context(fileName.constData(), line, function.constData(), category.constData());
    const QString fromLogging = logging.syslogFormat(type, context, message);
    FUZZ_CHECK(SyslogFormat::isRfc5424Line(fromLogging), fromLogging);

    SyslogFormat::Header header;
    header.type = type;
    header.time = QDateTime::fromSecsSinceEpoch(qint64(size % 100000) * 7919, Qt::UTC);
    header.hostName = SyslogFormat::hostName(name);
    header.appName = SyslogFormat::appName(name);
    header.processId = qint64(size);
    const QString structuredData
        = SyslogFormat::defaultElement(category.constData(), function.constData(), fileName.constData(), line)
        + SyslogFormat::userDataElement(
            userData, category.constData(), function.constData(), fileName.constData(), line);
    const QString rfc5424 = SyslogFormat::rfc5424Line(int(size % 999) + 1, header, structuredData, message);
    FUZZ_CHECK(SyslogFormat::isRfc5424Line(rfc5424), rfc5424);
    // Changed only after the RFC 5424 line is built from the UTC time; the instant stays the same.
    header.time = header.time.toLocalTime();
    const QString rfc3164 = SyslogFormat::rfc3164Line(header, message);
    FUZZ_CHECK(SyslogFormat::isRfc3164Line(rfc3164), rfc3164);
    SyslogFormat::truncated(rfc5424.toUtf8(), int(size % 200));
    return 0;
}
