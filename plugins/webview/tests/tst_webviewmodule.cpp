// What the module carries and links: its qmldir on disk and in its resources, the browser panel's
// files and icons, and the library whose natives Android registers.
#include "TestPaths.h"
#include "TestQml.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QResource>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// Loads the module once through a QML import, then compares its resources, its files on disk and
// its binaries with fixed expectations. Qt Test runs initTestCase first and skips the remaining
// tests if it fails, which matters because the ":/" paths opened later come from resources that
// the import brings in. The qmldir and icon checks run once for each row of the _data slot that
// shares their name, while the library check reads the built files directly.
const QStringList kQmldir = { "module Terrik.Corvala.WebView", "plugin CorvalaWebViewPlugin",
    "classname WebViewPlugin", "typeinfo plugins.qmltypes" };

} // namespace

class TestWebViewModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Importing the module loads its plugin and with it its resources.
        auto engine = TestQml::newEngine();
        QString errors;
        // Reading an enum value from WebView makes creation depend on the type being registered,
        // not just on the import being found.
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.15\nimport Terrik.Corvala.WebView 1.0\nQtObject { property int started: "
            "WebView.LoadStartedStatus }",
            &errors));
        QVERIFY2(object, qPrintable(errors));
    }

    void qmldir_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("on disk") << TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/WebView/qmldir");
        QTest::newRow("in the resources") << ":/qt-project.org/imports/Terrik/Corvala/WebView/qmldir";
    }

    void qmldir()
    {
        QFETCH(QString, path);
        // The whole list is compared, so an added, missing or reordered line fails as well as a
        // changed one.
        QCOMPARE(TestQml::fileLines(path), kQmldir);
    }

    void panelFiles()
    {
        for (const char *path : { ":/BrowserView.qml", ":/NormalButton.qml", ":/ToastMessage.qml" })
            QVERIFY2(QFile::exists(QLatin1String(path)), path);
        // Existence alone would not show how the file is stored; this also fails if the QML was
        // embedded uncompressed.
        QVERIFY(QResource(QStringLiteral(":/BrowserView.qml")).compressionAlgorithm()
            != QResource::NoCompression);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const char *name : { "back", "next", "refresh", "close", "share", "lock" })
            QTest::newRow(name) << name << 96;
        QTest::newRow("copy") << "copy" << 48;
    }

    // White shapes on a transparent ground: the panel tints them, so only their alpha may vary.
    void icons()
    {
        QFETCH(QString, name);
        QFETCH(int, size);

        // A missing or unreadable PNG gives a null image, which the size comparison below catches
        // before any pixel is read. ARGB32 is not premultiplied, so a half-transparent white edge
        // pixel still reads as full white.
        const QImage icon
            = QImage(QStringLiteral(":/assets/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        int opaque = 0;
        int transparent = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                // Colour is ignored where alpha is 0, since nothing shows there. Any other alpha
                // counts as opaque, including faint antialiased edges.
                if (qAlpha(pixel) == 0) {
                    ++transparent;
                    continue;
                }
                ++opaque;
                QCOMPARE(QColor(pixel).rgb() & 0xffffff, QRgb(0xffffff));
            }
        }
        // These bounds reject a blank or a nearly solid image. At 96 pixels there are 9216 in
        // total, so more than 460 must be drawn and more than 2304 left clear; at 48 the limits
        // are 115 and 576.
        QVERIFY(opaque > size * size / 20);
        QVERIFY(transparent > size * size / 4);
    }

    // The plugin links the library; the library names the Java class and its seven natives.
    void library()
    {
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        QVERIFY2(!readelf.isEmpty(), "readelf comes with the build tools");
        QProcess process;
        process.start(readelf,
            { "-d",
                TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/WebView/libCorvalaWebViewPlugin.so") });
        // This is also false when readelf cannot start. Its exit code is not checked, but an error
        // leaves the expected entry out of the output and fails the next check.
        QVERIFY(process.waitForFinished());
        const QByteArray dynamic = process.readAllStandardOutput();
        // By the library's versioned name (its SONAME).
        QVERIFY2(dynamic.contains("Shared library: [libCorvalaWebViewLib.so."), dynamic.constData());

        QFile file(TestPaths::binDir() + QStringLiteral("/../lib/libCorvalaWebViewLib.so"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray library = file.readAll();
        // The appended zero byte makes each text match only at the end of a C string, so a longer
        // name that merely starts with it does not count. Signatures shared by two natives are
        // listed once.
        for (const char *text :
            { "com/terrik/corvala/CorvalaWebViewController", "c_onPageFinished", "(JLjava/lang/String;)V",
                "c_onPageStarted", "(JLjava/lang/String;Landroid/graphics/Bitmap;)V", "c_onProgressChanged",
                "(JI)V", "c_onReceivedIcon", "(JLandroid/graphics/Bitmap;)V", "c_onReceivedTitle",
                "c_onRunJavaScriptResult", "(JJLjava/lang/String;)V", "c_onReceivedError",
                "(JILjava/lang/String;Ljava/lang/String;)V", "JNI_OnLoad" })
            QVERIFY2(library.contains(QByteArray(text) + '\0'), text);
    }
};

QTEST_MAIN(TestWebViewModule)

#include "tst_webviewmodule.moc"
