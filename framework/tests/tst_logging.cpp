#include "HttpTestServer.h"
#include "LogCapture.h"
#include "Logging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <memory>

namespace {

// RFC 5424, section 6: the whole message grammar, PARAM-VALUE with every '"', '\' and ']' escaped.
const QString kSdName = QStringLiteral("[\\x21\\x23-\\x3c\\x3e-\\x5c\\x5e-\\x7e]{1,32}");
const QString kSdParam = kSdName + QStringLiteral("=\"(?:[^\"\\\\\\]]|\\\\[\"\\\\\\]])*\"");
const QString kSdElement
    = QStringLiteral("\\[") + kSdName + QStringLiteral("(?: ") + kSdParam + QStringLiteral(")*\\]");
const QRegularExpression kRfc5424(
    QStringLiteral("\\A<(\\d{1,3})>([1-9]\\d{0,2}) "
                   "(-|\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(?:\\.\\d{1,6})?"
                   "(?:Z|[+-]\\d{2}:\\d{2})) "
                   "([\\x21-\\x7e]{1,255}) ([\\x21-\\x7e]{1,48}) "
                   "([\\x21-\\x7e]{1,128}) ([\\x21-\\x7e]{1,32}) "
                   "(-|(?:%1)+)(?: ([\\s\\S]*))?\\z")
        .arg(kSdElement));
const QRegularExpression kRfc3164(QStringLiteral(
    "\\A<(\\d{1,3})>([A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2}) (\\S+) (\\S+): ([\\s\\S]*)\\z"));
const QRegularExpression kSdParamCapture(
    QStringLiteral(" (%1)=\"((?:[^\"\\\\\\]]|\\\\[\"\\\\\\]])*)\"").arg(kSdName));

struct Syslog5424
{
    bool valid = false;
    int pri = -1;
    int version = 0;
    QString timestamp, hostName, appName, procId, msgId, structuredData, message;
};

Syslog5424 parse5424(const QString &line)
{
    Syslog5424 parsed;
    const QRegularExpressionMatch match = kRfc5424.match(line);
    if (!match.hasMatch())
        return parsed;
    parsed.pri = match.captured(1).toInt();
    parsed.valid = parsed.pri <= 191;
    parsed.version = match.captured(2).toInt();
    parsed.timestamp = match.captured(3);
    parsed.hostName = match.captured(4);
    parsed.appName = match.captured(5);
    parsed.procId = match.captured(6);
    parsed.msgId = match.captured(7);
    parsed.structuredData = match.captured(8);
    parsed.message = match.captured(9);
    return parsed;
}

// The parameters of one structured-data element, values unescaped.
QMap<QString, QString> sdParams(const QString &structuredData, const QString &sdId)
{
    QMap<QString, QString> params;
    const int start = structuredData.indexOf(QLatin1Char('[') + sdId + QLatin1Char(' '));
    if (start < 0)
        return params;
    auto it = kSdParamCapture.globalMatch(structuredData, start + 1 + sdId.size());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > start + 1 + sdId.size()
            && structuredData.at(match.capturedStart() - 1) != QLatin1Char('"'))
            break;
        QString value = match.captured(2);
        value.replace(QRegularExpression(QStringLiteral("\\\\([\"\\\\\\]])")), QStringLiteral("\\1"));
        params.insert(match.captured(1), value);
        if (match.capturedEnd() < structuredData.size()
            && structuredData.at(match.capturedEnd()) == QLatin1Char(']'))
            break;
    }
    return params;
}

// A syslog receiver on 127.0.0.1 that keeps every datagram as one line.
class SyslogListener : public QObject
{
public:
    explicit SyslogListener(quint16 port = 0)
    {
        bound = m_socket.bind(QHostAddress::LocalHost, port);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                QByteArray datagram(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
                m_socket.readDatagram(datagram.data(), datagram.size());
                lines.append(QString::fromUtf8(datagram));
            }
        });
    }

    quint16 port() const { return m_socket.localPort(); }

    bool waitFor(const QString &part)
    {
        return QTest::qWaitFor([&] { return !lines.filter(part).isEmpty(); }, 5000);
    }

    bool bound = false;
    QStringList lines;

private:
    QUdpSocket m_socket;
};

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

