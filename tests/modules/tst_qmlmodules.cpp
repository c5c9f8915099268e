// Every QML module of the build as a tool finds it on disk: the qmldir beside the plugin has exactly the
// module's lines, and the type information file it names is there, up to date and lists the module's
// types, each exported name once.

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

// The expected contents of one module on disk. The table fills it as an aggregate, by position, so
// the order of the members must match the order of the values in each row.
struct Module
{
    // The dotted module URI is the key that findModule compares with a test row's URI.
    const char *uri;
    // Compared as a whole with the lines read from disk, so the order and number of the lines
    // count as well as their text.
    QStringList qmldir;
    // Registered QML type names the type information must export at the module's first version.
    QStringList types;
    // A row that leaves this out gets "1.0". Qelvo.TerrikRuntime sets "100.0", so its type Map is
    // looked up as "Map 100.0".
    const char *version = "1.0";
};

// Qt 5's qmllint reads a module's type information only under this name.
QStringList pluginLines(const QString &uri, const QString &plugin, const QString &classname)
{
    // The four lines stand in the order the qmldir must have them; a row with further lines
    // appends them with <<. The plugin and class names are passed separately because they can
    // differ: Terrik.Corvala.Sql has "plugin CorvalaSqlPlugin" but "classname SqlPlugin".
    return { QStringLiteral("module ") + uri, QStringLiteral("plugin ") + plugin,
        QStringLiteral("classname ") + classname, QStringLiteral("typeinfo plugins.qmltypes") };
}

