#pragma once

#include "TestPaths.h"
#include "TestPython.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QUrl>

// The local HTTP peer of tests/servers/httpserver.py, started on free ports of 127.0.0.1. Every request
// it receives comes back as a record (see the script for the fields and paths).
class HttpTestServer
{
public:
    // filesRoot: the folder /files/ serves; mappingPortalRoot: the mapping portal's fixtures;
    // featureService: the layers file of /FeatureServer/; locatorService: the fixture of /locator.
    explicit HttpTestServer(const QString &portalRoot = QString(), const QString &filesRoot = QString(),
        const QString &mappingPortalRoot = QString(), const QString &featureService = QString(),
        const QString &locatorService = QString())
    {
        QStringList arguments { TestPaths::sourceDir() + QStringLiteral("/tests/servers/httpserver.py") };
        if (!locatorService.isEmpty())
            arguments << QStringLiteral("--locator") << locatorService;
        if (!featureService.isEmpty())
            arguments << QStringLiteral("--feature-service") << featureService;
        if (!portalRoot.isEmpty())
            arguments << QStringLiteral("--portal-root") << portalRoot;
        if (!filesRoot.isEmpty())
            arguments << QStringLiteral("--files") << filesRoot;
        if (!mappingPortalRoot.isEmpty())
            arguments << QStringLiteral("--mapping-portal") << mappingPortalRoot;
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(TestPython::interpreter(), arguments);
    }

    ~HttpTestServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Waits for the listeners' ports; false when the script did not come up.
    bool start()
    {
        QElapsedTimer timer;
        timer.start();
        while (m_ports.isEmpty() && timer.elapsed() < 30000) {
            if (!m_process.waitForReadyRead(1000) && m_process.state() == QProcess::NotRunning)
                break;
            readLines();
        }
        if (m_ports.isEmpty())
            qWarning() << "test server did not start:" << m_process.readAllStandardError();
        return !m_ports.isEmpty();
    }

    int port(const QString &listener = QStringLiteral("main")) const
    {
        return m_ports.value(listener).toInt();
    }

    QUrl url(const QString &pathAndQuery, const QString &listener = QStringLiteral("main")) const
    {
        const QString scheme
            = listener == QLatin1String("tls") ? QStringLiteral("https") : QStringLiteral("http");
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port(listener)).arg(pathAndQuery));
    }

    // Every request received so far, in order of arrival.
    QList<QJsonObject> records()
    {
        readLines();
        return m_records;
    }

    int count() { return records().size(); }
    void clear()
    {
        readLines();
        m_records.clear();
    }

    static QByteArray body(const QJsonObject &record)
    {
        return QByteArray::fromBase64(record.value(QStringLiteral("body")).toString().toLatin1());
    }

    // The first value of a header (name compared without case), or an empty string.
    static QString header(const QJsonObject &record, const QString &name)
    {
        const QJsonArray headers = record.value(QStringLiteral("headers")).toArray();
        for (const QJsonValue &pair : headers) {
            const QJsonArray nameValue = pair.toArray();
            if (nameValue.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return nameValue.at(1).toString();
        }
        return QString();
    }

    static bool hasHeader(const QJsonObject &record, const QString &name)
    {
        const QJsonArray headers = record.value(QStringLiteral("headers")).toArray();
        for (const QJsonValue &pair : headers) {
            if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // Byte i of a /large body.
    static char patternByte(qint64 offset) { return static_cast<char>(offset % 251); }

private:
    void readLines()
    {
        // The script writes a request's line before it answers: whatever the client has seen answered is
        // in the pipe already, though the event loop may not have read it yet.
        while (m_process.state() == QProcess::Running && m_process.waitForReadyRead(0)) { }
        m_buffer += m_process.readAllStandardOutput();
        int newline;
        while ((newline = m_buffer.indexOf('\n')) >= 0) {
            const QJsonObject object = QJsonDocument::fromJson(m_buffer.left(newline)).object();
            m_buffer.remove(0, newline + 1);
            if (m_ports.isEmpty())
                m_ports = object;
            else
                m_records.append(object);
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    QJsonObject m_ports;
    QList<QJsonObject> m_records;
};
