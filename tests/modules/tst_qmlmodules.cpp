// Every QML module of the build as a tool finds it on disk: the qmldir beside the plugin has exactly the
// module's lines, and the type information file it names is there, up to date and lists the module's
// types.

#include "TestPaths.h"
#include "TestQml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct Module
{
    const char *uri;
    QStringList qmldir;
    // Registered QML type names the type information must export at version 1.0.
    QStringList types;
};

QStringList pluginLines(const QString &uri, const QString &plugin, const QString &classname, bool typeinfo)
{
    QStringList lines { QStringLiteral("module ") + uri, QStringLiteral("plugin ") + plugin,
        QStringLiteral("classname ") + classname };
    if (typeinfo)
        lines << QStringLiteral("typeinfo %1.qmltypes").arg(plugin);
    return lines;
}

const QList<Module> &modules()
{
    static const QList<Module> table {
        { "Terrik.Corvala",
            pluginLines(QStringLiteral("Terrik.Corvala"), QStringLiteral("CorvalaPlugin"),
                QStringLiteral("CorvalaPlugin"), true),
            { "Corvala", "App", "AppInfo", "Settings", "Environment", "Logging", "NetworkRequest", "File",
                "FileFolder", "ZipReader", "ZipWriter", "ImageObject", "Clipboard" } },
        { "Terrik.Corvala.Networking",
            pluginLines(QStringLiteral("Terrik.Corvala.Networking"),
                QStringLiteral("CorvalaNetworkingPlugin"), QStringLiteral("NetworkingPlugin"), true),
            { "Networking", "NetworkAddress", "NetworkHost", "NetworkInterface", "NetworkConfiguration",
                "AbstractSocket", "TcpSocket", "UdpSocket" } },
        { "Terrik.Corvala.WebView",
            pluginLines(QStringLiteral("Terrik.Corvala.WebView"), QStringLiteral("CorvalaWebViewPlugin"),
                QStringLiteral("WebViewPlugin"), true),
            { "WebView", "WebViewLoadRequest", "BrowserView" } },
        { "Terrik.Corvala.Sql",
            pluginLines(QStringLiteral("Terrik.Corvala.Sql"), QStringLiteral("CorvalaSqlPlugin"),
                QStringLiteral("SqlPlugin"), true),
            { "Sql", "ST", "Coordinate", "SqlDatabase", "SqlQuery", "SqlQueryModel", "SqlTable",
                "SqlTableModel", "SqlIndex", "SqlFieldList", "SqlAbstractFunction", "SqlScalarFunction",
                "SqlAggregateFunction" } },
        { "Terrik.Corvala.Positioning",
            pluginLines(QStringLiteral("Terrik.Corvala.Positioning"),
                QStringLiteral("CorvalaPositioningPlugin"), QStringLiteral("PositioningPlugin"), true),
            { "Positioning", "PositionSource", "Position", "SatelliteInfoSource", "SatelliteListModel",
                "SatelliteInfo" } },
        { "Terrik.Corvala.Barcodes",
            pluginLines(QStringLiteral("Terrik.Corvala.Barcodes"), QStringLiteral("CorvalaBarcodesPlugin"),
                QStringLiteral("CorvalaBarcodesPlugin"), true),
            { "BarcodeDecoder", "BarcodeFilter" } },
        { "Terrik.Corvala.VideoFilters",
            pluginLines(QStringLiteral("Terrik.Corvala.VideoFilters"),
                QStringLiteral("CorvalaVideoFiltersPlugin"), QStringLiteral("VideoFiltersPlugin"), true),
            { "MotionFilter", "VideoInfoFilter" } },
        { "Terrik.Corvala.Multimedia",
            pluginLines(QStringLiteral("Terrik.Corvala.Multimedia"),
                QStringLiteral("CorvalaMultimediaPlugin"), QStringLiteral("CorvalaMultimediaPlugin"), true),
            { "CorvalaMultimedia", "AudioRecorder" } },
        { "Terrik.Corvala.Speech",
            pluginLines(QStringLiteral("Terrik.Corvala.Speech"), QStringLiteral("CorvalaSpeechPlugin"),
                QStringLiteral("SpeechPlugin"), true),
            { "Speech", "Voice", "TextToSpeech" } },
        { "Terrik.Corvala.InterAppCommunication",
            pluginLines(QStringLiteral("Terrik.Corvala.InterAppCommunication"),
                QStringLiteral("CorvalaInterAppCommunicationPlugin"),
                QStringLiteral("InterAppCommunicationPlugin"), true),
            { "EmailComposer" } },
        { "Terrik.Corvala.SecureStorage",
            pluginLines(QStringLiteral("Terrik.Corvala.SecureStorage"),
                QStringLiteral("CorvalaSecureStoragePlugin"), QStringLiteral("SecureStoragePlugin"), true),
            { "SecureStorage" } },
        { "Terrik.Corvala.Authentication",
            pluginLines(QStringLiteral("Terrik.Corvala.Authentication"),
                QStringLiteral("CorvalaAuthenticationPlugin"), QStringLiteral("AuthenticationPlugin"), true),
            { "BiometricAuthenticator" } },
        { "Terrik.Corvala.Notifications.Local",
            pluginLines(QStringLiteral("Terrik.Corvala.Notifications.Local"),
                QStringLiteral("CorvalaNotificationsLocalPlugin"), QStringLiteral("LocalNotificationsPlugin"),
                true),
            { "LocalNotification" } },
        { "Terrik.Corvala.Notifications",
            pluginLines(QStringLiteral("Terrik.Corvala.Notifications"),
                QStringLiteral("CorvalaNotificationsPlugin"), QStringLiteral("NotificationsPlugin"), true),
            { "Vibration", "HapticFeedback" } },
        { "Terrik.Corvala.Platform",
            pluginLines(QStringLiteral("Terrik.Corvala.Platform"), QStringLiteral("CorvalaPlatformPlugin"),
                QStringLiteral("PlatformPlugin"), true),
            { "StatusBar", "Platform", "DocumentDialog" } },
        { "Terrik.Corvala.Promises",
            pluginLines(QStringLiteral("Terrik.Corvala.Promises"), QStringLiteral("CorvalaPromisesPlugin"),
                QStringLiteral("PromisesPlugin"), true)
                << QStringLiteral("depends QtQuick 2.7") << QStringLiteral("depends QtQml 2.2"),
            { "QPTimer", "Promise", "Promises" } },
        // The modules whose qmldir lies only on disk and names no type information.
        { "Qelvo.TerrikRuntime",
            pluginLines(QStringLiteral("Qelvo.TerrikRuntime"), QStringLiteral("TerrikRuntimePlugin"),
                QStringLiteral("TerrikRuntimePlugin"), false),
            {} },
        { "Terrik.Corvala.Devices",
            pluginLines(QStringLiteral("Terrik.Corvala.Devices"), QStringLiteral("CorvalaDevicesPlugin"),
                QStringLiteral("DevicesPlugin"), false),
            {} },
        { "Terrik.Corvala.DevicesWin7",
            pluginLines(QStringLiteral("Terrik.Corvala.DevicesWin7"),
                QStringLiteral("CorvalaDevicesPluginWin7"), QStringLiteral("DevicesPlugin"), false),
            {} },
        { "Terrik.Corvala.Desktop",
            pluginLines(QStringLiteral("Terrik.Corvala.Desktop"), QStringLiteral("CorvalaDesktopPlugin"),
                QStringLiteral("CorvalaDesktopPlugin"), false)
                << QStringLiteral("DesktopInfo 1.0 DesktopInfo.qml"),
            {} },
        { "Terrik.Pallforge",
            pluginLines(QStringLiteral("Terrik.Pallforge"), QStringLiteral("PallforgePlugin"),
                QStringLiteral("PallforgePlugin"), false),
            {} },
    };
    return table;
}