// The table decides what a module must look like, not which modules are tested: module_data takes
// those from the build. A built module without a row here fails in module(), while a row whose
// module is not among the built ones is never looked at.
const QList<Module> &modules()
{
    // Built on the first call and kept until the program ends, so the pointers findModule returns
    // into it stay valid. The type lists need not be complete, since a module may export more than
    // its row names.
    static const QList<Module> table {
        { "Terrik.Corvala",
            pluginLines(QStringLiteral("Terrik.Corvala"), QStringLiteral("CorvalaPlugin"),
                QStringLiteral("CorvalaPlugin")),
            { "Corvala", "App", "AppInfo", "Settings", "Environment", "Logging", "NetworkRequest", "File",
                "FileFolder", "ZipReader", "ZipWriter", "ImageObject", "Clipboard" } },
        { "Terrik.Corvala.Networking",
            pluginLines(QStringLiteral("Terrik.Corvala.Networking"),
                QStringLiteral("CorvalaNetworkingPlugin"), QStringLiteral("NetworkingPlugin")),
            { "Networking", "NetworkAddress", "NetworkHost", "NetworkInterface", "NetworkConfiguration",
                "AbstractSocket", "TcpSocket", "UdpSocket" } },
        { "Terrik.Corvala.WebView",
            pluginLines(QStringLiteral("Terrik.Corvala.WebView"), QStringLiteral("CorvalaWebViewPlugin"),
                QStringLiteral("WebViewPlugin")),
            { "WebView", "WebViewLoadRequest", "BrowserView" } },
        { "Terrik.Corvala.Sql",
            pluginLines(QStringLiteral("Terrik.Corvala.Sql"), QStringLiteral("CorvalaSqlPlugin"),
                QStringLiteral("SqlPlugin")),
            { "Sql", "ST", "Coordinate", "SqlDatabase", "SqlQuery", "SqlQueryModel", "SqlTable",
                "SqlTableModel", "SqlIndex", "SqlFieldList", "SqlAbstractFunction", "SqlScalarFunction",
                "SqlAggregateFunction" } },
        { "Terrik.Corvala.Positioning",
            pluginLines(QStringLiteral("Terrik.Corvala.Positioning"),
                QStringLiteral("CorvalaPositioningPlugin"), QStringLiteral("PositioningPlugin")),
            { "Positioning", "PositionSource", "Position", "SatelliteInfoSource", "SatelliteListModel",
                "SatelliteInfo" } },
        { "Terrik.Corvala.Barcodes",
            pluginLines(QStringLiteral("Terrik.Corvala.Barcodes"), QStringLiteral("CorvalaBarcodesPlugin"),
                QStringLiteral("CorvalaBarcodesPlugin")),
            { "BarcodeDecoder", "BarcodeFilter" } },
        { "Terrik.Corvala.VideoFilters",
            pluginLines(QStringLiteral("Terrik.Corvala.VideoFilters"),
                QStringLiteral("CorvalaVideoFiltersPlugin"), QStringLiteral("VideoFiltersPlugin")),
            { "MotionFilter", "VideoInfoFilter" } },
        { "Terrik.Corvala.Multimedia",
            pluginLines(QStringLiteral("Terrik.Corvala.Multimedia"),
                QStringLiteral("CorvalaMultimediaPlugin"), QStringLiteral("CorvalaMultimediaPlugin")),
            { "CorvalaMultimedia", "AudioRecorder" } },
        { "Terrik.Corvala.Speech",
            pluginLines(QStringLiteral("Terrik.Corvala.Speech"), QStringLiteral("CorvalaSpeechPlugin"),
                QStringLiteral("SpeechPlugin")),
            { "Speech", "Voice", "TextToSpeech" } },
        { "Terrik.Corvala.InterAppCommunication",
            pluginLines(QStringLiteral("Terrik.Corvala.InterAppCommunication"),
                QStringLiteral("CorvalaInterAppCommunicationPlugin"),
                QStringLiteral("InterAppCommunicationPlugin")),
            { "EmailComposer" } },
        { "Terrik.Corvala.SecureStorage",
            pluginLines(QStringLiteral("Terrik.Corvala.SecureStorage"),
                QStringLiteral("CorvalaSecureStoragePlugin"), QStringLiteral("SecureStoragePlugin")),
            { "SecureStorage" } },
        { "Terrik.Corvala.Authentication",
            pluginLines(QStringLiteral("Terrik.Corvala.Authentication"),
                QStringLiteral("CorvalaAuthenticationPlugin"), QStringLiteral("AuthenticationPlugin")),
            { "BiometricAuthenticator" } },
        { "Terrik.Corvala.Notifications.Local",
            pluginLines(QStringLiteral("Terrik.Corvala.Notifications.Local"),
                QStringLiteral("CorvalaNotificationsLocalPlugin"),
                QStringLiteral("LocalNotificationsPlugin")),
            { "LocalNotification" } },
        { "Terrik.Corvala.Notifications",
            pluginLines(QStringLiteral("Terrik.Corvala.Notifications"),
                QStringLiteral("CorvalaNotificationsPlugin"), QStringLiteral("NotificationsPlugin")),
            { "Vibration", "HapticFeedback" } },
        { "Terrik.Corvala.Platform",
            pluginLines(QStringLiteral("Terrik.Corvala.Platform"), QStringLiteral("CorvalaPlatformPlugin"),
                QStringLiteral("PlatformPlugin")),
            { "StatusBar", "Platform", "DocumentDialog" } },
        { "Terrik.Corvala.Promises",
            pluginLines(QStringLiteral("Terrik.Corvala.Promises"), QStringLiteral("CorvalaPromisesPlugin"),
                QStringLiteral("PromisesPlugin"))
                << QStringLiteral("depends QtQuick 2.7") << QStringLiteral("depends QtQml 2.2"),
            { "QPTimer", "Promise", "Promises" } },
        // The modules whose qmldir lies only on disk.
        { "Qelvo.TerrikRuntime",
            pluginLines(QStringLiteral("Qelvo.TerrikRuntime"), QStringLiteral("TerrikRuntimePlugin"),
                QStringLiteral("TerrikRuntimePlugin")),
            { "MapView", "Map", "Basemap", "FeatureLayer", "GraphicsOverlay", "Point", "SpatialReference",
                "SimpleFillSymbol", "Portal", "LocatorTask", "Enums" },
            "100.0" },
        { "Terrik.Corvala.Devices",
            pluginLines(QStringLiteral("Terrik.Corvala.Devices"), QStringLiteral("CorvalaDevicesPlugin"),
                QStringLiteral("DevicesPlugin")),
            { "Devices", "Device", "DeviceDiscoveryAgent", "DataSource", "NmeaSource", "SerialPortDevice",
                "BeaconDiscoveryAgent" } },
        { "Terrik.Corvala.DevicesWin7",
            pluginLines(QStringLiteral("Terrik.Corvala.DevicesWin7"),
                QStringLiteral("CorvalaDevicesPluginWin7"), QStringLiteral("DevicesPlugin")),
            { "Devices", "Device", "DeviceDiscoveryAgent", "DataSource", "NmeaSource", "SerialPortDevice" } },
        { "Terrik.Corvala.Desktop",
            pluginLines(QStringLiteral("Terrik.Corvala.Desktop"), QStringLiteral("CorvalaDesktopPlugin"),
                QStringLiteral("CorvalaDesktopPlugin"))
                << QStringLiteral("DesktopInfo 1.0 DesktopInfo.qml"),
            { "FileSystemWatcher" } },
        { "Terrik.Pallforge",
            pluginLines(QStringLiteral("Terrik.Pallforge"), QStringLiteral("PallforgePlugin"),
                QStringLiteral("PallforgePlugin")),
            { "Pallforge", "Process", "SynchronousProcess", "SharedData", "CorvalaObject" } },
    };
    return table;
}

