/*
 * Gives a test its own home folder, settings store and portal, each in a temporary directory that
 * is removed with the fixture. The constructor redirects the settings and HOME for the whole
 * process, so it has to run before the code under test reads either. start() then launches a
 * server over the root folder, and addItem(), setData(), setInfoFile() and setFaults() write their
 * files under that same folder. createPortal() joins the two with a QML object whose url is the
 * server's.
 */
#pragma once

#include "FileUtility.h"
#include "HttpTestServer.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "TestPython.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>

// A home folder and settings store of the test's own, so the standard app folders land in a temporary
// folder, and a portal served by the local peer from files the test writes.
class PortalFixture
{
public:
    PortalFixture()
    {
        // Both formats are redirected before QSettings() is created, because clear() wipes
        // whichever store that object resolves to; in the other order it would empty the user's
        // real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QSettings().clear();
        FileUtility::setPathVariable(QStringLiteral("HOME"), m_home.path());
    }

    bool start()
    {
        // server(), portalUrl() and restUrl() dereference m_server, so they need start() to have
        // run first.
        m_server = std::make_unique<HttpTestServer>(m_root.path());
        return m_home.isValid() && m_root.isValid() && m_server->start();
    }

    HttpTestServer &server() { return *m_server; }
    QString home() const { return m_home.path(); }
    QString pallora(const QString &name) const
    {
        return m_home.path() + QStringLiteral("/Terrik/Pallora/") + name;
    }
    QString portalUrl() const { return m_server->url(QStringLiteral("/portal")).toString(); }
    QString restUrl() const { return portalUrl() + QStringLiteral("/sharing/rest"); }

    // An object of the component in framework/tests/data/portal/<file> pointing at the local portal.
    QObject *createPortal(QQmlEngine *engine, const QString &file = QStringLiteral("Portal.qml"),
        const QString &token = QStringLiteral("TOKEN"), bool signedIn = true)
    {
        QQmlComponent component(
            engine, QUrl::fromLocalFile(TestPaths::testData() + QStringLiteral("/portal/") + file));
        QObject *portal = component.create();
        if (!portal) {
            qWarning() << component.errors();
            return nullptr;
        }
        // The engine becomes the owner, so the object must not be used after the engine is gone.
        // The properties are set once create() has returned, so bindings and completion handlers
        // in the QML file have already run with the file's own values.
        portal->setParent(engine);
        portal->setProperty("url", portalUrl());
        portal->setProperty("token", token);
        portal->setProperty("signedIn", signedIn);
        return portal;
    }

    void addItem(const QVariantMap &item)
    {
        TestFiles::writeFile(
            m_root.filePath(QStringLiteral("items/%1.json").arg(item.value("id").toString())),
            QJsonDocument(QJsonObject::fromVariantMap(item)).toJson());
    }
    void setData(const QString &itemId, const QByteArray &data)
    {
        TestFiles::writeFile(m_root.filePath(QStringLiteral("data/") + itemId), data);
    }
    void setInfoFile(const QString &itemId, const QString &path, const QByteArray &data)
    {
        TestFiles::writeFile(m_root.filePath(QStringLiteral("info/%1/%2").arg(itemId, path)), data);
    }
    // {"search" | "item" | "data" | "thumbnail": "500" | "drop" | "error:<message>"}
    void setFaults(const QVariantMap &faults)
    {
        TestFiles::writeFile(m_root.filePath(QStringLiteral("faults.json")),
            QJsonDocument(QJsonObject::fromVariantMap(faults)).toJson());
    }

    // A zip archive of the given name -> text entries, made by Python's zipfile.
    static QByteArray zipOf(const QVariantMap &files)
    {
        QProcess python;
        python.start(TestPython::interpreter(),
            { QStringLiteral("-c"),
                QStringLiteral("import io, json, sys, zipfile\n"
                               "b = io.BytesIO()\n"
                               "with zipfile.ZipFile(b, 'w', zipfile.ZIP_STORED) as z:\n"
                               "    for k, v in json.loads(sys.argv[1]).items(): z.writestr(k, v)\n"
                               "sys.stdout.buffer.write(b.getvalue())\n"),
                QString::fromUtf8(
                    QJsonDocument(QJsonObject::fromVariantMap(files)).toJson(QJsonDocument::Compact)) });
        // An interpreter that cannot be started yields an empty array, not an error.
        python.waitForFinished(60000);
        return python.readAllStandardOutput();
    }

private:
    // Members are destroyed in reverse order, so the server goes before the root folder it serves
    // is removed.
    QTemporaryDir m_home;
    QTemporaryDir m_settings;
    QTemporaryDir m_root;
    std::unique_ptr<HttpTestServer> m_server;
};
