// The library's JNI_OnLoad, run as Android loads the library. Its own process: a library loads once.
#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QTest>

namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

const char kControllerClass[] = "com/terrik/corvala/CorvalaWebViewController";

const QStringList kNatives = {
    "c_onPageFinished (JLjava/lang/String;)V",
    "c_onPageStarted (JLjava/lang/String;Landroid/graphics/Bitmap;)V",
    "c_onProgressChanged (JI)V",
    "c_onReceivedIcon (JLandroid/graphics/Bitmap;)V",
    "c_onReceivedTitle (JLjava/lang/String;)V",
    "c_onRunJavaScriptResult (JJLjava/lang/String;)V",
    "c_onReceivedError (JILjava/lang/String;Ljava/lang/String;)V",
};

} // namespace

class TestWebViewJni : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestHooks::reset(); }

    // Failed loads register nothing and leave the next load free to try again; a successful one
    // registers the seven natives in order, and loading again registers nothing more.
    void onLoad()
    {
        const QString library = QStringLiteral(WEBVIEW_LIBRARY);

        TestHooks::reset();
        TestHooks::defineClass(kControllerClass);
        TestHooks::setJavaEnvironmentAvailable(false);
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniError);
        QVERIFY(TestHooks::registeredNatives(kControllerClass).isEmpty());

        TestHooks::reset();
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniError);

        TestHooks::defineClass(kControllerClass);
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniVersion1_4);
        QCOMPARE(TestHooks::registeredNatives(kControllerClass), kNatives);

        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniVersion1_6);
        QCOMPARE(TestHooks::registeredNatives(kControllerClass), kNatives);
    }
};

QTEST_GUILESS_MAIN(TestWebViewJni)

#include "tst_webviewjni.moc"
