#include "DocumentDialogAndroid.h"

#include <QDebug>
#include <QtConcurrent>

#include <limits>

using PalloraAndroid::JniObject;

namespace {

const QString kStoragePermission = QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE");

} // namespace

DocumentDialogAndroid::DocumentDialogAndroid(QObject *parent)
    : DocumentDialogPrivate(parent)
{
    connect(&m_watcher, &QFutureWatcher<PathResult>::finished, this, &DocumentDialogAndroid::finishedSlot);
}

DocumentDialogAndroid::~DocumentDialogAndroid()
{
    // The handler uses this object's members: no result may reach it from here on.
    stopReceiving();
}

bool DocumentDialogAndroid::supported() const
{
    // Android 4.4 brought the document picker.
    return PalloraAndroid::androidSdkVersion() > 18;
}

void DocumentDialogAndroid::open()
{
    if (!supported()) {
        qWarning() << "Platform not supported. Minimum supported version is 19.";
        emit rejected(DocumentDialogNotSupported);
        return;
    }

    const JniObject intent = JniObject::newObject("android/content/Intent");
    const JniObject action = JniObject::fromString(QStringLiteral("android.intent.action.OPEN_DOCUMENT"));
    if (!intent.isValid() || !action.isValid()) {
        qWarning() << Q_FUNC_INFO << "The document picker's intent cannot be made";
        emit rejected(DocumentDialogNotSupported);
        return;
    }
    intent.callObjectMethod("setAction", "(Ljava/lang/String;)Landroid/content/Intent;", action);
    intent.callObjectMethod("setType", "(Ljava/lang/String;)Landroid/content/Intent;",
        JniObject::fromString(QStringLiteral("*/*")));
    intent.callObjectMethod("putExtra", "(Ljava/lang/String;Z)Landroid/content/Intent;",
        JniObject::fromString(QStringLiteral("android.content.extra.SHOW_ADVANCED")), true);
    PalloraAndroid::startActivity(intent, kRequestCode, this);
}

void DocumentDialogAndroid::handleActivityResult(int requestCode, int resultCode, const JniObject &data)
{
    if (requestCode != kRequestCode)
        return;
    if (resultCode != JniObject::getStaticField<int>("android/app/Activity", "RESULT_OK")) {
        emit rejected(DocumentDialogCancelledByUser);
        return;
    }
    // OK without a result: no document was picked.
    if (!data.isValid()) {
        emit rejected(DocumentDialogCancelledByUser);
        return;
    }

    const JniObject uri = data.callObjectMethod("getData", "()Landroid/net/Uri;");
    if (!uri.isValid()) {
        emit rejected(DocumentDialogFileReadError);
        return;
    }
    // Keep access to the document after a restart, with the grants the picker gave.
    const int grants
        = JniObject::getStaticField<int>("android.content.Intent", "FLAG_GRANT_READ_URI_PERMISSION")
        | JniObject::getStaticField<int>("android.content.Intent", "FLAG_GRANT_WRITE_URI_PERMISSION");
    const int flags = data.callMethod<int>("getFlags", "()I") & grants;
    const JniObject resolver = PalloraAndroid::androidActivity().callObjectMethod(
        "getContentResolver", "()Landroid/content/ContentResolver;");
    resolver.callMethod<void>("takePersistableUriPermission", "(Landroid/net/Uri;I)V", uri, flags);

    // The permission request waits for an answer that comes through this thread, and copying the
    // document may take long: both run on a worker. The watcher lives on the GUI thread.
    const QFuture<PathResult> future = QtConcurrent::run(QThreadPool::globalInstance(), &pathOf, uri);
    QMetaObject::invokeMethod(
        this, [this, future] { watch(future); }, Qt::QueuedConnection);
}

bool DocumentDialogAndroid::checkPermission()
{
    if (PalloraAndroid::checkPermission(kStoragePermission) != PalloraAndroid::PermissionResult::Denied)
        return true;
    PalloraAndroid::requestPermissionsSync(
        QStringList { kStoragePermission }, std::numeric_limits<qint32>::max());
    return PalloraAndroid::checkPermission(kStoragePermission) == PalloraAndroid::PermissionResult::Granted;
}

DocumentDialogAndroid::PathResult DocumentDialogAndroid::pathOf(const JniObject &uri)
{
    PathResult result;
    result.permitted = checkPermission();
    if (result.permitted) {
        result.path = JniObject::callStaticObjectMethod(
            "com/terrik/corvala/PlatformPlugin", "getFileURL", "(Landroid/net/Uri;)Ljava/lang/String;", uri)
                          .toString();
    }
    return result;
}

void DocumentDialogAndroid::watch(const QFuture<PathResult> &future)
{
    // A later pick replaces the one still running; only the latest is reported.
    m_future = future;
    m_watcher.setFuture(m_future);
}

void DocumentDialogAndroid::finishedSlot()
{
    const PathResult result = m_future.result();
    if (!result.permitted) {
        emit rejected(DocumentDialogPermissionDenied);
        return;
    }
    // The Java side answers "Failed" when it cannot copy the document, and null when the provider
    // gives no file path: neither is a file the app can open.
    if (result.path.isEmpty() || result.path.compare(QLatin1String("Failed"), Qt::CaseInsensitive) == 0) {
        emit rejected(DocumentDialogFileReadError);
        return;
    }
    emit accepted(result.path);
}
