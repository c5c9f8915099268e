// The Qt Quick Test runner of the desktop tools' QML: Qt WebEngine starts before the application object
// (the sign-in dialog shows the portal's page in a web view), the local HTTP peer serves the portal,
// and every engine gets what a desktop launcher would give its QML, plus the peer's addresses:
//   httpServer, otherServer, httpsServer   the peer's listeners (no trailing slash)
//   server                                 records() of the requests received, clear()
//   portalRoot                             the peer's portal folder (faults.json, token.json, ...)
//   peerTool, peerToolArguments            a second tool (peer/SecondTool.qml) to start
//   commandLine, productVersion, toolsPath, localeArg, enableHighDPIArg, appsView
// toolsPath holds one script per tool name; each writes its process id to "<name>.pid" and then its
// arguments, one a line, to "<name>.args" there. testFolder is the runner's own temporary folder. The
// deployment file that PALLORA_DEPLOYMENT names points at the peer.
#include "HttpTestServer.h"
#include "PalloraVersion.h"
#include "QtWebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtQuickTest>

#include <memory>

// The launcher's parsed command line as QML reads it; tests change it.
class TestCommandLine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList positionalArguments MEMBER m_positionalArguments NOTIFY changed)
    Q_PROPERTY(QVariantMap options MEMBER m_options NOTIFY changed)

signals:
    void changed();

private:
    QStringList m_positionalArguments;
    QVariantMap m_options;
};

// The gallery the tools read their current app from.
class TestAppsView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *currentItem MEMBER m_currentItem NOTIFY changed)

signals:
    void changed();

private:
    QObject *m_currentItem = nullptr;
};

class TestServer : public QObject
{
    Q_OBJECT

public:
    explicit TestServer(HttpTestServer *server)
        : m_server(server)
    { }

    Q_INVOKABLE QVariantList records() const
    {
        QVariantList list;
        if (!m_server)
            return list;
        const auto records = m_server->records();
        for (const QJsonObject &record : records) {
            QVariantMap map = record.toVariantMap();
            map.insert(QStringLiteral("bodyText"), QString::fromUtf8(HttpTestServer::body(record)));
            list.append(map);
        }
        return list;
    }

    Q_INVOKABLE void clear()
    {
        if (m_server)
            m_server->clear();
    }

private:
    HttpTestServer *m_server;
};

class Setup : public QObject
{
    Q_OBJECT

public:
    explicit Setup(QTemporaryDir *folder)
        : m_folder(folder)
    { }

public slots:
    void applicationAvailable()
    {
        const QString portalRoot = m_folder->filePath(QStringLiteral("portal"));
        QDir().mkpath(portalRoot + QStringLiteral("/items"));
        QDir().mkpath(portalRoot + QStringLiteral("/data"));
        m_portalRoot = portalRoot;
        m_server = std::make_unique<HttpTestServer>(portalRoot);
        if (m_server->start()) {
            m_http = m_server->url(QString()).toString();
            m_other = m_server->url(QString(), QStringLiteral("other")).toString();
            m_https = m_server->url(QString(), QStringLiteral("tls")).toString();
        }
        m_testServer = std::make_unique<TestServer>(m_server.get());

        m_toolsPath = m_folder->filePath(QStringLiteral("tools"));
        QDir().mkpath(m_toolsPath);
        const QStringList tools { QStringLiteral("Pallplay"), QStringLiteral("Pallora"),
            QStringLiteral("Pallconf"), QStringLiteral("Pallship"), QStringLiteral("Pallterm"),
            QStringLiteral("Pallbuild"), QStringLiteral("customtool") };
        for (const QString &tool : tools) {
            QFile script(m_toolsPath + QLatin1Char('/') + tool);
            if (script.open(QIODevice::WriteOnly)) {
                script.write("#!/bin/sh\necho $$ > \"$0.pid\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                             "mv \"$0.args.tmp\" \"$0.args\"\n");
                script.close();
                script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }

        // The tools' deployment values, with every portal address on this machine.
        QJsonObject deployment {
            { QStringLiteral("portalUrl"), m_https },
            { QStringLiteral("documentationUrl"), m_http },
            { QStringLiteral("clientId"), QStringLiteral("testclientid") },
            // The main GUI's community panel reads its feeds from the peer too.
            { QStringLiteral("communitySiteUrl"), m_http + QStringLiteral("/community") },
            { QStringLiteral("videoFeedUrl"), m_http + QStringLiteral("/videos.xml") },
            { QStringLiteral("twitterApiUrl"), m_http + QStringLiteral("/social") },
        };
        const QString deploymentPath = m_folder->filePath(QStringLiteral("deployment.json"));
        QFile file(deploymentPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(deployment).toJson());
        file.close();
        qputenv("PALLORA_DEPLOYMENT", QFile::encodeName(deploymentPath));
        QCoreApplication::setOrganizationName(QStringLiteral("Terrik"));
        QCoreApplication::setApplicationName(QStringLiteral("PalloraTest"));
        QCoreApplication::setApplicationVersion(QStringLiteral(PALLORA_VERSION));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        const QString resourceImports = QStringLiteral("qrc:/qt-project.org/imports");
        QStringList paths = engine->importPathList();
        if (paths.removeAll(resourceImports) > 0) {
            paths.append(resourceImports);
            engine->setImportPathList(paths);
        }
        QQmlContext *context = engine->rootContext();
        // Every test file starts from a command line without arguments.
        auto commandLine = new TestCommandLine;
        commandLine->setParent(engine);
        auto appsView = new TestAppsView;
        appsView->setParent(engine);
        context->setContextProperty(QStringLiteral("httpServer"), m_http);
        context->setContextProperty(QStringLiteral("otherServer"), m_other);
        context->setContextProperty(QStringLiteral("httpsServer"), m_https);
        context->setContextProperty(QStringLiteral("server"), m_testServer.get());
        context->setContextProperty(QStringLiteral("portalRoot"), m_portalRoot);
        context->setContextProperty(QStringLiteral("testFolder"), m_folder->path());
        // A second tool: the program, its arguments before the app folder.
        context->setContextProperty(QStringLiteral("peerTool"), QStringLiteral(PALLFORGE_TOOL));
        context->setContextProperty(QStringLiteral("peerToolArguments"),
            QStringList {
                QStringLiteral(PALLFORGE_QML_DIR), QStringLiteral(PALLFORGE_PEER_DIR "/SecondTool.qml") });
        context->setContextProperty(QStringLiteral("commandLine"), commandLine);
        context->setContextProperty(QStringLiteral("productVersion"), QStringLiteral(PALLORA_VERSION));
        context->setContextProperty(QStringLiteral("toolsPath"), m_toolsPath);
        context->setContextProperty(QStringLiteral("localeArg"), QStringLiteral("locale"));
        context->setContextProperty(QStringLiteral("enableHighDPIArg"), QStringLiteral("enablehighdpi"));
        context->setContextProperty(QStringLiteral("appsView"), appsView);
    }

    void cleanupTestCase()
    {
        m_testServer.reset();
        m_server.reset();
    }

private:
    QTemporaryDir *m_folder;
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<TestServer> m_testServer;
    QString m_http;
    QString m_other;
    QString m_https;
    QString m_portalRoot;
    QString m_toolsPath;
};

int main(int argc, char **argv)
{
    QtWebView::initialize();
    QTemporaryDir folder;
    Setup setup(&folder);
    return quick_test_main_with_setup(argc, argv, "pallforge", nullptr, &setup);
}

#include "pallforgetestmain.moc"
