#pragma once

#include "TestPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "TestPython.h"

// The local map service of data/mapservice_server.py on a free port of 127.0.0.1; every request comes back
// as a record {path, query, headers}.
class MapServiceServer
{
public:
    // Another script of data/ that speaks the same way may stand in, with its arguments.
    explicit MapServiceServer(
        const QString &script = QStringLiteral("mapservice_server.py"), const QStringList &arguments = {})
    {
        m_process.start(TestPython::interpreter(),
            QStringList { TestPaths::testData() + QStringLiteral("/") + script } + arguments);
    }
    ~MapServiceServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool start()
    {
        while (m_port == 0 && m_process.waitForReadyRead(30000))
            readLines();
        return m_port != 0;
    }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    QList<QJsonObject> records()
    {
        m_process.waitForReadyRead(0);
        readLines();
        return m_records;
    }
    // The records of one path, in order.
    QList<QJsonObject> records(const QString &path)
    {
        QList<QJsonObject> found;
        for (const QJsonObject &record : records()) {
            if (record.value(QStringLiteral("path")).toString() == path)
                found.append(record);
        }
        return found;
    }

private:
    void readLines()
    {
        m_buffer += m_process.readAllStandardOutput();
        int newline;
        while ((newline = m_buffer.indexOf('\n')) >= 0) {
            const QJsonObject object = QJsonDocument::fromJson(m_buffer.left(newline)).object();
            m_buffer.remove(0, newline + 1);
            if (m_port == 0)
                m_port = object.value(QStringLiteral("main")).toInt();
            else
                m_records.append(object);
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    int m_port = 0;
    QList<QJsonObject> m_records;
};