const Module *findModule(const QString &uri)
{
    for (const Module &module : modules()) {
        if (uri == QLatin1String(module.uri))
            return &module;
    }
    return nullptr;
}

// The URIs of the modules that have a qmldir under the build's qml folder.
QStringList builtModules()
{
    const QDir root(TestPaths::qmlDir());
    QStringList uris;
    QDirIterator it(root.path(), { QStringLiteral("qmldir") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        uris << root.relativeFilePath(it.fileInfo().path()).replace(QLatin1Char('/'), QLatin1Char('.'));
    }
    uris.sort();
    return uris;
}

} // namespace

class TestQmlModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the built modules every row below would be missing and the test would prove nothing.
        QVERIFY2(builtModules().contains(QStringLiteral("Terrik.Corvala")),
            qPrintable("build the modules first: no Terrik.Corvala under " + TestPaths::qmlDir()));
    }

    void module_data()
    {
        QTest::addColumn<QString>("uri");
        const QStringList uris = builtModules();
        for (const QString &uri : uris)
            QTest::newRow(qPrintable(uri)) << uri;
    }

    void module()
    {
        QFETCH(QString, uri);
        const Module *expected = findModule(uri);
        QVERIFY2(expected, qPrintable(QStringLiteral("no qmldir lines known for ") + uri));
        const QString folder
            = TestPaths::qmlDir() + QStringLiteral("/") + QString(uri).replace('.', '/') + '/';

        const QStringList lines = TestQml::fileLines(folder + QStringLiteral("qmldir"));
        QCOMPARE(lines, expected->qmldir);

        QString plugin;
        QString typeinfo;
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("plugin ")))
                plugin = folder + QStringLiteral("lib") + line.mid(7) + QStringLiteral(".so");
            else if (line.startsWith(QLatin1String("typeinfo ")))
                typeinfo = folder + line.mid(9);
        }
        // A QML-only module names no plugin; its files lie beside the qmldir.
        if (plugin.isEmpty()) {
            for (const QString &line : lines) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.size() == 3 && parts.at(2).endsWith(QLatin1String(".qml")))
                    QVERIFY2(QFileInfo::exists(folder + parts.at(2)), qPrintable(folder + parts.at(2)));
            }
            return;
        }
        QVERIFY2(QFileInfo::exists(plugin), qPrintable(plugin));
        if (typeinfo.isEmpty())
            return;

        QFile file(typeinfo);
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(typeinfo));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.startsWith(QLatin1String("import QtQuick.tooling")), qPrintable(typeinfo));
        QVERIFY(text.contains(QLatin1String("\nModule {")));
        // Written from the plugin as it is now, not from an older build of it.
        QVERIFY2(
            QFileInfo(typeinfo).lastModified() >= QFileInfo(plugin).lastModified(), qPrintable(typeinfo));

        // Exports read "<module>/<type> <version>"; the module's own types only, its dependencies'
        // types are described in their own files.
        static const QRegularExpression exportPattern(QStringLiteral("\"([\\w.]+)/(\\w+) (\\d+\\.\\d+)\""));
        QSet<QString> exports;
        QStringList foreign;
        for (auto it = exportPattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1) == uri)
                exports.insert(match.captured(2) + QLatin1Char(' ') + match.captured(3));
            else
                foreign << match.captured(0);
        }
        QCOMPARE(foreign, QStringList());
        for (const QString &type : expected->types)
            QVERIFY2(exports.contains(type + QStringLiteral(" 1.0")), qPrintable(type));
    }
};

QTEST_GUILESS_MAIN(TestQmlModules)
#include "tst_qmlmodules.moc"
