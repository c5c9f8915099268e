#pragma once

#include "AndroidStandIn.h"
#include "DocumentDialogPrivate.h"

#include <QFuture>
#include <QFutureWatcher>

// The Android document picker: the system's "open document" activity, a persistable permission for
// the picked document, and its local path from the app's Java side, found on a worker thread because
// the Java side may copy the document.
class DocumentDialogAndroid : public DocumentDialogPrivate, public PalloraAndroid::ActivityResultReceiver
{
    Q_OBJECT

public:
    // What the worker found for one pick.
    struct PathResult
    {
        bool permitted = false; // storage permission granted
        QString path; // the Java side's answer; null when it gave none
    };

    static constexpr int kRequestCode = 2;

    explicit DocumentDialogAndroid(QObject *parent = nullptr);
    ~DocumentDialogAndroid() override;

    bool supported() const override;
    void open() override;
    // Called on the Android UI thread when the picker returns.
    void handleActivityResult(
        int requestCode, int resultCode, const PalloraAndroid::JniObject &data) override;

    // Whether the app may read external storage, asking the user when it may not yet. Blocks until the
    // user answers, so it must not run on the thread that delivers the answer.
    static bool checkPermission();

private slots:
    void finishedSlot();

private:
    // The worker's task: the permission, then the Java side's path for the document.
    static PathResult pathOf(const PalloraAndroid::JniObject &uri);
    void watch(const QFuture<PathResult> &future);

    QFuture<PathResult> m_future;
    QFutureWatcher<PathResult> m_watcher;
};