const QString kAppName = QStringLiteral("Pallora Log Test");
const QString kSyslogAppName = QStringLiteral("Pallora_Log_Test");

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QCoreApplication::setApplicationName(kAppName);
        QLoggingCategory::setFilterRules(QStringLiteral("pallora.test*=true"));
    }

    void cleanup()
    {
        if (Logging *logging = Logging::instance(true))
            logging->setEnabled(false);
    }

    // Runs first: nothing has made the process-wide object yet.
    void instanceIsMadeOnFirstUse()
    {
        QCOMPARE(Logging::instance(true), nullptr);
        Logging *logging = Logging::instance();
        QVERIFY(logging);
        QCOMPARE(logging->parent(), nullptr);
        QCOMPARE(Logging::instance(true), logging);
        QCOMPARE(Logging::instance(), logging);
    }

    void emptyLocationWritesDatedFileUnderHome()
    {
        Logging logging;
        QSignalSpy locationSpy(&logging, &Logging::outputLocationChanged);
        QSignalSpy enabledSpy(&logging, &Logging::enabledChanged);
        const QDateTime before = QDateTime::currentDateTime();
        logging.setEnabled(true);
        QVERIFY(logging.enabled());
        QCOMPARE(enabledSpy.count(), 1);
        QCOMPARE(locationSpy.count(), 1);

        const QString path = logging.outputLocation().toLocalFile();
        QCOMPARE(QFileInfo(path).absolutePath(),
            QDir(m_home.path()).filePath(QStringLiteral("Terrik/Pallora/Logs")));
        const QRegularExpression name(QStringLiteral("\\APallora Log Test-(\\d{8}-\\d{6})\\.log\\z"));
        const QRegularExpressionMatch match = name.match(QFileInfo(path).fileName());
        QVERIFY2(match.hasMatch(), qPrintable(path));
        const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY(stamp.secsTo(before) <= 1 && stamp.secsTo(QDateTime::currentDateTime()) >= 0);

        qInfo("file message");
        logging.setEnabled(false);
        QCOMPARE(enabledSpy.count(), 2);

        const QStringList lines = readLines(path);
        QVERIFY(lines.size() > 20);
        for (const QString &line : lines) {
            const Syslog5424 parsed = parse5424(line);
            QVERIFY2(parsed.valid, qPrintable(line));
            QCOMPARE(parsed.appName, kSyslogAppName);
            QCOMPARE(parsed.version, 1);
        }
        QVERIFY(parse5424(lines.constFirst()).message.startsWith(QLatin1String("$ Logging started: ")));
        QCOMPARE(parse5424(lines.constFirst()).pri, 14);
        QCOMPARE(parse5424(lines.constFirst()).structuredData, QStringLiteral("-"));
        QVERIFY(!lines.filter(QStringLiteral(" file message")).isEmpty());
        QVERIFY(parse5424(lines.constLast()).message.startsWith(QLatin1String("$ Logging ended: ")));
    }

    void headerDescribesTheApplication()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
        qApp->setProperty("releaseType", QStringLiteral("beta"));
        QTemporaryDir folder;
        Logging logging;
        logging.setOutputLocation(QUrl::fromLocalFile(folder.filePath(QStringLiteral("header.log"))));
        logging.setEnabled(true);
        logging.setEnabled(false);
        qApp->setProperty("releaseType", QVariant());

        QStringList names;
        QMap<QString, QString> values;
        const QStringList lines = readLines(folder.filePath(QStringLiteral("header.log")));
        for (const QString &line : lines) {
            const QString message = parse5424(line).message;
            QVERIFY(message.startsWith(QLatin1String("$ ")));
            const int colon = message.indexOf(QLatin1String(": "));
            names.append(message.mid(2, colon - 2));
            values.insert(names.constLast(), message.mid(colon + 2));
        }
        QStringList expected { QStringLiteral("Logging started"), QStringLiteral("Application Name"),
            QStringLiteral("Application Version"), QStringLiteral("Application File Path"),
            QStringLiteral("Application Directory Path"), QStringLiteral("Corvala Version"),
            QStringLiteral("Qt Version"), QStringLiteral("Operating System"),
            QStringLiteral("Operating System Type"), QStringLiteral("Operating System Version"),
            QStringLiteral("Kernel Type"), QStringLiteral("Kernel Version"), QStringLiteral("Build ABI"),
            QStringLiteral("Current CPU Architecture"), QStringLiteral("Build CPU Architecture"),
            QStringLiteral("SSL Library Version"), QStringLiteral("Host name"),
            QStringLiteral("Domain name") };
        if (QLocale::system().name() != QLocale().name())
            expected.append(QStringLiteral("System locale"));
        expected << QStringLiteral("Default locale") << QStringLiteral("Release Type")
                 << QStringLiteral("Logging ended");
        QCOMPARE(names, expected);
        QCOMPARE(values.value(QStringLiteral("Application Name")), kAppName);
        QCOMPARE(values.value(QStringLiteral("Application Version")), QStringLiteral("9.8.7"));
        QCOMPARE(values.value(QStringLiteral("Corvala Version")), QStringLiteral("3.2.79"));
        QCOMPARE(values.value(QStringLiteral("Qt Version")), QString::fromLatin1(qVersion()));
        QCOMPARE(values.value(QStringLiteral("Release Type")), QStringLiteral("beta"));
        QVERIFY(
            QDateTime::fromString(values.value(QStringLiteral("Logging started")), Qt::ISODate).isValid());
    }

    void appendReopensTheSameFile()
    {
        Logging logging;
        logging.setAppend(true);
        logging.setEnabled(true);
        const QString path = logging.outputLocation().toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Pallora Log Test.log"));
        qInfo("first run");
        logging.setEnabled(false);

        logging.setEnabled(true);
        QCOMPARE(logging.outputLocation().toLocalFile(), path);
        qInfo("second run");
        logging.setEnabled(false);

        const QStringList lines = readLines(path);
        QCOMPARE(lines.filter(QStringLiteral("$ Logging started: ")).size(), 2);
        QCOMPARE(lines.filter(QStringLiteral("$ Logging ended: ")).size(), 2);
        QVERIFY(lines.join(QLatin1Char('\n')).indexOf(QLatin1String("first run"))
            < lines.join(QLatin1Char('\n')).indexOf(QLatin1String("second run")));

        // Without append the same file is truncated at the next enabling.
        logging.setAppend(false);
        logging.setEnabled(true);
        logging.setEnabled(false);
        QCOMPARE(readLines(path).filter(QStringLiteral("first run")).size(), 0);
    }

    void rfc3164OverUdp()
    {
        SyslogListener listener;
        QVERIFY(listener.bound);
        Logging logging;
        logging.setOutputLocation(QUrl(QStringLiteral("syslog0://127.0.0.1:%1").arg(listener.port())));
        logging.setEnabled(true);
        QVERIFY(logging.enabled());
        qInfo("plain info");
        qWarning("a warning");
        qCritical("a critical");
        qDebug("a debug");
        logging.setEnabled(false);
        QVERIFY(listener.waitFor(QStringLiteral("$ Logging ended: ")));

        const QString host = logging.syslogHostName();
        QVERIFY(!host.isEmpty() && !host.contains(QLatin1Char('.')));
        QMap<QString, int> pris;
        for (const QString &line : qAsConst(listener.lines)) {
            const QRegularExpressionMatch match = kRfc3164.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            QVERIFY(QLocale(QLocale::English)
                        .toDateTime(match.captured(2), QStringLiteral("MMM dd hh:mm:ss"))
                        .isValid());
            QCOMPARE(match.captured(3), host);
            QCOMPARE(match.captured(4), kSyslogAppName);
            pris.insert(match.captured(5), match.captured(1).toInt());
        }
        QVERIFY(listener.lines.constFirst().contains(QLatin1String(": $ Logging started: ")));
        QCOMPARE(pris.value(QStringLiteral("plain info")), 14);
        QCOMPARE(pris.value(QStringLiteral("a warning")), 12);
        QCOMPARE(pris.value(QStringLiteral("a critical")), 10);
        QCOMPARE(pris.value(QStringLiteral("a debug")), 15);
    }

    void rfc5424OverUdp()
    {
        SyslogListener listener;
        QVERIFY(listener.bound);
        Logging logging;
        logging.setName(QStringLiteral("My App"));
        logging.setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(listener.port())));
        logging.setEnabled(true);
        QVERIFY(logging.enabled());
        qInfo().noquote() << "100%9 done %1";
        QMessageLogger("/src/tools/odd\"name].cpp", 42, "void Foo<\"x\\y\">::operator[](int)", "pallora.test")
            .warning("with context");
        logging.setEnabled(false);
        QVERIFY(listener.waitFor(QStringLiteral("$ Logging ended: ")));

        const QString pid = QString::number(QCoreApplication::applicationPid());
        Syslog5424 withContext;
        for (const QString &line : qAsConst(listener.lines)) {
            const Syslog5424 parsed = parse5424(line);
            QVERIFY2(parsed.valid, qPrintable(line));
            QCOMPARE(parsed.version, 1);
            QVERIFY2(parsed.timestamp.endsWith(QLatin1Char('Z')), qPrintable(parsed.timestamp));
            QVERIFY(QDateTime::fromString(parsed.timestamp, Qt::ISODate).isValid());
            QCOMPARE(parsed.hostName, logging.syslogHostName());
            QCOMPARE(parsed.appName, QStringLiteral("My_App"));
            QCOMPARE(parsed.procId, pid);
            QCOMPARE(parsed.msgId, QStringLiteral("-"));
            if (parsed.message.endsWith(QLatin1String("with context")))
                withContext = parsed;
        }
        QVERIFY(listener.lines.constFirst().contains(QRegularExpression(
            QStringLiteral("\\A<14>1 \\S+Z \\S+ My_App %1 - - \\$ Logging started: ").arg(pid))));
        QVERIFY(!listener.lines.filter(QRegularExpression(QStringLiteral(" 100%9 done %1\\z"))).isEmpty());

        QVERIFY(withContext.valid);
        QCOMPARE(withContext.pri, 12);
        QCOMPARE(withContext.message, QStringLiteral("pallora.test: with context"));
        const auto params = sdParams(withContext.structuredData, QStringLiteral("Pallora@32473"));
        QCOMPARE(params.value(QStringLiteral("category")), QStringLiteral("pallora.test"));
        QCOMPARE(
            params.value(QStringLiteral("function")), QStringLiteral("void Foo<\"x\\y\">::operator[](int)"));
        QCOMPARE(params.value(QStringLiteral("filename")), QStringLiteral("odd\"name].cpp"));
        QCOMPARE(params.value(QStringLiteral("line")), QStringLiteral("42"));
        QCOMPARE(withContext.structuredData.left(withContext.structuredData.indexOf(QLatin1Char(' '))),
            QStringLiteral("[Pallora@32473"));
    }

    void userDataElement_data()
    {
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("headerData");
        QTest::addColumn<bool>("warned");

        QTest::newRow("plain element")
            << QStringLiteral("app@32473 build=\"7\"") << QStringLiteral("[app@32473 build=\"7\"]")
            << QStringLiteral("[app@32473 build=\"7\"]") << false;
        // One pass: a value that holds a variable's name is not replaced again.
        QTest::newRow("variables replaced once and escaped")
            << QStringLiteral("app@32473 file=\"%{file}\" name=\"%{filename}\" at=\"%{function}:%{line}\" "
                              "c=\"%{category}\"")
            << QStringLiteral(
                   "[app@32473 file=\"C:\\\\src\\\\a\\\"b\\].cpp\" name=\"C:\\\\src\\\\a\\\"b\\].cpp\" "
                   "at=\"f(%{line}):7\" c=\"%{file}\"]")
            << QStringLiteral("[app@32473 file=\"\" name=\"\" at=\":0\" c=\"\"]") << false;
        QTest::newRow("malformed element is left out")
            << QStringLiteral("user=bob") << QString() << QStringLiteral("-") << true;
        QTest::newRow("unescaped quote is left out")
            << QStringLiteral("app@32473 a=\"x\"y\"") << QString() << QStringLiteral("-") << true;
    }

    void userDataElement()
    {
        QFETCH(QString, userData);
        QFETCH(QString, element);
        QFETCH(QString, headerData);
        QFETCH(bool, warned);

        SyslogListener listener;
        Logging logging;
        logging.setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(listener.port())));
        LogCapture capture;
        QSignalSpy spy(&logging, &Logging::userDataChanged);
        logging.setUserData(userData);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(capture.contains(QStringLiteral("userData is not a well-formed structured-data element")),
            warned);

        logging.setEnabled(true);
        // On Linux the backslashes are no folder separators: the whole text is the file name.
        QMessageLogger("C:\\src\\a\"b].cpp", 7, "f(%{line})", "%{file}").info("user data");
        logging.setEnabled(false);
        QVERIFY(listener.waitFor(QStringLiteral("$ Logging ended: ")));

        for (const QString &line : qAsConst(listener.lines))
            QVERIFY2(parse5424(line).valid, qPrintable(line));
        const QStringList matching = listener.lines.filter(QStringLiteral(" user data"));
        QCOMPARE(matching.size(), 1);
        const QString structuredData = parse5424(matching.constFirst()).structuredData;
        QVERIFY(structuredData.startsWith(QLatin1String("[Pallora@32473 ")));
        const int userStart = structuredData.indexOf(QLatin1String("]["));
        QCOMPARE(userStart < 0 ? QString() : structuredData.mid(userStart + 1), element);

        // Header lines have no context: no framework element, the user element alone or "-".
        QCOMPARE(parse5424(listener.lines.constFirst()).structuredData, headerData);
    }

    void previousHandlerStillReceivesMessages()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chain.log"));
        LogCapture capture;
        Logging logging;
        logging.setOutputLocation(QUrl::fromLocalFile(path));
        logging.setEnabled(true);
        qWarning("while enabled");
        logging.setEnabled(false);
        qWarning("after disabling");

        QVERIFY(capture.contains(QStringLiteral("while enabled")));
        QVERIFY(capture.contains(QStringLiteral("after disabling")));
        // The header goes to the output only.
        QVERIFY(!capture.contains(QStringLiteral("$ Logging started")));
        const QStringList lines = readLines(path);
        QCOMPARE(lines.filter(QStringLiteral("while enabled")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("after disabling")).size(), 0);
    }

    // Access tokens and passwords are masked in every message passed on, to the output and to the
    // handler before, Qt's own included: a picture that fails names its whole URL.
    void secretsAreMasked()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("secrets.log"));
        HttpTestServer server;
        QVERIFY(server.start());
        LogCapture capture;
        Logging logging;
        logging.setOutputLocation(QUrl::fromLocalFile(path));
        logging.setEnabled(true);

        qWarning("GET https://host/a?f=json&token=t0ken1&access_token=t0ken2 form refresh_token=t0ken3&"
                 "Password=t0ken4 https://user:t0ken5@host/ tokens=kept");
        const QUrl thumbnail = server.url(QStringLiteral(
            "/status/404?token=t0ken6&access_token=t0ken7&refresh_token=t0ken8&password=t0ken9"));
        {
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData(QStringLiteral("import QtQuick 2.12\nImage { source: \"%1\" }")
                                  .arg(thumbnail.toString())
                                  .toUtf8(),
                QUrl(QStringLiteral("qrc:/thumbnail.qml")));
            std::unique_ptr<QObject> image(component.create());
            QVERIFY2(image, qPrintable(component.errorString()));
            // Image.Error; the warning about it is written before the status changes.
            QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 3, 10000);
        }
        logging.setEnabled(false);

        const QStringList written = readLines(path);
        const QStringList passedOn = capture.lines();
        QCOMPARE(written.filter(QStringLiteral("404")).size(), 1);
        QCOMPARE(passedOn.filter(QStringLiteral("404")).size(), 1);
        for (const QStringList &lines : { written, passedOn }) {
            const QString text = lines.join(QLatin1Char('\n'));
            QVERIFY2(!text.contains(QStringLiteral("t0ken")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral(
                         "?f=json&token=****&access_token=**** form refresh_token=****&Password=**** "
                         "https://user:****@host/ tokens=kept")),
                qPrintable(text));
            QVERIFY2(text.contains(
                         QStringLiteral("?token=****&access_token=****&refresh_token=****&password=****")),
                qPrintable(text));
        }
    }

    void messagePatternApplies()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pattern.log"));
        Logging logging;
        QSignalSpy spy(&logging, &Logging::messagePatternChanged);
        logging.setMessagePattern(QStringLiteral("%{type}|%{message}"));
        QCOMPARE(spy.count(), 1);
        logging.setOutputLocation(QUrl::fromLocalFile(path));
        logging.setEnabled(true);
        qWarning("patterned");
        logging.setEnabled(false);
        logging.setMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));

        const QStringList lines = readLines(path);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral(" warning\\|patterned\\z"))).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral(" info|$ Logging started: ")).size(), 1);
    }

    void setters_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("outputLocation")
            << QByteArray("outputLocation") << QVariant(QUrl(QStringLiteral("file:///tmp/x.log")));
        QTest::newRow("append") << QByteArray("append") << QVariant(true);
        QTest::newRow("messagePattern") << QByteArray(
            "messagePattern") << QVariant(QStringLiteral("%{if-category}%{category}: %{endif}%{message} "));
        QTest::newRow("name") << QByteArray("name") << QVariant(QStringLiteral("n"));
        QTest::newRow("userData") << QByteArray("userData") << QVariant(QStringLiteral("a@1 b=\"c\""));
    }

    void setters()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);

        Logging logging;
        const QMetaProperty metaProperty
            = logging.metaObject()->property(logging.metaObject()->indexOfProperty(property.constData()));
        QSignalSpy spy(&logging, metaProperty.notifySignal());
        const QVariant initial = logging.property(property.constData());
        QVERIFY(logging.setProperty(property.constData(), initial));
        QCOMPARE(spy.count(), 0);
        QVERIFY(logging.setProperty(property.constData(), value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(logging.property(property.constData()), value);
        QVERIFY(logging.setProperty(property.constData(), value));
        QCOMPARE(spy.count(), 1);
        logging.setProperty(property.constData(), initial);
    }

    void outputLocationIsIgnoredWhileEnabled()
    {
        QTemporaryDir folder;
        const QUrl location = QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.log")));
        Logging logging;
        logging.setOutputLocation(location);
        logging.setEnabled(true);
        QSignalSpy spy(&logging, &Logging::outputLocationChanged);
        logging.setOutputLocation(QUrl::fromLocalFile(folder.filePath(QStringLiteral("b.log"))));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(logging.outputLocation(), location);
        logging.setEnabled(false);
    }

    void badOutputsFailClearly_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("error");

        QTest::newRow("syslog url without host")
            << QStringLiteral("syslog://:1514") << QString() << QStringLiteral("Empty hostname:");
        QTest::newRow("syslog url with port 0") << QStringLiteral("syslog://127.0.0.1:0") << QString()
                                                << QStringLiteral("Invalid output location:");
        QTest::newRow("syslog url with a port out of range") << QStringLiteral(
            "syslog://127.0.0.1:70000") << QString() << QStringLiteral("Invalid output location:");
        QTest::newRow("log folder cannot be made")
            << QString() << QStringLiteral("Terrik") << QStringLiteral("Cannot create the log folder:");
        QTest::newRow("log file in a folder that is a file") << QStringLiteral(
            "blocked/x.log") << QStringLiteral("blocked") << QStringLiteral("Cannot open the log file:");
    }

    void badOutputsFailClearly()
    {
        QFETCH(QString, location);
        QFETCH(QString, blocker);
        QFETCH(QString, error);

        // A plain file where a folder is needed: root may write anywhere, but not below a file.
        QTemporaryDir home;
        qputenv("HOME", QFile::encodeName(home.path()));
        if (!blocker.isEmpty()) {
            QFile file(home.filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QUrl url(location, QUrl::StrictMode);
        if (location.startsWith(QLatin1String("blocked")))
            url = QUrl::fromLocalFile(home.filePath(location));

        Logging logging;
        logging.setOutputLocation(url);
        QSignalSpy spy(&logging, &Logging::enabledChanged);
        LogCapture capture;
        logging.setEnabled(true);
        qputenv("HOME", QFile::encodeName(m_home.path()));

        QCOMPARE(logging.enabled(), false);
        QCOMPARE(spy.count(), 0);
        const QStringList errors = capture.matching(error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.constFirst().contains(QLatin1String("|critical|")), qPrintable(errors.constFirst()));
    }

    void syslogWithoutPortUsesPort514()
    {
        SyslogListener listener(514);
        if (!listener.bound)
            QSKIP("Port 514 on 127.0.0.1 cannot be bound here");
        Logging logging;
        logging.setOutputLocation(QUrl(QStringLiteral("syslog0://127.0.0.1")));
        logging.setEnabled(true);
        QVERIFY(logging.enabled());
        qInfo("to the default port");
        logging.setEnabled(false);
        QVERIFY(listener.waitFor(QStringLiteral(": to the default port")));
        QVERIFY(
            kRfc3164.match(listener.lines.filter(QStringLiteral("default port")).constFirst()).hasMatch());
    }

    // RFC 5424 lets a sender cut a message to fit one datagram; dropping it would lose it silently.
    void longMessageIsCutToOneDatagram()
    {
        SyslogListener listener;
        QVERIFY(listener.bound);
        Logging logging;
        logging.setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(listener.port())));
        LogCapture capture;
        logging.setEnabled(true);
        qInfo("long %s", QByteArray(70000, 'x').constData());
        qInfo("after the long one");
        // The warning comes from the event loop, so it reaches the log output like any other.
        QVERIFY(listener.waitFor(QStringLiteral("cut to the 65507 bytes of one datagram")));
        logging.setEnabled(false);
        QVERIFY(listener.waitFor(QStringLiteral("$ Logging ended: ")));

        const QStringList cut = listener.lines.filter(QStringLiteral(" long xxx"));
        QCOMPARE(cut.size(), 1);
        QCOMPARE(cut.constFirst().toUtf8().size(), 65507);
        QVERIFY(cut.constFirst().endsWith(QLatin1String("xxx")));
        QVERIFY(parse5424(cut.constFirst()).valid);
        QCOMPARE(listener.lines.filter(QStringLiteral("after the long one")).size(), 1);
        const QStringList warnings
            = capture.matching(QStringLiteral("cut to the 65507 bytes of one datagram"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.constFirst().contains(QLatin1String("|warning|")));
    }

    // The socket is made by the first datagram, not before: opening binds nothing.
    void firstDatagramBindsTheSocket()
    {
        const auto socketCount = [] {
            int count = 0;
            const QFileInfoList descriptors
                = QDir(QStringLiteral("/proc/self/fd"))
                      .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo &descriptor : descriptors)
                count += descriptor.symLinkTarget().contains(QLatin1String("socket:[")) ? 1 : 0;
            return count;
        };
        SyslogListener listener;
        QVERIFY(listener.bound);
        Logging logging;
        logging.setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(listener.port())));
        const int before = socketCount();
        QVERIFY(logging.syslogOpen());
        QCOMPARE(socketCount(), before);

        logging.setEnabled(true);
        QCOMPARE(socketCount(), before + 1);
        logging.setEnabled(false);
        QVERIFY(listener.waitFor(QStringLiteral("$ Logging started: ")));
    }

    void messagesFromManyThreadsStayWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("threads.log"));
        Logging logging;
        logging.setOutputLocation(QUrl::fromLocalFile(path));
        logging.setEnabled(true);

        constexpr int threadCount = 8;
        constexpr int messageCount = 200;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back(QThread::create([t] {
                for (int i = 0; i < messageCount; ++i)
                    qInfo("thread %d message %d %s", t, i, QByteArray(200, 'x').constData());
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            QVERIFY(thread->wait()); // until the thread has ended
        logging.setEnabled(false);

        const QStringList lines = readLines(path);
        const QStringList messages = lines.filter(QStringLiteral(" message "));
        QCOMPARE(messages.size(), threadCount * messageCount);
        for (const QString &line : lines) {
            const Syslog5424 parsed = parse5424(line);
            QVERIFY2(parsed.valid, qPrintable(line));
        }
        for (const QString &line : messages)
            QVERIFY2(line.endsWith(QString(200, QLatin1Char('x'))), qPrintable(line));
    }

    void destroyingAnEnabledObjectClosesIt()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("destroyed.log"));
        LogCapture capture;
        {
            Logging logging;
            logging.setOutputLocation(QUrl::fromLocalFile(path));
            logging.setEnabled(true);
        }
        qWarning("after destruction");
        QVERIFY(capture.contains(QStringLiteral("after destruction")));
        const QStringList lines = readLines(path);
        QVERIFY(parse5424(lines.constLast()).message.startsWith(QLatin1String("$ Logging ended: ")));
    }

    // An independent receiver: rsyslog's own RFC 5424 parser must find the same fields.
    void rsyslogParsesEveryLine()
    {
        const QString rsyslogd = QStandardPaths::findExecutable(QStringLiteral("rsyslogd"),
            { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin") });
        if (rsyslogd.isEmpty())
            QSKIP("rsyslogd is not installed");

        QTemporaryDir work;
        quint16 port = 0;
        {
            QUdpSocket probe;
            QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
            port = probe.localPort();
        }
        const QString out = work.filePath(QStringLiteral("out.log"));
        QFile config(work.filePath(QStringLiteral("rsyslog.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(
            "global(workDirectory=\"%1\")\n"
            "module(load=\"imudp\")\n"
            "input(type=\"imudp\" address=\"127.0.0.1\" port=\"%2\")\n"
            "template(name=\"fields\" type=\"string\" "
            "string=\"%protocol-version%|%app-name%|%procid%|%msgid%|%structured-data%|%msg%\\n\")\n"
            "*.* action(type=\"omfile\" file=\"%3\" template=\"fields\")\n")
                         .arg(work.path())
                         .arg(port)
                         .arg(out)
                         .toUtf8());
        config.close();

        QProcess daemon;
        daemon.setProcessChannelMode(QProcess::ForwardedChannels);
        daemon.start(rsyslogd,
            { QStringLiteral("-n"), QStringLiteral("-f"), config.fileName(), QStringLiteral("-i"),
                work.filePath(QStringLiteral("rsyslogd.pid")) });
        QVERIFY(daemon.waitForStarted());
        auto stop = qScopeGuard([&daemon] {
            daemon.terminate();
            if (!daemon.waitForFinished(5000))
                daemon.kill();
        });

        // The daemon listens once a probe comes through; probes sent before that are lost.
        QUdpSocket sender;
        const bool ready = QTest::qWaitFor(
            [&] {
                sender.writeDatagram("<14>1 - - probe - - - ready", QHostAddress::LocalHost, port);
                return !readLines(out).filter(QStringLiteral("ready")).isEmpty();
            },
            10000);
        QVERIFY2(ready, "rsyslogd did not start listening");

        Logging logging;
        logging.setOutputLocation(QUrl(QStringLiteral("syslog://127.0.0.1:%1").arg(port)));
        logging.setUserData(QStringLiteral("user@32473 file=\"%{file}\""));
        logging.setEnabled(true);
        QMessageLogger("C:\\src\\a\"b].cpp", 3, "void Foo::operator[](int)", "pallora.test")
            .warning("peer check");
        logging.setEnabled(false);

        QStringList received;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(received = readLines(out).filter(QStringLiteral("|%1|").arg(kSyslogAppName)))
                 .filter(QStringLiteral("Logging ended"))
                 .isEmpty(),
            10000);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        for (const QString &line : qAsConst(received)) {
            const QStringList fields = line.split(QLatin1Char('|'));
            QVERIFY2(fields.size() >= 6, qPrintable(line));
            QCOMPARE(fields.at(0), QStringLiteral("1"));
            QCOMPARE(fields.at(2), pid);
            QCOMPARE(fields.at(3), QStringLiteral("-"));
        }
        const QStringList peer = received.filter(QStringLiteral("peer check"));
        QCOMPARE(peer.size(), 1);
        QCOMPARE(peer.constFirst().section(QLatin1Char('|'), 4, -2),
            QStringLiteral(
                "[Pallora@32473 category=\"pallora.test\" function=\"void Foo::operator[\\](int)\" "
                "filename=\"C:\\\\src\\\\a\\\"b\\].cpp\" line=\"3\"]"
                "[user@32473 file=\"C:\\\\src\\\\a\\\"b\\].cpp\"]"));
        QVERIFY(peer.constFirst().endsWith(QLatin1String("|pallora.test: peer check")));
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestLogging)
#include "tst_logging.moc"