// Looks for an exact, case-sensitive match and returns null when the table has no row for the URI,
// so the caller must check the result before using it.
const Module *findModule(const QString &uri)
{
    // The loop variable has to be a reference: the address returned is then that of the table's
    // own element, where a copy's address would dangle after the return.
    for (const Module &module : modules()) {
        if (uri == QLatin1String(module.uri))
            return &module;
    }
    return nullptr;
}

} // namespace

// QtTest calls initTestCase first, then module_data once to make the rows, then module() once for
// each row. If initTestCase fails, the rows are not run at all.
class TestQmlModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the built modules every row below would be missing and the test would prove nothing.
        QVERIFY2(TestQml::builtModules().contains(QStringLiteral("Terrik.Corvala")),
            qPrintable("build the modules first: no Terrik.Corvala under " + TestPaths::qmlDir()));
    }

    // Makes one row for each built module, tagged with its URI, so a single module can be run by
    // naming it on the command line, as in module:Terrik.Corvala.Sql.
    void module_data()
    {
        // The column's name and type must agree with the QFETCH in module().
        QTest::addColumn<QString>("uri");
        const QStringList uris = TestQml::builtModules();
        for (const QString &uri : uris)
            QTest::newRow(qPrintable(uri)) << uri;
    }

    // Checks one module from the outside in: the qmldir, the files it names, the head and age of
    // the type information, and last the exports. A failed check returns from the method at once,
    // so each step can rely on the ones before it.
    void module()
    {
        QFETCH(QString, uri);
        const Module *expected = findModule(uri);
        QVERIFY2(expected, qPrintable(QStringLiteral("no qmldir lines known for ") + uri));
        // Each dot of the URI becomes a folder level: Terrik.Corvala.Sql gives Terrik/Corvala/Sql/
        // under the modules' folder. The replacement changes a string in place, so it works on a
        // copy; the dotted form is needed again for the exports.
        const QString folder
            = TestPaths::qmlDir() + QStringLiteral("/") + QString(uri).replace('.', '/') + '/';

        const QStringList lines = TestQml::fileLines(folder + QStringLiteral("qmldir"));
        QCOMPARE(lines, expected->qmldir);

        // Both stay empty when the qmldir has no such line, and the checks below test for that.
        QString plugin;
        QString typeinfo;
        for (const QString &line : lines) {
            // "plugin " is 7 characters long and "typeinfo " is 9, so mid() leaves only the name.
            // With the Linux naming of libraries, "plugin CorvalaSqlPlugin" becomes
            // libCorvalaSqlPlugin.so in the module's folder.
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
        QVERIFY2(!typeinfo.isEmpty(), qPrintable(uri + QStringLiteral(": no type information")));

        QFile file(typeinfo);
        // Text mode turns CR LF line ends into plain newlines, so the search for "Module {" at the
        // start of a line works with either kind.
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
        // Holds type and version together, such as "SqlQuery 1.0", so a type exported at both 1.0
        // and 1.1 does not count as a duplicate.
        QSet<QString> exports;
        // This list and the next collect offending exports during the scan; a single entry in
        // either fails the test afterwards.
        QStringList foreign;
        QStringList twice;
        // Only the export lists: a QML type of the module is named by its export as well.
        static const QRegularExpression exportList(QStringLiteral("exports: \\[([^\\]]*)\\]"));
        // Gathers the text between the brackets of every export list, including lists that run
        // over several lines. No separator is needed between them, because exportPattern wants a
        // quote at both ends of an entry and so cannot match across two.
        QString lists;
        for (auto it = exportList.globalMatch(text); it.hasNext();)
            lists += it.next().captured(1);
        // An entry "Terrik.Corvala.Sql/SqlQuery 1.0" is captured as the module Terrik.Corvala.Sql,
        // the type SqlQuery and the version 1.0, which makes the name "SqlQuery 1.0".
        for (auto it = exportPattern.globalMatch(lists); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString name = match.captured(2) + QLatin1Char(' ') + match.captured(3);
            if (match.captured(1) != uri)
                foreign << match.captured(0);
            else if (exports.contains(name))
                twice << name;
            // Inserted only after the duplicate test, or each name would count as its own twin.
            // Names of other modules go in too, which does no harm as the comparison of the
            // foreign list ends the test before the set is searched.
            exports.insert(name);
        }
        QCOMPARE(foreign, QStringList());
        // A tool that looks a type up by its name (qmllint) takes either of two that export it: the name
        // goes only to the type the engine gives for it, not to an uncreatable twin registered before it.
        QCOMPARE(twice, QStringList());
        // Checks one direction only: each type of the row must be exported at the row's version,
        // and exports the row does not name are accepted.
        for (const QString &type : expected->types) {
            QVERIFY2(exports.contains(type + QLatin1Char(' ') + QLatin1String(expected->version)),
                qPrintable(type));
        }
    }
};

// The guiless main creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestQmlModules)
#include "tst_qmlmodules.moc"
