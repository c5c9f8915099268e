// The Android document dialog's handling of what comes back from outside: the picker's result code,
// its result intent (grant flags, document URI) and the app's Java answer for the document's path,
// with the storage permission as the user left it. Every pick must end in exactly one accepted() or
// rejected(), and accepted() only with a usable path.
#include "DocumentDialog.h"

#include "AndroidTestHooks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using PalloraAndroid::JniObject;
using PalloraAndroid::PermissionResult;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// Input: result code byte, flags byte, option bits, then the URI text and the Java answer, split at
// the first zero byte.
struct Pick
{
    int resultCode = 0;
    int flags = 0;
    bool withData = false;
    bool withUri = false;
    // The Java method answers null, which is a different case from answering an empty string.
    bool nullAnswer = false;
    bool permissionDenied = false;
    // Has an effect only together with `permissionDenied`.
    bool grantedWhenAsked = false;
    QString uri;
    QString answer;
};

Pick parse(const uint8_t *data, size_t size)
{
    Pick pick;
    // Too short for the three option bytes: the defaults stand, a pick with result code 0 and no
    // intent data.
    if (size < 3)
        return pick;
    // Three of four byte values give -1 (Android's RESULT_OK), 0 or 1; the rest stand for
    // themselves as signed numbers: 7 % 4 is 3, so 7 stays 7.
    const int codes[] = { -1, 0, 1, int(int8_t(data[0])) };
    pick.resultCode = codes[data[0] % 4];
    // The top bit of the byte fills the upper 24 bits, so 0x83 becomes 0xffffff83: a negative int
    // whose two lowest bits are still 3.
    pick.flags = data[1] | (data[1] & 0x80 ? int(0xffffff00u) : 0);
    pick.withData = data[2] & 1;
    pick.withUri = data[2] & 2;
    pick.nullAnswer = data[2] & 4;
    pick.permissionDenied = data[2] & 8;
    pick.grantedWhenAsked = data[2] & 16;
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), int(size - 3));
    const int split = rest.indexOf('\0');
    pick.uri = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    // Only the first zero byte splits; later ones stay in the answer. Without one, all the text is
    // the URI and the answer is empty.
    pick.answer = QString::fromUtf8(split < 0 ? QByteArray() : rest.mid(split + 1));
    return pick;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "documentdialog_result: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // QCoreApplication keeps references to the count and the array, so both must outlive it. Only
    // the program name is passed on, not the fuzzer's own arguments.
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argc > 0 ? (*argv)[0] : const_cast<char *>("fuzz")), nullptr };
    new QCoreApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Pick pick = parse(data, size);

    // Many inputs run in one process, and the check for exactly one grant at the end counts on
    // none being left from an earlier input.
    TestHooks::reset();
    TestHooks::setEmulated(true);
    TestHooks::setSdkVersion(29);
    TestHooks::installWindow();
    const QString storage = QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE");
    if (pick.permissionDenied) {
        TestHooks::setPermission(storage, PermissionResult::Denied);
        TestHooks::setRequestAnswer(
            storage, pick.grantedWhenAsked ? PermissionResult::Granted : PermissionResult::Denied);
    }
    const QVariant answer
        = pick.nullAnswer ? QVariant() : QVariant::fromValue(JniObject::fromString(pick.answer));
    TestHooks::defineStaticMethod("com/terrik/corvala/PlatformPlugin", "getFileURL",
        "(Landroid/net/Uri;)Ljava/lang/String;",
        [answer](const JniObject &, const QVariantList &) { return answer; });

    int outcomes = 0;
    QString accepted;
    {
        // The dialog lives in this inner block, so it is gone before the path and the grants are
        // judged; the counters its signals write to are declared outside and outlive it.
        DocumentDialog dialog;
        QEventLoop loop;
        QObject::connect(&dialog, &DocumentDialog::accepted, [&](const QString &path) {
            ++outcomes;
            accepted = path;
            loop.quit();
        });
        QObject::connect(&dialog, &DocumentDialog::rejected, [&] {
            ++outcomes;
            loop.quit();
        });
        dialog.open();

        // Without data the intent stays a default-made object, as for a picker that returns no
        // intent.
        JniObject intent;
        if (pick.withData) {
            intent = JniObject::newObject("android/content/Intent");
            if (pick.withUri)
                intent.callObjectMethod(
                    "setData", "(Landroid/net/Uri;)Landroid/content/Intent;", TestHooks::uri(pick.uri));
            intent.callObjectMethod("addFlags", "(I)Landroid/content/Intent;", pick.flags);
        }
        if (!TestHooks::deliverActivityResult(2, pick.resultCode, intent))
            fail("the picker's start was not waiting for its result");

        const QDeadlineTimer deadline(10000);
        // The signal may already have come during `open()` or the delivery. A `quit()` before
        // `exec()` does not end a later `exec()`, so the count is tested before the loop is
        // entered.
        while (outcomes == 0 && !deadline.hasExpired()) {
            loop.exec();
            QCoreApplication::processEvents();
        }
        if (outcomes == 0)
            fail("a pick ended without accepted() or rejected()");
        // A second outcome could still be on its way from a pool thread: first the workers finish,
        // then the events they posted are delivered, and only then is the count final.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        if (outcomes != 1)
            fail("a pick ended more than once");
    }

    if (!accepted.isNull()) {
        // The path must be the Java answer unchanged, and the word "failed" in any letter case is
        // no path.
        if (pick.resultCode != -1 || !pick.withUri || accepted.isEmpty()
            || accepted.compare(QLatin1String("failed"), Qt::CaseInsensitive) == 0 || accepted != pick.answer)
            fail("accepted() without a usable path");
        const QList<QPair<QString, int>> grants = TestHooks::persistedUriPermissions();
        // The two lowest flag bits are Android's read (1) and write (2) grants. Flags 0xffffff83
        // must be stored as 3, and flags without either bit still need one entry, with 0.
        if (grants.size() != 1 || grants.at(0).first != pick.uri || grants.at(0).second != (pick.flags & 3))
            fail("the persistable permission does not match the picker's grants");
    }
    return 0;
}
