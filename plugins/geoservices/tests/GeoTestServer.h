/*
 * Runs a Python script as a child process and turns the lines of its standard output into JSON
 * objects. The first object with a "port" ends the wait in start(); the later ones are kept as
 * records of requests. Call start() before url(), which needs the port. The record getters take in
 * only what has already arrived, so a test has to run the event loop or poll until its request
 * shows up.
 */
#pragma once

#include "TestPython.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <QtDebug>

// The local peer of geoserver.py beside this file: tiles, geocoding and solve answers on 127.0.0.1. Every
// request it receives comes back as a record {"path", "query", "items", "userAgent"}.
class GeoTestServer
{
public:
    explicit GeoTestServer(const QString &script)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(TestPython::interpreter(), { script });
    }

    ~GeoTestServer()
    {
        // Closing the script's input asks it to end; after five seconds it is killed. The last
        // wait lets the process end before QProcess is destroyed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Waits for the port; false when the script did not come up.
    bool start()
    {
        QElapsedTimer timer;
        timer.start();
        while (m_port == 0 && timer.elapsed() < 30000) {
            if (!m_process.waitForReadyRead(1000) && m_process.state() == QProcess::NotRunning)
                break;
            readLines();
        }
        if (m_port == 0)
            qWarning() << "geo test server did not start:" << m_process.readAllStandardError();
        return m_port != 0;
    }

    int port() const { return m_port; }
    QString url(const QString &path) const
    {
        // The path goes in last, so a "%1" inside it survives for the caller to fill.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    QList<QJsonObject> records()
    {
        readLines();
        return m_records;
    }
    // The records whose path starts with `prefix`.
    QList<QJsonObject> records(const QString &prefix)
    {
        QList<QJsonObject> result;
        for (const QJsonObject &record : records()) {
            if (record.value(QStringLiteral("path")).toString().startsWith(prefix))
                result.append(record);
        }
        return result;
    }
    void clear()
    {
        // Takes in waiting lines first; otherwise they would turn up as records after the
        // clearing.
        readLines();
        m_records.clear();
    }

    // A record's query items, in order.
    static QList<QPair<QString, QString>> items(const QJsonObject &record)
    {
        QList<QPair<QString, QString>> result;
        for (const QJsonValue &item : record.value(QStringLiteral("items")).toArray()) {
            const QJsonArray pair = item.toArray();
            result.append({ pair.at(0).toString(), pair.at(1).toString() });
        }
        return result;
    }

private:
    void readLines()
    {
        // Only whole lines are read; half a line stays buffered until the rest arrives.
        while (m_process.canReadLine()) {
            const QJsonObject object = QJsonDocument::fromJson(m_process.readLine()).object();
            if (m_port == 0 && object.contains(QStringLiteral("port")))
                m_port = object.value(QStringLiteral("port")).toInt();
            else
                m_records.append(object);
        }
    }

    QProcess m_process;
    // Zero until the script has named its port, which is how start() tells success from failure.
    int m_port = 0;
    QList<QJsonObject> m_records;
};
