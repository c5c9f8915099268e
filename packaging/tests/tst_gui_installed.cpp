// The installed suite used as a Qt add-on, with nothing of the build in reach: Qt's own qmlscene draws a
// map with the installed modules, and a "terrik-pallora" link opens in the installed Pallora through its
// installed desktop entry.

#include "InstalledTree.h"
#include "PalloraVersion.h"
#include "TestPaths.h"
#include "TestXdg.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

const int programTimeout = 60000;

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// How many pixels of the image are the colour, give or take the smoothing of edges.
int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(colour)) <= 12 && qAbs(qGreen(pixel) - qGreen(colour)) <= 12
                && qAbs(qBlue(pixel) - qBlue(colour)) <= 12)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestGuiInstalled : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = m_tree.install();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The example map's document and GeoPackage beside a QML file that imports the framework, the mapping
    // module and the SQL module, run by qmlscene with only the installed modules' folder added to Qt's.
    void mapFromInstalledModules()
    {
        const QString app = m_tree.scratch(QStringLiteral("app"));
        const QString example = TestPaths::sourceDir() + QStringLiteral("/examples/map/");
        QVERIFY(copy(example + QStringLiteral("map.json"), app + QStringLiteral("/map.json")));
        QVERIFY(copy(example + QStringLiteral("data.gpkg"), app + QStringLiteral("/data.gpkg")));
        QVERIFY(copy(
            TestPaths::testData() + QStringLiteral("/InstalledMap.qml"), app + QStringLiteral("/main.qml")));

        const QString qmlscene
            = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/qmlscene");
        QVERIFY2(QFileInfo(qmlscene).isExecutable(), "qmlscene is not installed (Debian: qmlscene)");
        QProcessEnvironment env = InstalledTree::cleanEnvironment();
        env.insert(QStringLiteral("QML2_IMPORT_PATH"), m_tree.qmlDir());
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), m_tree.pluginDir());
        // A sanitized build's modules need its runtime loaded first into the unsanitized qmlscene.
        const QString preload = qEnvironmentVariable("PALLORA_SANITIZER_PRELOAD");
        if (!preload.isEmpty())
            env.insert(QStringLiteral("LD_PRELOAD"), preload);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(app);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(qmlscene, { app + QStringLiteral("/main.qml") });
        QVERIFY(process.waitForFinished(programTimeout));
        const QByteArray log = process.readAll();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, log.constData());
        QVERIFY2(log.contains("framework version: " PALLORA_VERSION), log.constData());
        QVERIFY2(log.contains("provider attached: true"), log.constData());
        QVERIFY2(log.contains("places: 3"), log.constData());
        QVERIFY2(log.contains("grab saved: true"), log.constData());

        // The land, the roads and the places in the symbols of the map's document.
        const QImage grab(app + QStringLiteral("/grab.png"));
        QVERIFY(!grab.isNull());
        QVERIFY(pixelsOf(grab, qRgb(0xb5, 0xd9, 0x9c)) > grab.width() * grab.height() / 4);
        QVERIFY(pixelsOf(grab, qRgb(0xb0, 0x45, 0x2c)) > 300);
        QVERIFY(pixelsOf(grab, qRgb(0x1f, 0x5f, 0xbf)) > 3 * 40);
    }

    // The installed entry is the default handler of the link scheme once the desktop database has been
    // updated (as a package's installation does), and xdg-open starts the installed Pallora with the link.
    void urlSchemeHandler()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("xdg-utils is not installed");
        const QString applications = m_tree.shareDir() + QStringLiteral("/applications");
        QProcess database;
        database.start(QStringLiteral("update-desktop-database"), { applications });
        QVERIFY2(database.waitForStarted(), "update-desktop-database comes with desktop-file-utils");
        QVERIFY(database.waitForFinished(programTimeout));
        QCOMPARE(database.exitCode(), 0);

        QProcessEnvironment env = TestXdg::session(
            InstalledTree::cleanEnvironment(), m_tree.scratch(QStringLiteral("home")), m_tree.shareDir());
        env.insert(
            QStringLiteral("PATH"), m_tree.binDir() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QML2_IMPORT_PATH"), m_tree.qmlDir());
        QCOMPARE(
            TestXdg::defaultHandler(env, QStringLiteral("x-scheme-handler/terrik-pallora"), programTimeout),
            QByteArray("pallora.desktop"));

        const QByteArray log = TestXdg::openLink(
            env, QStringLiteral("terrik-pallora://ann@127.0.0.1?id=abc"), "setOpenUrl", programTimeout);
        QVERIFY2(log.contains("QUrl(\"terrik-pallora://ann@127.0.0.1?id=abc\")"), log.constData());
        // The program that ran is the installed one.
        const QString toolsPath
            = QStringLiteral("toolsPath \"%1\"").arg(QFileInfo(m_tree.binDir()).canonicalFilePath());
        QVERIFY2(log.contains(toolsPath.toUtf8()), log.constData());
    }

private:
    InstalledTree m_tree;
};

QTEST_GUILESS_MAIN(TestGuiInstalled)
#include "tst_gui_installed.moc"
