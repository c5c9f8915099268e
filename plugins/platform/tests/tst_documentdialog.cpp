/*
 * Tests DocumentDialog from open() to its signals, on the desktop and on an emulated Android. The
 * desktop tests drive Qt's file dialog through whenModal, which acts from inside the dialog's own
 * event loop because open() blocks. The Android tests set the platform through TestHooks, deliver
 * the picker's result by hand and, where a path is looked up, put a stub in the place of the app's
 * Java method. The hooks are shared by all tests, so init and cleanup reset them around each one.
 */
#include "DocumentDialog.h"

#include "AndroidTestHooks.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <limits>

using PalloraAndroid::JniObject;
using PalloraAndroid::PermissionResult;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

const QString kStorage = QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE");
constexpr int kResultOk = -1;
constexpr int kResultCanceled = 0;

// Does `step` with the active modal widget once it is of class T: polled on each pass of the event
// loop, which runs inside the dialog's own loop.
template<typename T>
void whenModal(std::function<void(T *)> step)
{
    auto timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto modal = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the step, because the step may leave the dialog open or run more of
            // the event loop, and a second timeout would then repeat it. The timer goes through
            // deleteLater, since it must not be deleted within its own signal.
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

JniObject resultIntent(const JniObject &uri, int flags)
{
    const JniObject intent = JniObject::newObject("android/content/Intent");
    intent.callObjectMethod("setData", "(Landroid/net/Uri;)Landroid/content/Intent;", uri);
    intent.callObjectMethod("addFlags", "(I)Landroid/content/Intent;", flags);
    return intent;
}

} // namespace

class TestDocumentDialog : public QObject
{
    Q_OBJECT

private:
    // The app's Java side: getFileURL answers `answer` (null for a null reference) and records the URI
    // it was given and whether it ran off the GUI and Android UI threads.
    void installGetFileUrl(const QVariant &answer)
    {
        // The test object lives through all tests and data rows, so calls recorded by an earlier
        // one must go.
        m_getFileUrlCalls.clear();
        TestHooks::defineStaticMethod("com/terrik/corvala/PlatformPlugin", "getFileURL",
            "(Landroid/net/Uri;)Ljava/lang/String;",
            [this, answer](const JniObject &, const QVariantList &arguments) {
                const bool onWorker
                    = QThread::currentThread() != qApp->thread() && !TestHooks::isAndroidThread();
                const QString call = JniObject::toObject(arguments.value(0)).toString()
                    + (onWorker ? QString() : QStringLiteral(" (not on a worker)"));
                // The worker posts the entry to the GUI thread, so the list is touched by that
                // thread alone and needs no lock. It is posted before the answer returns, so it is
                // in the list by the time the dialog reports.
                QMetaObject::invokeMethod(qApp, [this, call] { m_getFileUrlCalls.append(call); });
                return answer.isNull() ? QVariant()
                                       : QVariant::fromValue(JniObject::fromString(answer.toString()));
            });
    }

    QStringList m_getFileUrlCalls;
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // QDir::homePath() follows HOME on Unix; the temporary folder makes the dialog's start
        // folder known and keeps it away from the user's files.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QVERIFY(qobject_cast<QApplication *>(qApp));
    }

    void init() { TestHooks::reset(); }
    void cleanup() { TestHooks::reset(); }

    void desktopDialog()
    {
        DocumentDialog dialog;
        QVERIFY(dialog.supported());
        QSignalSpy accepted(&dialog, &DocumentDialog::accepted);
        QSignalSpy rejected(&dialog, &DocumentDialog::rejected);

        QString title;
        QString folder;
        QStringList filters;
        // Has to be armed before open(), which returns only when the dialog has closed. The step
        // copies the values out, since the dialog no longer exists when they are compared.
        whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
            title = fileDialog->windowTitle();
            folder = fileDialog->directory().absolutePath();
            filters = fileDialog->nameFilters();
            fileDialog->reject();
        });
        dialog.open();
        QCOMPARE(title, QStringLiteral("Choose File"));
        QCOMPARE(folder, QDir(m_home.path()).absolutePath());
        QCOMPARE(filters, QStringList { QStringLiteral("All Files (*)") });
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(rejected.at(0).at(0).value<DocumentDialog::DocumentDialogErrorStatus>(),
            DocumentDialog::DocumentDialogCancelledByUser);
    }

    void desktopDialogPicksAFile()
    {
        const QString path = m_home.filePath(QStringLiteral("notes/plan.txt"));
        TestFiles::writeFile(path, "plan");
        DocumentDialog dialog;
        QSignalSpy accepted(&dialog, &DocumentDialog::accepted);
        QSignalSpy rejected(&dialog, &DocumentDialog::rejected);

        // A name that does not exist is refused with a message box; the dialog stays open.
        QString refusal;
        whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
            // fileNameEdit is the object name of the line edit in Qt's own dialog, so this needs
            // the widget dialog rather than a native one.
            fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("missing.txt"));
            // Queued because accepting a missing name opens a message box with a nested event
            // loop: called directly it would block here, before the next whenModal is armed.
            // Invoked by name because QFileDialog::accept is protected.
            QMetaObject::invokeMethod(fileDialog, "accept", Qt::QueuedConnection);
            whenModal<QMessageBox>([&](QMessageBox *box) {
                refusal = box->text();
                box->close();
                // Back in the file dialog: a name relative to its folder.
                whenModal<QFileDialog>([&](QFileDialog *again) {
                    again->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                        ->setText(QStringLiteral("notes/plan.txt"));
                    QMetaObject::invokeMethod(again, "accept", Qt::QueuedConnection);
                });
            });
        });
        dialog.open();
        QVERIFY2(refusal.contains(QStringLiteral("File not found")), qPrintable(refusal));
        QCOMPARE(rejected.count(), 0);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.at(0).at(0).toString(), QFileInfo(path).absoluteFilePath());
    }

    void androidOpenStartsThePicker()
    {
        TestHooks::setEmulated(true);
        // 19 is the lowest version that supported() lets through, as it tests for more than 18.
        TestHooks::setSdkVersion(19);
        DocumentDialog dialog;
        QVERIFY(dialog.supported());
        dialog.open();

        const QList<TestHooks::StartedActivity> started = TestHooks::startedActivities();
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.at(0).requestCode, 2);
        const JniObject intent = started.at(0).intent;
        QCOMPARE(intent.callObjectMethod("getAction", "()Ljava/lang/String;").toString(),
            QStringLiteral("android.intent.action.OPEN_DOCUMENT"));
        QCOMPARE(
            intent.callObjectMethod("getType", "()Ljava/lang/String;").toString(), QStringLiteral("*/*"));
        // The default passed here is false, so true can only come from the extra that open()
        // stored.
        QCOMPARE(intent.callMethod<bool>("getBooleanExtra", "(Ljava/lang/String;Z)Z",
                     JniObject::fromString(QStringLiteral("android.content.extra.SHOW_ADVANCED")), false),
            true);
    }

    void androidBeforeKitKat()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(18);
        DocumentDialog dialog;
        QVERIFY(!dialog.supported());
        QSignalSpy rejected(&dialog, &DocumentDialog::rejected);
        // The text must match the warning exactly; a message announced here that never comes fails
        // the test.
        QTest::ignoreMessage(QtWarningMsg, "Platform not supported. Minimum supported version is 19.");
        dialog.open();
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(rejected.at(0).at(0).toInt(), int(DocumentDialog::DocumentDialogNotSupported));
        QVERIFY(TestHooks::startedActivities().isEmpty());
    }

    void androidResult_data()
    {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<bool>("withUri");
        QTest::addColumn<QVariant>("javaAnswer");
        QTest::addColumn<int>("permission"); // -1: granted; else the user's answer when asked
        // A null string marks a row that expects a rejection; androidResult tests it with
        // isNull().
        QTest::addColumn<QString>("accepted");
        // The expected ErrorStatus as a number: 0 cancelled, 1 permission denied, 3 read error; -1
        // where a path is accepted.
        QTest::addColumn<int>("rejected");

        const QVariant path(QStringLiteral("/storage/emulated/0/Download/plan.pdf"));
        const int none = -1;
        const int granted = int(PermissionResult::Granted);
        const int denied = int(PermissionResult::Denied);

        QTest::newRow("picked") << kResultOk << true << true << path << none << path.toString() << none;
        QTest::newRow("cancelled") << kResultCanceled << true << true << path << none << QString() << 0;
        QTest::newRow("other result code") << 1 << true << true << path << none << QString() << 0;
        QTest::newRow("ok without a result") << kResultOk << false << false << path << none << QString() << 0;
        // Here the intent exists but its URI does not, which is a read error, 3, whereas a missing
        // intent is a cancellation, 0.
        QTest::newRow("result without a document")
            << kResultOk << true << false << path << none << QString() << 3;
        // The Java side's failure word is matched without regard to case, so these three spellings
        // give the same read error.
        QTest::newRow("copy failed") << kResultOk << true << true << QVariant(QStringLiteral("Failed"))
                                     << none << QString() << 3;
        QTest::newRow("FAILED") << kResultOk << true << true << QVariant(QStringLiteral("FAILED")) << none
                                << QString() << 3;
        QTest::newRow("failed") << kResultOk << true << true << QVariant(QStringLiteral("failed")) << none
                                << QString() << 3;
        QTest::newRow("no file path") << kResultOk << true << true << QVariant() << none << QString() << 3;
        QTest::newRow("empty path") << kResultOk << true << true << QVariant(QString(QLatin1String("")))
                                    << none << QString() << 3;
        // The whole answer is compared with the failure word, so a path that merely ends in it is
        // accepted.
        QTest::newRow("failed as a file name")
            << kResultOk << true << true << QVariant(QStringLiteral("/cache/Failed")) << none
            << QStringLiteral("/cache/Failed") << none;
        QTest::newRow("permission granted when asked")
            << kResultOk << true << true << path << granted << path.toString() << none;
        QTest::newRow("permission refused") << kResultOk << true << true << path << denied << QString() << 1;
    }

    void androidResult()
    {
        QFETCH(int, resultCode);
        QFETCH(bool, withData);
        QFETCH(bool, withUri);
        QFETCH(QVariant, javaAnswer);
        QFETCH(int, permission);
        QFETCH(QString, accepted);
        QFETCH(int, rejected);

        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(29);
        TestHooks::installWindow();
        installGetFileUrl(javaAnswer);
        // Denied at first, so that checkPermission has to ask; the prepared answer then decides
        // what its second check sees.
        if (permission >= 0) {
            TestHooks::setPermission(kStorage, PermissionResult::Denied);
            TestHooks::setRequestAnswer(kStorage, static_cast<PermissionResult>(permission));
        }

        DocumentDialog dialog;
        QSignalSpy acceptedSpy(&dialog, &DocumentDialog::accepted);
        QSignalSpy rejectedSpy(&dialog, &DocumentDialog::rejected);
        dialog.open();

        const QString uriText
            = QStringLiteral("content://com.android.providers.downloads.documents/document/7");
        const JniObject uri = withUri ? TestHooks::uri(uriText) : JniObject();
        // Read, write and persistable grants: only the first two are taken.
        const JniObject data = withData ? resultIntent(uri, 0x40 | 0x2 | 0x1) : JniObject();
        QVERIFY(TestHooks::deliverActivityResult(2, resultCode, data));

        // The path comes from a worker and its watcher is set through a queued call, so the event
        // loop must run before a signal can be expected.
        QTRY_COMPARE(acceptedSpy.count() + rejectedSpy.count(), 1);
        if (accepted.isNull()) {
            QCOMPARE(rejectedSpy.at(0).at(0).toInt(), rejected);
        } else {
            QCOMPARE(acceptedSpy.at(0).at(0).toString(), accepted);
        }

        const bool picked = resultCode == kResultOk && withUri;
        using Grants = QList<QPair<QString, int>>;
        // The intent's flags are 0x43; masked with the read and write grants, 0x3, they leave 3.
        // The grant is taken before the storage permission is checked, so a refused permission
        // expects it too.
        const Grants grants = picked ? Grants { { uriText, 3 } } : Grants();
        QCOMPARE(TestHooks::persistedUriPermissions(), grants);
        const bool permitted = permission != int(PermissionResult::Denied);
        QCOMPARE(m_getFileUrlCalls, picked && permitted ? QStringList { uriText } : QStringList());
        // The permission is asked for in the worker, so without a picked document nobody is asked.
        if (picked && permission >= 0) {
            QCOMPARE(TestHooks::permissionRequests(), (QList<QStringList> { { kStorage } }));
            QCOMPARE(TestHooks::lastRequestTimeout(), std::numeric_limits<qint32>::max());
        } else {
            QVERIFY(TestHooks::permissionRequests().isEmpty());
        }

        // One result per pick: nothing follows.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(acceptedSpy.count() + rejectedSpy.count(), 1);
    }

    void androidResultAfterTheDialogIsGone()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(29);
        installGetFileUrl(QStringLiteral("/sdcard/a.txt"));
        {
            DocumentDialog dialog;
            dialog.open();
        }
        QCOMPARE(TestHooks::startedActivities().size(), 1);
        // False because the destructor's stopReceiving() took the receiver off; the result reaches
        // nobody and no lookup starts.
        QVERIFY(!TestHooks::deliverActivityResult(
            2, kResultOk, resultIntent(TestHooks::uri(QStringLiteral("content://x/1")), 1)));
        QCoreApplication::sendPostedEvents();
        QVERIFY(m_getFileUrlCalls.isEmpty());
    }

    void androidDialogGoneWhileThePathIsFound()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(29);
        // The two flags fix the order: entered tells that the worker is inside the Java method,
        // release lets it return. They are atomic because the GUI thread and the worker share
        // them.
        std::atomic<bool> release { false };
        std::atomic<bool> entered { false };
        TestHooks::defineStaticMethod("com/terrik/corvala/PlatformPlugin", "getFileURL",
            "(Landroid/net/Uri;)Ljava/lang/String;", [&](const JniObject &, const QVariantList &) {
                entered = true;
                while (!release)
                    QThread::yieldCurrentThread();
                return QVariant::fromValue(JniObject::fromString(QStringLiteral("/sdcard/late.txt")));
            });

        auto dialog = std::make_unique<DocumentDialog>();
        QSignalSpy accepted(dialog.get(), &DocumentDialog::accepted);
        dialog->open();
        QVERIFY(TestHooks::deliverActivityResult(
            2, kResultOk, resultIntent(TestHooks::uri(QStringLiteral("content://x/2")), 1)));
        QTRY_VERIFY(entered);
        // Destroyed while the worker is still in pathOf, which is static and uses nothing of the
        // dialog.
        dialog.reset();
        release = true;
        // Makes sure the late answer exists before the count is checked, and that the worker has
        // left the lambda, whose flags are locals of this function.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(accepted.count(), 0);
    }
};

QTEST_MAIN(TestDocumentDialog)
#include "tst_documentdialog.moc"
